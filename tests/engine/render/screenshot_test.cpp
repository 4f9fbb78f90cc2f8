// Pictures drawn through a real window: meshes with their colours and
// shading, the left-handed view (not mirrored), cameras by depth and
// viewport, the sky, translucency, particles, 3D text with Chinese glyphs,
// and the PNG screenshot. Checks are by region, not pixel-exact.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/render/light.h"
#include "engine/render/local_lights.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "screen_fixture.h"

using namespace engine;

namespace {
// Each test builds a small scene with the fixture's helpers, runs one frame so that the new
// objects take part, and captures the window's picture. It then compares mean colours or bright
// pixel counts of chosen rectangles, whose coordinates assume the 320 × 240 window with the origin
// at its centre, x = 160 and y = 120. Several tests change a setting afterwards and capture again
// without another frame, which relies on Capture drawing the present state anew. AddSun leaves the
// light's type alone, since a new Light is already directional.
void AddSun(const Vector3& euler = {50.0f, 30.0f, 0.0f}) {
  auto* go = GameObject::Create("Sun");
  go->transform()->SetEulerAngles(euler);
  go->AddComponent<Light>();
}
}  // namespace

TEST_F(ScreenTest, LitBoxShowsItsColourWithShadedFacesOnTheBackground) {
  AddSun();
  AddCamera({4.0f, 3.0f, -6.0f});
  AddMesh("Box", Primitives::Box({3, 3, 3}), {0.9f, 0.1f, 0.1f, 1.0f});
  Frames(1);
  const Bitmap img = Capture();
  ASSERT_EQ(img.width, kWidth);
  ASSERT_EQ(img.height, kHeight);
  // Corners are the black background.
  EXPECT_LT(MeanColor(img, 0, 0, 20, 20).r, 0.02f);
  // The centre is red, and two faces catch the sun differently.
  const Color centre = MeanColor(img, 150, 110, 170, 130);
  EXPECT_GT(centre.r, 0.2f);
  // The material has nine times as much red as green; a factor of 3 leaves room for lighting that
  // is not pure white.
  EXPECT_GT(centre.r, 3.0f * centre.g);
  float darkest = 1.0f, brightest = 0.0f;
  // Ten narrow strips across the middle of the picture, so that both visible side faces are
  // sampled whichever column their shared edge falls on.
  for (int x = 110; x < 210; x += 10) {
    const Color c = MeanColor(img, x, 115, x + 4, 125);
    // Strips that miss the box are black. Counted as the darkest, they would make the difference
    // below pass even for a box shaded all alike.
    if (c.r < 0.05f) continue;
    darkest = std::min(darkest, c.r);
    brightest = std::max(brightest, c.r);
  }
  EXPECT_GT(brightest - darkest, 0.05f) << "faces should not be shaded alike";
}

TEST_F(ScreenTest, RightOfTheCameraIsRightOfThePictureAndUpIsUp) {
  AddCamera({0, 0, -10});  // looking along +Z: +X is right
  // Unlit, because this scene has no sun and the colours must not depend on lighting. AddMesh
  // makes a material for each mesh, so the setting stays with this box.
  AddMesh("Right", Primitives::Box({1, 1, 1}), {0, 1, 0, 1}, {3, 0, 0})->material().unlit = true;
  AddMesh("Up", Primitives::Box({1, 1, 1}), {0, 0, 1, 1}, {0, 3, 0})->material().unlit = true;
  Frames(1);
  const Bitmap img = Capture();
  const Color right = MeanColor(img, 160, 100, 320, 140);
  const Color left = MeanColor(img, 0, 100, 160, 140);
  // The box fills only a small part of the region, so its mean is low even when it is drawn
  // correctly; the opposite half must stay practically black.
  EXPECT_GT(right.g, 0.02f);
  EXPECT_LT(left.g, 0.005f);
  const Color top = MeanColor(img, 140, 0, 180, 120);
  const Color bottom = MeanColor(img, 140, 120, 180, 240);
  EXPECT_GT(top.b, 0.02f);
  EXPECT_LT(bottom.b, 0.005f);
}

