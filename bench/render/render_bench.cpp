// Frame time of a race-sized scene (a 3 km track in sections, trees, eight
// cars with smoke and skid marks, 3D text and the HUD) drawn at 1280 × 720,
// as the game would in its window: logic, drawing and the buffer swap.
// Reports frame-time percentiles; the target is a median under 16.7 ms with
// the software renderer. Needs a display: run under
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/bench_render
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "demo_scene.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"

using namespace engine;

namespace {

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t i =
      std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

void BM_RaceSceneFrame(benchmark::State& state) {
  if (!DisplayAvailable()) {
    state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
    return;
  }
  FrameLoop::Reset();
  SceneManager::ClearRegistry();
  DemoSceneOptions scene;
  RegisterDemoScene(scene);
  SceneManager::LoadSceneNow("RenderDemo");
  WindowOptions w;
  w.width = 1280;
  w.height = 720;
  w.vsync = false;
  w.resizable = false;
  w.msaaSamples = static_cast<int>(state.range(0));
  std::string error;
  auto window = GameWindow::Open(w, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  Renderer& renderer = window->renderer();
  for (int i = 0; i < 30; ++i) FrameLoop::Frame(1.0f / 60.0f);  // warm-up: uploads, glyphs
  renderer.Finish();

  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    FrameLoop::Frame(1.0f / 60.0f);
    renderer.Finish();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ms.push_back(s * 1000.0);
    state.SetIterationTime(s);
  }
  const RenderStats& st = renderer.lastFrameStats();
  state.counters["p50_ms"] = Percentile(ms, 0.50);
  state.counters["p90_ms"] = Percentile(ms, 0.90);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  state.counters["max_ms"] = Percentile(ms, 1.0);
  state.counters["draw_calls"] = st.drawCalls;
  state.counters["meshes"] = st.meshesDrawn;
  state.counters["culled"] = st.meshesCulled;
  state.counters["triangles"] = static_cast<double>(st.triangles);
  state.counters["particles"] = st.particles;
  state.SetLabel(renderer.deviceDescription());
  window.reset();
  FrameLoop::Reset();
  SceneManager::ClearRegistry();
}

}  // namespace

BENCHMARK(BM_RaceSceneFrame)
    ->ArgName("msaa")
    ->Arg(0)
    ->Arg(4)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
