/*
 * Chooses an environment once at Start and writes its look into the scene. Free and championship
 * races go through RandomSwitch, other modes take GameManager's choice, and both paths end in
 * SwitchSkybox. That method walks all the entries, so one pass both darkens the unused lights and
 * applies the matching look.
 */
#include "menu/environment/skybox_switcher.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/scene/game_object.h"
#include "menu/environment/car_lamps.h"
#include "race/core/race_links.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& ref, bool on) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(on);
}

}  // namespace

void SkyboxSwitcher::Start() {
  // The race's own view of the mode (GameManager's, through its link).
  const GameMode mode = RaceLinks::GameModeNow();
  if (mode == GameMode::FREE || mode == GameMode::CHAMPIONSHIP) {
    RandomSwitch();
    return;
  }
  const GameManager* game = GameManager::Existing();
  const EnvironmentEnum chosen = game ? game->currentSelectedEnvironment : EnvironmentEnum::DAY;
  const int env = static_cast<int>(chosen);
  // Values outside 1 to 4 leave the scene as it was built, its lights included.
  if (env >= 1 && env <= 4) SwitchSkybox(chosen);
}

// With n entries, each in 1..n and none repeated, every number from 1 to n must be present, so no
// second pass is needed. Environments 1, 2, 4 fail at the 4, since n is 3.
bool SkyboxSwitcher::EntriesAreOneToN() const {
  const int n = static_cast<int>(skyboxs.size());
  std::vector<bool> seen(skyboxs.size(), false);
  for (const GameplaySkybox& s : skyboxs) {
    const int e = static_cast<int>(s.environment);
    if (e < 1 || e > n || seen[static_cast<size_t>(e - 1)]) return false;
    seen[static_cast<size_t>(e - 1)] = true;
  }
  return true;
}

int SkyboxSwitcher::Draw(int count) { return engine::Random::Range(0, count); }

void SkyboxSwitcher::RandomSwitch() {
  if (skyboxs.empty()) return;
  const int n = static_cast<int>(skyboxs.size());
  // Draw gives 0 to n - 1, so env - 1 is also a valid index into the entries, which the fallback
  // below relies on.
  int env = Draw(n) + 1;
  if (!EntriesAreOneToN()) {
    engine::Log::Warning("Sky entries are not the environments 1 to " + std::to_string(n) +
                         "; drawing among the entries");
    // For entries 1, 2, 4 a draw of 3 reads index 2 and becomes environment 4.
    env = static_cast<int>(skyboxs[static_cast<size_t>(env - 1)].environment);
  }
  engine::Log::Info("Switching env => " + std::to_string(env));
  SwitchSkybox(static_cast<EnvironmentEnum>(env));
}

void SkyboxSwitcher::SwitchSkybox(EnvironmentEnum env) {
  engine::Scene* scene = gameObject()->scene();
  for (const GameplaySkybox& entry : skyboxs) {
    // The loop goes on after a match, so the lights of later entries are switched off too.
    if (entry.environment != env) {
      SetActive(entry.Light, false);
      continue;
    }
    engine::RenderSettings& rs = engine::RenderSettings::Of(*scene);
    if (entry.Sky) rs.skybox = entry.Sky;
    if (engine::GameObject* lightObject = entry.Light.Get())
      rs.sun = lightObject->GetComponent<engine::Light>();
    rs.fog = entry.enableFog;
    rs.fogColor = entry.fogColor;
    rs.fogMode = engine::FogMode::Linear;
    rs.fogStartDistance = entry.fogStartDistance;
    rs.fogEndDistance = entry.fogEndDistance;
    rs.ambientLight = entry.ambientLight;
    rs.ambientIntensity = entry.ambientIntensity;
    CarLamps::SetAll(*scene, entry.carLamps);
    SetActive(entry.Light, true);
    // Disabling comes first, so an object named in both lists ends up active.
    for (const auto& go : entry.objectsToDisable) SetActive(go, false);
    for (const auto& go : entry.objectsToEnable) SetActive(go, true);
    // Set only on a match: an environment without an entry keeps the number applied before.
    applied_ = static_cast<int>(env);
  }
}