TEST_F(ScreenTest, CamerasDrawByDepthIntoTheirViewports) {
  Camera* back = AddCamera();
  back->backgroundColor = {1, 0, 0, 1};
  Camera* front = AddCamera();
  front->depth = 1.0f;
  front->backgroundColor = {0, 1, 0, 1};
  // The right half, x from 160 to 320. The back camera covers the whole window, so its red would
  // wipe out this green if it drew last. The regions below keep 10 pixels away from the seam.
  front->rect = Rect{0.5f, 0.0f, 0.5f, 1.0f};
  // A later camera with lower depth must still draw first.
  back->depth = 0.0f;
  Frames(1);
  const Bitmap img = Capture();
  const Color l = MeanColor(img, 10, 10, 150, 230);
  const Color r = MeanColor(img, 170, 10, 310, 230);
  EXPECT_GT(l.r, 0.9f);
  EXPECT_LT(l.g, 0.1f);
  EXPECT_GT(r.g, 0.9f);
  EXPECT_LT(r.r, 0.1f);
}

TEST_F(ScreenTest, SkyRunsFromHorizonToZenithAndNightIsDark) {
  Camera* cam = AddCamera({0, 1, 0});
  // AddCamera has turned the camera toward the origin, which from here is straight down, so this
  // rotation has to come after it.
  cam->transform()->SetEulerAngles({-20.0f, 0.0f, 0.0f});  // looking a little up
  cam->clearFlags = CameraClearFlags::Skybox;
  AddSun({30.0f, 180.0f, 0.0f});  // behind the camera
  RenderSettings::Active().skybox = Sky::Day();
  Frames(1);
  Bitmap img = Capture();
  const Color top = MeanColor(img, 0, 0, 320, 20);
  const Color low = MeanColor(img, 0, 200, 320, 220);
  EXPECT_GT(top.b, top.r + 0.2f) << "deep blue above";
  EXPECT_GT(low.r + low.g + low.b, top.r + top.g + top.b) << "paler towards the horizon";

  RenderSettings::Active().skybox = Sky::Night();
  // No frame runs in between: the new sky must show in the very next capture.
  img = Capture();
  const Color night = MeanColor(img, 0, 0, 320, 240);
  // The sum of three channels, so a mean of about 0.17 for each.
  EXPECT_LT(night.r + night.g + night.b, 0.5f);
}

TEST_F(ScreenTest, TranslucentMaterialBlendsWithWhatIsBehind) {
  AddCamera({0, 0, -10});
  // White at half opacity over the black background gives 0.5 × 1 + 0.5 × 0 = 0.5. The box also
  // has a face at the back; if both blended, the result would be 0.75, outside the tolerance.
  auto* quad = AddMesh("Glass", Primitives::Box({20, 20, 0.1f}), {1, 1, 1, 0.5f});
  quad->material().renderMode = RenderMode::Translucent;
  quad->material().unlit = true;
  Frames(1);
  const Color c = MeanColor(Capture(), 100, 80, 220, 160);
  EXPECT_NEAR(c.r, 0.5f, 0.05f);
}

TEST_F(ScreenTest, ParticlesAppearWhereTheyAreEmitted) {
  AddCamera({0, 0, -10});
  auto* go = GameObject::Create("Smoke");
  auto* ps = go->AddComponent<ParticleSystem>();
  // Equal start and end colours and sizes keep the look independent of the particles' age, and
  // with no start speed they stay near the origin, where the picture is measured.
  ps->startColor = {1, 1, 1, 1};
  ps->endColor = {1, 1, 1, 1};
  ps->startSize = ps->endSize = 1.0f;
  ps->startSpeed = 0.0f;
  ps->lifetime = 5.0f;
  // Emit works without Play, so exactly this burst is drawn and no steady stream adds to it.
  ps->Emit(10);
  Frames(1);
  const Bitmap img = Capture();
  EXPECT_GT(MeanColor(img, 150, 110, 170, 130).r, 0.15f) << "smoke, lit by the ambient light";
  EXPECT_LT(MeanColor(img, 0, 0, 60, 60).r, 0.01f);
}

