#pragma once
// Applies the race environment when a race scene starts: the sky, the sun
// light, ambient light and fog, the cars' lamps and the scenery objects of
// the chosen environment (one GameplaySkybox entry each, built from the
// track's data by the race scene builder).
//
// At Start: in free mode and tournament races (the race's game mode,
// GameManager's currentGameMode, FREE or CHAMPIONSHIP) the environment is drawn uniformly
// from 1 to the number of entries, logged "Switching env => " + env;
// in career mode GameManager's currentSelectedEnvironment is applied (any
// other value applies nothing). The draw is the game's seeded random
// (engine::Random), so the same seed gives the same environments.
#include <vector>

#include "engine/render/sky.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/mesh.h"
#include "shell/game/game_manager.h"

struct GameplaySkybox {
  EnvironmentEnum environment = EnvironmentEnum::DAY;
  engine::SkyPtr Sky;                     // null: the sky is left as it is
  engine::Ref<engine::GameObject> Light;  // holds the sun (or moon) light
  bool enableFog = true;
  engine::Color fogColor{0.70f, 0.82f, 0.95f, 1.0f};
  // Beyond the sky, sun and fog: the rest of the look.
  float fogStartDistance = 250.0f, fogEndDistance = 1600.0f;
  engine::Color ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
  float ambientIntensity = 1.0f;
  bool carLamps = false;  // the cars' headlights and lamps lit
  std::vector<engine::Ref<engine::GameObject>> objectsToEnable, objectsToDisable;
};

class SkyboxSwitcher final : public engine::Behaviour {
  ENGINE_COMPONENT(SkyboxSwitcher)
 public:
  std::vector<GameplaySkybox> skyboxs;

  void Start() override;

  // Applies the entry of `env`: every other entry's light object is
  // deactivated; the entry's sky, sun, fog, ambient light and car lamps
  // become the scene's, its light object is activated, then its
  // objectsToDisable are deactivated and its objectsToEnable activated. An
  // environment without an entry leaves every light off and the sky as it
  // was.
  void SwitchSkybox(EnvironmentEnum env);
  // A uniform draw of 1..skyboxs.size(), applied. When the entries are not
  // the environments 1..n (each once) the draw picks among the entries
  // instead, with a warning, so a drawn value always has an entry.
  void RandomSwitch();

  // The environment applied last, or 0 when none was.
  int appliedEnvironment() const { return applied_; }

 private:
  bool EntriesAreOneToN() const;
  int Draw(int count);
  int applied_ = 0;
};
