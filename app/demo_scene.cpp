/*
 * Registers the "Demo" scene, whose single director object counts the run in the player prefs and
 * then starts a coroutine. That routine spawns three waves of markers, destroys each wave and logs
 * how many handles still see a live one. Registration must come before the scene is loaded by
 * name, and the prefs should be open by then, since Start uses them.
 */
#include "app/demo_scene.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"

using namespace engine;

namespace {

class Marker : public Behaviour {
  ENGINE_COMPONENT(Marker)
};

class DemoDirector : public Behaviour {
  ENGINE_COMPONENT(DemoDirector)
 public:
  void Start() override {
    const int runs = PlayerPrefs::GetInt("DemoRuns") + 1;
    PlayerPrefs::SetInt("DemoRuns", runs);
    Log::Info("demo: run " + std::to_string(runs) + " of the demo in this data directory");
    StartCoroutine(SpawnAndClear());
  }

 private:
  Routine SpawnAndClear() {
    for (int wave = 1; wave <= 3; ++wave) {
      for (int i = 0; i < 4; ++i) {
        GameObject* go =
            GameObject::Create("marker " + std::to_string(wave) + "." + std::to_string(i));
        markers_.emplace_back(go->AddComponent<Marker>());
      }
      Log::Info("demo: wave " + std::to_string(wave) +
                " spawned 4 markers at t=" + std::to_string(Time::time));
      // At the demo command's 0.02 s frames this is about 25 frames, so three waves fit well
      // within its default of 150.
      co_await WaitForSeconds(0.5f);
      for (auto& m : markers_)
        if (m) Destroy(m->gameObject());
      co_await NextFrame();
      int alive = 0;
      for (auto& m : markers_) alive += m ? 1 : 0;
      Log::Info("demo: wave " + std::to_string(wave) +
                " destroyed, handles alive: " + std::to_string(alive));
      // Dropping the dead handles keeps the next wave's loops to its own four markers.
      markers_.clear();
    }
    Log::Info("demo: done");
  }
  std::vector<Ref<Marker>> markers_;
};

}  // namespace

void RegisterDemoScene() {
  SceneManager::RegisterScene("Demo", [](Scene& scene) {
    scene.CreateGameObject("Director")->AddComponent<DemoDirector>();
  });
}