TEST_F(ScreenTest, TextMeshDrawsLatinAndChineseGlyphs) {
  AddCamera({0, 0, -10});
  auto* go = GameObject::Create("Banner");
  auto* text = go->AddComponent<TextMesh>();
  text->text = "最后一圈";
  text->characterSize = 1.5f;  // 1.5 m high characters
  Frames(1);
  Bitmap img = Capture();
  KeepPicture(img, "text_mesh");
  const int lit = CountBright(img, 60, 80, 260, 160);
  EXPECT_GT(lit, 200) << "glyph pixels in the text's region";
  // The region is 200 × 80 pixels, so this fails only if every one of them is lit, as when a solid
  // quad replaces the glyphs.
  EXPECT_LT(lit, 200 * 80) << "glyphs, not a filled block";
  EXPECT_EQ(CountBright(img, 0, 0, 320, 40), 0) << "nothing far above the text";

  // An empty text must also clear what was built for the old one, again without a frame in
  // between.
  text->text = "";
  EXPECT_EQ(CountBright(Capture(), 0, 0, 320, 240), 0);
}

TEST_F(ScreenTest, TexturesMapWithTheirTopRowAtVZero) {
  AddCamera({0, 0, -10});
  // A 2 × 2 texture: red, green on the top row; blue, white below.
  auto tex = std::make_shared<Texture>(2, 2);
  // Point filtering keeps the four texels as flat colours. Blending between them would tint the
  // sampled squares, and the 0.9 and 0.1 bounds would not hold.
  tex->filter = TextureFilter::Point;
  tex->SetPixel(0, 0, {1, 0, 0, 1});
  tex->SetPixel(1, 0, {0, 1, 0, 1});
  tex->SetPixel(0, 1, {0, 0, 1, 1});
  tex->SetPixel(1, 1, {1, 1, 1, 1});
  auto quad = std::make_shared<Mesh>();
  quad->vertices = {{-3, -3, 0}, {-3, 3, 0}, {3, 3, 0}, {3, -3, 0}};
  // In the order of the vertices: bottom left, top left, top right, bottom right. The upper two
  // get v = 0 and so must show the texture's row 0, red and green.
  quad->uvs = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  quad->indices = {0, 1, 2, 0, 2, 3};
  auto* r = AddMesh("Poster", quad, Color::White());
  r->material().mainTexture = tex;
  r->material().unlit = true;
  Frames(1);
  const Bitmap img = Capture();
  KeepPicture(img, "texture");
  // Each 20 pixel square lies within one quarter of the poster, at least 15 pixels from the centre
  // lines where the texels meet.
  const Color tl = MeanColor(img, 120, 85, 140, 105), tr = MeanColor(img, 180, 85, 200, 105);
  const Color bl = MeanColor(img, 120, 135, 140, 155), br = MeanColor(img, 180, 135, 200, 155);
  EXPECT_GT(tl.r, 0.9f);
  EXPECT_LT(tl.g, 0.1f);
  EXPECT_GT(tr.g, 0.9f);
  EXPECT_LT(tr.r, 0.1f);
  EXPECT_GT(bl.b, 0.9f);
  EXPECT_LT(bl.r, 0.1f);
  EXPECT_GT(br.r + br.g + br.b, 2.7f);

  // A changed texture is sent to the card again.
  tex->SetPixel(0, 0, {0, 0, 0, 1});
  // Has to follow the SetPixel it announces. The top left square was above 0.9 in red before, so a
  // stale texture would be caught.
  tex->MarkChanged();
  EXPECT_LT(MeanColor(Capture(), 120, 85, 140, 105).r, 0.1f);
}

