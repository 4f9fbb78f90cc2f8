// The camera's projection in the game's left-handed world: right is right,
// up is up, depth grows forward; points round-trip through the viewport.
#include "engine/render/camera.h"

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/scene/game_object.h"
#include "render_fixture.h"

using namespace engine;

namespace {
// The returned pointer is not owned by the caller; the camera belongs to the GameObject it was
// added to.
Camera* MakeCamera(Vector3 position, Vector3 euler) {
  auto* go = GameObject::Create("Camera");
  go->transform()->SetPosition(position);
  go->transform()->SetEulerAngles(euler);
  return go->AddComponent<Camera>();
}
}  // namespace

TEST_F(RenderTest, WorldPointsLandOnTheSideOfTheViewportTheyAreOn) {
  // Turned 90 degrees to the right: looking along +X, so +Z is on the left.
  Camera* cam = MakeCamera({0, 0, 0}, {0, 90, 0});
  struct Case {
    const char* name;
    Vector3 world;
    int side;  // -1 left of centre, +1 right, 0 on the centre line
    int height;
  };
  const Case cases[] = {{"ahead, to the left", {10, 0, 3}, -1, 0},
                        {"ahead, to the right", {10, 0, -3}, 1, 0},
                        {"ahead, above", {10, 3, 0}, 0, 1},
                        {"ahead, below", {10, -3, 0}, 0, -1}};
  // The tolerance matters for points on the centre line: a 90 degree turn in floats is not exact,
  // so a tiny remainder must count as 0.
  auto sign = [](float v) { return std::fabs(v) < 1e-4f ? 0 : (v > 0 ? 1 : -1); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 v = cam->WorldToViewportPoint(c.world);
    // Depth is measured along the view axis, not as distance from the eye: {10, 0, 3} is about
    // 10.44 away but has depth 10.
    EXPECT_NEAR(v.z, 10.0f, 1e-4f) << "depth is the distance along the view";
    EXPECT_EQ(sign(v.x - 0.5f), c.side);
    EXPECT_EQ(sign(v.y - 0.5f), c.height);
  }
  EXPECT_LT(cam->WorldToViewportPoint({-5, 0, 0}).z, 0.0f) << "behind the camera";
  // A point straight ahead lands in the middle of the 1280 by 720 screen.
  const Vector3 centre = cam->WorldToScreenPoint({10, 0, 0});
  EXPECT_NEAR(centre.x, 640.0f, 1e-2f);
  EXPECT_NEAR(centre.y, 360.0f, 1e-2f);
}

TEST_F(RenderTest, ViewportPointsRoundTripAndRaysLeaveFromTheEye) {
  Camera* cam = MakeCamera({3, 2, -7}, {20, 35, 0});
  cam->fieldOfView = 50.0f;
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    cam->orthographic = ortho;
    cam->orthographicSize = 12.0f;
    const Vector3 in(0.2f, 0.85f, 40.0f);
    const Vector3 world = cam->ViewportToWorldPoint(in);
    const Vector3 back = cam->WorldToViewportPoint(world);
    EXPECT_NEAR(back.x, in.x, 1e-4f);
    EXPECT_NEAR(back.y, in.y, 1e-4f);
    EXPECT_NEAR(back.z, in.z, 1e-3f);
    const Ray ray = cam->ViewportPointToRay({0.2f, 0.85f});
    // Points along one ray share one viewport position, so the distance 25 is arbitrary and only x
    // and y are compared.
    const Vector3 onRay = cam->WorldToViewportPoint(ray.GetPoint(25.0f));
    EXPECT_NEAR(onRay.x, 0.2f, 1e-4f);
    EXPECT_NEAR(onRay.y, 0.85f, 1e-4f);
  }
}

TEST_F(RenderTest, ViewportRectSetsTheAspectAndScreenPoints) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  cam->rect = Rect{0.5f, 0.0f, 0.5f, 0.5f};  // bottom-right quarter
  // Half of 1280 by half of 720 gives 640 by 360 pixels.
  EXPECT_NEAR(cam->aspect(), 640.0f / 360.0f, 1e-5f);
  const Vector3 s = cam->WorldToScreenPoint({0, 0, 10});
  // The rectangle spans x 640 to 1280 and y 0 to 360, counted from the bottom, so its centre is at
  // 960, 180.
  EXPECT_NEAR(s.x, 960.0f, 1e-2f);
  EXPECT_NEAR(s.y, 180.0f, 1e-2f);
  // A rectangle reaching past the screen is cut to it.
  cam->rect = Rect{0.8f, -0.2f, 0.5f, 0.5f};
  const Rect px = cam->pixelRect();
  EXPECT_NEAR(px.x, 1024.0f, 1e-3f);
  // From 0.8 the width 0.5 would reach 1.3, so it is cut to 0.2, and 0.2 * 1280 = 256.
  EXPECT_NEAR(px.width, 256.0f, 1e-3f);
  EXPECT_NEAR(px.y, 0.0f, 1e-3f);
  // The rectangle runs from -0.2 to 0.3 in height; the part below 0 is dropped and 0.3 * 720 = 216
  // remains.
  EXPECT_NEAR(px.height, 216.0f, 1e-3f);
}

TEST_F(RenderTest, CamerasDrawInDepthOrderAndMainPrefersTheTaggedOne) {
  Camera* a = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera* b = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera* c = MakeCamera({0, 0, 0}, {0, 0, 0});
  a->depth = 5;
  b->depth = -1;
  c->depth = 5;
  // Lower depth comes first, so b leads; a and c tie at 5 and keep the order in which they were
  // made.
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a, c}));
  EXPECT_EQ(Camera::main(), c) << "untagged: the one drawn last";
  b->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), b);
  b->SetEnabled(false);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{a, c}));
  // The tag does not help a disabled camera, so the choice falls back to the last one drawn.
  EXPECT_EQ(Camera::main(), c);
  Destroy(c->gameObject());
  // The list is checked only after a frame has run, so the test does not demand that Destroy act
  // at once.
  Frames(1);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{a}));
}
