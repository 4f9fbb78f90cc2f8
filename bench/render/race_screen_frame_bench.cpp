// A whole windowed frame of a real race with the full race screen: the first
// shipped track, eight cars, the HUD (place, times, standings, gauges, map,
// name tags, arrow) at 1280 × 720 with the software renderer: logic,
// drawing and the buffer swap; once with the default graphics level (with
// and without the race screen), once per level, and once per environment
// at the default level (night: every car's headlights and the lamp posts
// lit). Run under
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/bench_render
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/render/graphics_quality.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "race_screen_setup.h"

namespace {

double At(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1,
                    static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

// The race frame with its screen at one graphics quality level (Arg: the
// level, 0 lowest; -1 the platform's default); prints the frame rate of the
// median frame per level.
void RaceFrame(benchmark::State& state, bool hud, int quality, int environment = 1);

// At the level the game starts with on this machine (the platform's).
void BM_RaceWithRaceScreenFrame(benchmark::State& state) {
  RaceFrame(state, state.range(0) != 0, -1);
}

void BM_RaceFrameAtQualityLevel(benchmark::State& state) {
  RaceFrame(state, true, static_cast<int>(state.range(0)));
}

// Arg: the environment, 1 Day, 2 Night, 3 Evening, 4 Mountains.
void BM_RaceFrameInEnvironment(benchmark::State& state) {
  RaceFrame(state, true, -1, static_cast<int>(state.range(0)));
}

void RaceFrame(benchmark::State& state, bool hud, int quality, int environment) {
  if (!engine::DisplayAvailable()) {
    state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
    return;
  }
  engine::WindowOptions w;
  w.width = 1280;
  w.height = 720;
  w.vsync = false;
  w.resizable = false;
  w.msaaSamples = 0;
  std::string error;
  auto window = engine::GameWindow::Open(w, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (!StartEightCarRace(1.0f / 30.0f, environment)) {
    state.SkipWithError("the race did not start");
    return;
  }
  if (quality >= 0) engine::GraphicsQuality::SetQualityLevel(quality);
  const int level = engine::GraphicsQuality::GetQualityLevel();
  // hud off: the race screen switched off, for the difference it makes.
  if (!hud)
    for (const char* name : {"Race UI", "WaypointArrow"})
      if (engine::GameObject* go = engine::GameObject::Find(name)) go->SetActive(false);
  if (!hud)
    for (engine::GameObject* tag : engine::GameObject::FindGameObjectsWithTag("Untagged"))
      if (tag->name().rfind("Racer Name", 0) == 0) tag->SetActive(false);
  engine::Renderer& renderer = window->renderer();
  renderer.Finish();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    engine::FrameLoop::Frame(1.0f / 60.0f);
    renderer.Finish();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ms.push_back(s * 1000.0);
    state.SetIterationTime(s);
  }
  const engine::RenderStats& st = renderer.lastFrameStats();
  const double median = At(ms, 0.5);
  state.counters["p50_ms"] = median;
  state.counters["p99_ms"] = At(ms, 0.99);
  state.counters["fps"] = median > 0.0 ? 1000.0 / median : 0.0;
  state.counters["draw_calls"] = st.drawCalls;
  state.counters["picture_w"] = st.pictureWidth;
  state.counters["msaa"] = st.multisamples;
  state.counters["shadow_casters"] = st.shadowCasters;
  state.counters["contact_shadows"] = st.contactShadows;
  state.counters["lights"] = st.frameLights;
  static const char* const kEnvironments[] = {"", "Day", "Night", "Evening", "Mountains"};
  state.SetLabel(engine::GraphicsQuality::levels()[static_cast<size_t>(level)].name + " " +
                 kEnvironments[std::clamp(environment, 1, 4)]);
  engine::GraphicsQuality::Reset();
  window.reset();
  engine::FrameLoop::Reset();
  engine::SceneManager::ClearRegistry();
}

}  // namespace

BENCHMARK(BM_RaceWithRaceScreenFrame)
    ->ArgName("hud")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_RaceFrameAtQualityLevel)
    ->ArgName("level")
    ->DenseRange(0, 3)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_RaceFrameInEnvironment)
    ->ArgName("env")
    ->DenseRange(1, 4)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