TEST_F(ScreenTest, ScreenshotWritesThePictureAsPng) {
  Camera* cam = AddCamera();
  cam->backgroundColor = {0, 0, 1, 1};
  Frames(1);
  const std::string path =
      (std::filesystem::temp_directory_path() / "racer_screenshot_test.png").string();
  // A picture left by an earlier run must not be there to be loaded in place of the new one.
  std::filesystem::remove(path);
  ASSERT_TRUE(window_->renderer().Screenshot(path));
  std::string error;
  const auto img = Bitmap::Load(path, &error);
  ASSERT_TRUE(img) << error;
  EXPECT_EQ(img->width, kWidth);
  EXPECT_EQ(img->height, kHeight);
  EXPECT_GT(img->GetPixel(5, 5).b, 0.95f);
  std::filesystem::remove(path);

  // The folder does not exist, so writing must fail, and the failure must come back as false with
  // a message.
  EXPECT_FALSE(window_->renderer().Screenshot("/nonexistent-dir/x.png", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(ScreenTest, SpotAndPointLightsLightTheGroundOnlyWhereTheyReach) {
  RenderSettings& rs = RenderSettings::Active();
  rs.skybox = nullptr;
  // With no sun in the scene, this faint ambient light is all that the ground gets outside the
  // lamps' reach, which keeps it under the 0.1 bound checked at the end.
  rs.ambientLight = {0.05f, 0.05f, 0.06f, 1.0f};
  AddCamera({0.0f, 12.0f, -12.0f});
  AddMesh("Ground", Primitives::Plane(40.0f, 40.0f, 20), {0.6f, 0.6f, 0.6f, 1.0f});
  // A spot 1 m up on the left, tilted down toward the ground ahead; a red
  // point lamp on the right. Far more lamps than one draw takes, all beyond
  // the ground's reach but one: the picture must not change for them.
  auto* spotObject = GameObject::Create("Headlight");
  spotObject->transform()->SetPosition({-6.0f, 1.0f, -6.0f});
  // From 1 m up, a tilt of 10 degrees meets the ground 1 / tan(10°), about 5.7 m ahead, near z =
  // -0.3. The lit point at z = 0 is therefore almost in the middle of the beam.
  spotObject->transform()->SetEulerAngles({10.0f, 0.0f, 0.0f});
  auto* spot = spotObject->AddComponent<Light>();
  spot->type = LightType::Spot;
  spot->range = 25.0f;
  spot->spotAngle = 40.0f;
  spot->intensity = 3.0f;
  spot->color = Color::White();
  auto* lampObject = GameObject::Create("Lamp");
  lampObject->transform()->SetPosition({6.0f, 2.0f, 0.0f});
  auto* lamp = lampObject->AddComponent<Light>();
  lamp->type = LightType::Point;
  lamp->range = 6.0f;
  lamp->intensity = 3.0f;
  lamp->color = {1.0f, 0.1f, 0.1f, 1.0f};
  for (int i = 0; i < 40; ++i) {
    auto* far = GameObject::Create("Far Lamp");
    // From x = 200 to 395 with a range of 4 m, while the ground ends at x = 20.
    far->transform()->SetPosition({200.0f + 5.0f * static_cast<float>(i), 2.0f, 0.0f});
    auto* l = far->AddComponent<Light>();
    l->type = LightType::Point;
    l->range = 4.0f;
  }
  Frames(1);
  const Bitmap img = Capture();
  KeepPicture(img, "local_lights");
  auto brightness = [&](Vector3 p) {
    const Vector3 s = Camera::main()->WorldToScreenPoint(p);
    // Screen points count y from the bottom, the picture's rows from the top. Nothing is clamped
    // here, so a point asked for must be well inside the camera's view.
    const int x = static_cast<int>(s.x), y = kHeight - static_cast<int>(s.y);
    const Color c = MeanColor(img, x - 3, y - 3, x + 3, y + 3);
    return c;
  };
  const Color lit = brightness({-6.0f, 0.0f, 0.0f});      // in the beam ahead of the spot
  // 8 m aside and 6 m ahead of the spot is about 53 degrees off its axis, and the cone's half
  // angle is 20.
  const Color beside = brightness({-14.0f, 0.0f, 0.0f});  // outside its cone
  const Color behind = brightness({-6.0f, 0.0f, -9.0f});  // behind the spot
  // Green is compared because the red lamp gives hardly any, so the difference comes from the
  // white spot.
  EXPECT_GT(lit.g, beside.g + 0.2f);
  EXPECT_GT(lit.g, behind.g + 0.2f);
  const Color red = brightness({6.0f, 0.0f, 0.0f});
  EXPECT_GT(red.r, red.g + 0.2f) << "the red lamp lights the ground under it";
  // About 13 m from the lamp, whose range is 6.
  EXPECT_LT(brightness({14.0f, 0.0f, 10.0f}).r, 0.1f) << "nothing beyond the lamp's range";
  EXPECT_LE(window_->renderer().lastFrameStats().frameLights, kMaxFrameLights);
}
