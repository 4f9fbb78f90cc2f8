// The graphics quality levels in a real window: what each level makes the
// renderer draw (the picture's size and samples, the sun's shadow pass,
// particles, skid marks, draw distance), the contact shadow under a car at
// the lowest and the highest level, and the sun's shadow behind a post at
// the levels that have it.
#include <algorithm>

#include "engine/render/contact_shadow.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/skid_marks.h"
#include "screen_fixture.h"

using namespace engine;

namespace {

class QualityScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    GraphicsQuality::Reset();
    ScreenTest::SetUp();
  }
  void TearDown() override {
    ScreenTest::TearDown();
    GraphicsQuality::Reset();
  }
  static void AddSun(const Vector3& euler) {
    auto* go = GameObject::Create("Sun");
    go->transform()->SetEulerAngles(euler);
    go->AddComponent<Light>();
  }
  void AddGround() { AddMesh("Ground", Primitives::Plane(200, 200), {0.8f, 0.8f, 0.8f, 1.0f}); }
  // Brightness of the picture around where a world point shows.
  static float BrightnessAt(const Bitmap& img, const Camera& cam, const Vector3& world) {
    const Vector3 p = cam.WorldToScreenPoint(world);
    const int x = static_cast<int>(p.x), y = img.height - 1 - static_cast<int>(p.y);
    const Color c = MeanColor(img, x - 2, y - 2, x + 3, y + 3);
    return (c.r + c.g + c.b) / 3.0f;
  }
};

TEST_F(QualityScreenTest, EachLevelChangesWhatTheRendererDraws) {
  AddSun({50.0f, 30.0f, 0.0f});
  AddCamera({0.0f, 3.0f, -10.0f});
  AddGround();
  AddMesh("Box", Primitives::Box({1, 1, 1}), {0.9f, 0.2f, 0.2f, 1.0f}, {0, 0.5f, 0});
  // Far along the view: inside the higher levels' draw distance only.
  AddMesh("Far Box", Primitives::Box({20, 20, 20}), {0.2f, 0.2f, 0.9f, 1.0f}, {0, 10, 400});
  auto* smoke = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
  smoke->maxParticles = 40;
  smoke->rate = 4000.0f;
  smoke->lifetime = 5.0f;
  smoke->Play();
  auto* marks = GameObject::Create("Marks")->AddComponent<SkidMarks>();
  int last = -1;
  for (int i = 0; i < 10; ++i)
    last = marks->AddSkidMark({0.5f * static_cast<float>(i) - 2.0f, 0, -3}, {0, 1, 0}, 1.0f, last);

  for (int level = 0; level < GraphicsQuality::levelCount(); ++level) {
    const QualityLevel& q = GraphicsQuality::levels()[static_cast<size_t>(level)];
    SCOPED_TRACE(q.name);
    GraphicsQuality::SetQualityLevel(level);
    Frames(3);
    const Bitmap img = Capture();
    const RenderStats& s = window_->renderer().lastFrameStats();
    // The picture keeps the window's size; the 3D part is drawn smaller.
    EXPECT_EQ(img.width, kWidth);
    EXPECT_EQ(s.pictureWidth, static_cast<int>(std::lround(kWidth * q.renderScale)));
    EXPECT_EQ(s.pictureHeight, static_cast<int>(std::lround(kHeight * q.renderScale)));
    EXPECT_EQ(s.multisamples, q.antiAliasing);
    EXPECT_EQ(s.sunShadows, q.sunShadows);
    EXPECT_EQ(s.shadowCasters > 0, q.sunShadows);
    EXPECT_EQ(s.skidMarkSegments > 0, q.skidMarks);
    EXPECT_LE(smoke->particleCount(), std::max(1, static_cast<int>(40 * q.particleScale + 0.999f)));
    EXPECT_EQ(s.meshesDrawn, q.drawDistance > 400.0f ? 3 : 2);
    // The box is still drawn where it was, whatever the scale.
    EXPECT_GT(MeanColor(img, 150, 130, 170, 150).r, 0.3f);
    KeepPicture(img, "quality_" + q.name);
  }
  // Without the expensive changes the sample count waits for a later call.
  GraphicsQuality::SetQualityLevel(0);
  GraphicsQuality::SetQualityLevel(3, false);
  Frames(1);
  EXPECT_EQ(window_->renderer().lastFrameStats().multisamples, 0);
  GraphicsQuality::SetQualityLevel(3, true);
  Frames(1);
  EXPECT_EQ(window_->renderer().lastFrameStats().multisamples, 4);
}

