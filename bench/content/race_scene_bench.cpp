// Scene-load figures for the shipped race scenes: the whole load of each
// (track meshes and race markers from the track file's layout, scene
// objects, colliders, navigation mesh), cold, as a player's first load of a
// track sees it. Budget: 300 ms each. Also the data side alone (the track's
// meshes, markers and scenery) per track.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "content/builder/scene/game_content.h"
#include "content/builder/scene/race_scene.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "engine/time/frame_loop.h"

namespace {

struct Quiet {
  Quiet() {
    setenv("RACER_AUDIO", "null", 0);
    engine::Log::SetStderrEnabled(false);
    engine::PlayerPrefs::UseMemory();
    engine::Analytics::SetCurrent(nullptr);
  }
  ~Quiet() { engine::Log::SetStderrEnabled(true); }
};

void BM_LoadRaceScene(benchmark::State& state, const std::string& sceneName) {
  Quiet quiet;
  content::GameContent& content = content::GameContent::Instance();
  engine::SceneManager::ClearRegistry();
  content::RegisterRaceScenes();
  for (auto _ : state) {
    state.PauseTiming();
    content.ForgetBuiltTracks();
    engine::SceneManager::Shutdown();
    content::RegisterRaceScenes();
    content.playerTemplates();  // the templates outlive scenes; not part of a load
    state.ResumeTiming();
    engine::SceneManager::LoadSceneNow(sceneName);
    engine::NavMesh* nav = engine::NavMesh::Active();
    benchmark::DoNotOptimize(nav && nav->hasSurface());
  }
  if (engine::NavMesh* nav = engine::NavMesh::Active()) {
    state.counters["nav_ms"] = nav->lastBuild().milliseconds;
    state.counters["nav_polygons"] = nav->lastBuild().polygons;
  }
  engine::FrameLoop::Reset();
}

void BM_BuildTrackData(benchmark::State& state, size_t index) {
  Quiet quiet;
  const content::TrackLayout& layout =
      content::GameContent::Instance().catalogue().tracks[index].layout;
  for (auto _ : state) {
    content::BuiltTrack built = content::BuildTrack(layout);
    benchmark::DoNotOptimize(built.meshes.sections.size());
  }
  state.counters["length_m"] = layout.length();
}

// One benchmark per shipped scene, registered from the catalogue.
const bool kRegistered = [] {
  Quiet quiet;
  const content::ContentCatalogue& c = content::GameContent::Instance().catalogue();
  for (size_t i = 0; i < c.tracks.size(); ++i)
    benchmark::RegisterBenchmark(("BM_BuildTrackData/" + c.tracks[i].entry.sceneName).c_str(),
                                 BM_BuildTrackData, i)
        ->Unit(benchmark::kMillisecond);
  for (const content::RaceScenePlan& plan : content::RaceScenePlans())
    benchmark::RegisterBenchmark(("BM_LoadRaceScene/" + plan.sceneName).c_str(), BM_LoadRaceScene,
                                 plan.sceneName)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  return true;
}();

}  // namespace
