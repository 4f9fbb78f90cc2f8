// The bounded choice of local lights: which lights a camera keeps, in what
// order, and which of them light one draw.
#include "engine/render/local_lights.h"

#include "engine/render/light.h"
#include "engine/scene/game_object.h"
#include "render_fixture.h"

using namespace engine;

namespace {

// Lays out lamps in an empty headless scene and checks two choices that follow one another.
// GatherLocalLights boils the scene's lights down to a bounded list, nearest the given point
// first. PickLightsFor then takes from such a list the indices of the lights that reach one draw's
// box, so its picks only mean something together with that same list. The last test fills the list
// by hand and needs no lights in the scene.
Light* Lamp(const Vector3& at, float range = 10.0f, LightType type = LightType::Point) {
  auto* go = GameObject::Create("Lamp");
  go->transform()->SetPosition(at);
  auto* l = go->AddComponent<Light>();
  l->type = type;
  l->range = range;
  return l;
}

}  // namespace

TEST_F(RenderTest, CameraKeepsTheNearestLocalLightsUpToTheBoundAndSkipsSunsAndDarkOnes) {
  for (int i = 0; i < kMaxFrameLights + 20; ++i) Lamp({0, 0, 5.0f * static_cast<float>(i)});
  GameObject::Create("Sun")->AddComponent<Light>();  // directional: the sun, never local
  Lamp({0, 0, 1})->gameObject()->SetActive(false);
  Lamp({0, 0, 2})->SetEnabled(false);
  Lamp({0, 0, 3})->intensity = 0.0f;
  // All four dark lamps stand nearer than the lamp at z = 5, so one let through would shift the
  // list and break the 5 m spacing checked below.
  Lamp({0, 0, 4}, 0.0f);

  const std::vector<LocalLight> kept = GatherLocalLights({0, 0, -1}, nullptr);
  ASSERT_EQ(kept.size(), static_cast<size_t>(kMaxFrameLights));
  for (size_t i = 0; i < kept.size(); ++i)
    EXPECT_FLOAT_EQ(kept[i].position.z, 5.0f * static_cast<float>(i)) << "nearest first";

  // Lights whose reach the view leaves out are not kept at all.
  const auto ahead = [](const Bounds& b) { return b.max.z > 100.0f; };
  // A lamp at z reaches to z + 10, so the first to pass is the one at 95 (105 > 100); the one at
  // 90 ends exactly at 100.
  const std::vector<LocalLight> seen = GatherLocalLights({0, 0, -1}, ahead);
  ASSERT_FALSE(seen.empty());
  EXPECT_GT(seen.front().position.z + seen.front().range, 100.0f);
}

TEST_F(RenderTest, SpotLightCarriesItsConeAndPointLightShinesEverywhere) {
  Light* spot = Lamp({0, 1, 0}, 30.0f, LightType::Spot);
  spot->spotAngle = 60.0f;
  spot->spotInnerFraction = 0.5f;
  spot->color = {1, 0.5f, 0, 1};
  spot->intensity = 2.0f;
  Lamp({5, 1, 0});
  const std::vector<LocalLight> kept = GatherLocalLights({0, 0, 0}, nullptr);
  ASSERT_EQ(kept.size(), 2u);
  // Half angles: 60 / 2 = 30 degrees outside, and 30 × 0.5 = 15 inside.
  EXPECT_NEAR(kept[0].cosOuter, std::cos(glm::radians(30.0f)), 1e-5f);
  EXPECT_NEAR(kept[0].cosInner, std::cos(glm::radians(15.0f)), 1e-5f);
  EXPECT_EQ(kept[0].color, Vector3(2, 1, 0));
  EXPECT_EQ(kept[0].direction, Vector3(0, 0, 1));
  // No cosine goes below -1, so with such a limit every direction counts as inside the cone.
  EXPECT_LT(kept[1].cosOuter, -1.5f);
}

TEST_F(RenderTest, DrawTakesOnlyTheLightsThatReachItsBoundsAtMostTheBound) {
  std::vector<LocalLight> lights;
  // Twelve lamps along a 200 m road section, one far off to the side.
  for (int i = 0; i < 12; ++i) {
    LocalLight l;
    l.position = {8, 6, 16.0f * static_cast<float>(i)};
    l.range = 12.0f;
    lights.push_back(l);
  }
  LocalLight away;
  away.position = {100, 6, 0};
  away.range = 12.0f;
  lights.insert(lights.begin(), away);
  const Bounds road{{-7, 0, 0}, {7, 0.1f, 200}};
  int picked[kMaxLightsPerDraw];
  // Each road lamp is 1 m beside and 5.9 m above the box, about 6 m off and within its 12 m; the
  // far one is 93 m away.
  const int n = PickLightsFor(lights, road, kMaxLightsPerDraw, picked);
  ASSERT_EQ(n, kMaxLightsPerDraw);
  for (int i = 0; i < n; ++i) EXPECT_EQ(picked[i], i + 1) << "in their order, the far one left out";
  const Bounds farAway{{500, 0, 500}, {510, 1, 510}};
  EXPECT_EQ(PickLightsFor(lights, farAway, kMaxLightsPerDraw, picked), 0);
}