TEST_F(QualityScreenTest, ACarHasItsContactShadowAtTheLowestAndTheHighestLevel) {
  // The sun straight above: its own shadow stays under the car.
  AddSun({90.0f, 0.0f, 0.0f});
  Camera* cam = AddCamera({3.0f, 6.0f, -6.0f});
  AddGround();
  // A car body standing 0.3 m above the road on its wheels.
  GameObject* car = GameObject::Create("Car");
  car->transform()->SetPosition({0, 0.7f, 0});
  car->AddComponent<MeshFilter>()->mesh = Primitives::Box({1.8f, 0.8f, 4.0f});
  car->AddComponent<MeshRenderer>(MakeMaterial({0.9f, 0.1f, 0.1f, 1.0f}));
  auto* shadow = car->AddComponent<ContactShadow>();
  shadow->size = {1.8f, 4.0f};
  shadow->probeGround = false;
  shadow->groundOffset = 0.7f;
  const Vector3 besideTheCar{1.0f, 0.0f, 0.0f}, farAway{4.0f, 0.0f, 3.0f};
  for (int level : {0, GraphicsQuality::levelCount() - 1}) {
    SCOPED_TRACE(level);
    GraphicsQuality::SetQualityLevel(level);
    shadow->SetEnabled(true);
    Frames(2);
    const Bitmap with = Capture();
    EXPECT_GE(window_->renderer().lastFrameStats().contactShadows, 1);
    shadow->SetEnabled(false);
    Frames(2);
    const Bitmap without = Capture();
    // The road right beside the body is darker with the shadow, the road
    // far from the car the same.
    EXPECT_LT(BrightnessAt(with, *cam, besideTheCar),
              BrightnessAt(without, *cam, besideTheCar) - 0.08f);
    EXPECT_NEAR(BrightnessAt(with, *cam, farAway), BrightnessAt(without, *cam, farAway), 0.02f);
    KeepPicture(with, "contact_shadow_level" + std::to_string(level));
  }
}

TEST_F(QualityScreenTest, TheSunCastsShadowsOnlyAtTheLevelsThatHaveThem) {
  AddSun({50.0f, 30.0f, 0.0f});
  Camera* cam = AddCamera({6.0f, 8.0f, -8.0f});
  AddGround();
  AddMesh("Post", Primitives::Box({1, 4, 1}), {0.9f, 0.9f, 0.9f, 1.0f}, {0, 2, 0});
  const Light* sun = GameObject::Find("Sun")->GetComponent<Light>();
  // Where the post's middle throws its shadow on the ground.
  const Vector3 d = sun->direction();
  const Vector3 shade = Vector3(0, 2, 0) + d * (2.0f / -d.y);
  for (int level = 0; level < GraphicsQuality::levelCount(); ++level) {
    const QualityLevel& q = GraphicsQuality::levels()[static_cast<size_t>(level)];
    SCOPED_TRACE(q.name);
    GraphicsQuality::SetQualityLevel(level);
    Frames(2);
    const Bitmap img = Capture();
    const float inShade = BrightnessAt(img, *cam, shade);
    const float open = BrightnessAt(img, *cam, {-shade.x, 0.0f, -shade.z});
    if (q.sunShadows)
      EXPECT_LT(inShade, open - 0.15f);
    else
      EXPECT_NEAR(inShade, open, 0.05f);
    KeepPicture(img, "sun_shadow_" + q.name);
  }
}

}  // namespace
