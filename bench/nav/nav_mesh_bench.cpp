// Navigation mesh figures: the build of a whole circuit at scene load
// (budget: well inside the race scene's 300 ms), path queries, and the
// per-frame cost of a navigator placed on a car's front axle.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/scene.h"
#include "ribbon_track.h"

namespace {

using engine::NavMesh;
using engine::NavMeshBuildSettings;
using engine::NavMeshPartition;
using engine::Scene;

struct QuietLog {
  QuietLog() { engine::Log::SetStderrEnabled(false); }
  ~QuietLog() { engine::Log::SetStderrEnabled(true); }
};

// Args: track length (m), cell size (cm), partition, build threads (0: auto).
void BM_BuildCircuit(benchmark::State& state) {
  QuietLog quiet;
  Scene scene("Circuit");
  navbench::AddRibbonTrack(scene, static_cast<float>(state.range(0)), 14.0f, 24);
  NavMesh& nav = NavMesh::Of(scene);
  nav.settings.cellSize = static_cast<float>(state.range(1)) / 100.0f;
  nav.settings.partition = static_cast<NavMeshPartition>(state.range(2));
  nav.settings.buildThreads = static_cast<int>(state.range(3));
  for (auto _ : state) {
    const engine::NavMeshBuildReport& report = nav.Build();
    benchmark::DoNotOptimize(report.polygons);
  }
  const engine::NavMeshBuildReport& r = nav.lastBuild();
  state.counters["polygons"] = r.polygons;
  state.counters["tiles"] = r.tiles;
  state.counters["components"] = r.components;
  state.counters["triangles"] = r.triangles;
}
constexpr int kWatershed = static_cast<int>(NavMeshPartition::Watershed);
constexpr int kMonotone = static_cast<int>(NavMeshPartition::Monotone);
constexpr int kLayers = static_cast<int>(NavMeshPartition::Layers);
BENCHMARK(BM_BuildCircuit)
    ->ArgNames({"length_m", "cell_cm", "partition", "threads"})
    ->Args({3000, 40, kWatershed, 0})  // the game's settings
    ->Args({3000, 40, kWatershed, 1})
    ->Args({3000, 40, kMonotone, 0})
    ->Args({3000, 40, kLayers, 0})
    ->Args({3000, 30, kWatershed, 0})
    ->Args({3000, 50, kWatershed, 0})
    ->Args({600, 40, kWatershed, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A path half way round a 3 km circuit.
void BM_PathHalfWayRound(benchmark::State& state) {
  QuietLog quiet;
  Scene scene("Circuit");
  const std::vector<engine::Vector3> centre = navbench::AddRibbonTrack(scene, 3000.0f, 14.0f, 24);
  NavMesh& nav = NavMesh::Of(scene);
  nav.Build();
  engine::NavMeshPath path;
  for (auto _ : state) {
    nav.CalculatePath(centre.front(), centre[centre.size() / 2], path);
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_PathHalfWayRound)->Unit(benchmark::kMicrosecond);

// One frame of an opponent's navigator: moved 0.5 m along the track (a car
// at 90 km/h over a 0.02 s step), destination set to a waypoint ~40 m ahead,
// desired velocity read.
void BM_NavigatorFrame(benchmark::State& state) {
  QuietLog quiet;
  Scene scene("Circuit");
  const std::vector<engine::Vector3> centre = navbench::AddRibbonTrack(scene, 3000.0f, 14.0f, 24);
  NavMesh::Of(scene).Build();
  engine::GameObject* go = scene.CreateGameObject("Navigator");
  auto* agent = go->AddComponent<engine::NavMeshAgent>();
  agent->updatePosition = false;
  agent->updateRotation = false;
  const size_t n = centre.size();
  size_t i = 0;
  float along = 0.0f;
  for (auto _ : state) {
    along += 0.25f;  // segments are ~2 m; 0.5 m per frame
    if (along >= 1.0f) {
      along -= 1.0f;
      i = (i + 1) % n;
    }
    const engine::Vector3 p =
        glm::mix(centre[i], centre[(i + 1) % n], along) + engine::Vector3(0.0f, 0.5f, 0.0f);
    go->transform()->SetPosition(p);
    agent->SetDestination(centre[(i / 20 * 20 + 20) % n]);
    benchmark::DoNotOptimize(agent->desiredVelocity());
  }
  state.counters["on_mesh"] = agent->isOnNavMesh() ? 1 : 0;
}
BENCHMARK(BM_NavigatorFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
