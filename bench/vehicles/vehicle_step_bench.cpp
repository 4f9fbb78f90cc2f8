// Physics steps of race vehicles on a 3 km triangle ribbon: each vehicle's
// controller step and four wheel steps, then the world step with its wheel
// casts. Cars drive at full gas with a slight weave; one that nears the end
// of the ribbon starts again near its beginning (untimed). Reports µs per car
// per step ("us_per_car_step"); the target is at most 6 µs for one car in
// BM_VehiclePhysicsStep/1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "test_tracks.h"
#include "vehicles/car/car_builder.h"
#include "vehicles/car/vexa_car_controller.h"
#include "vehicles/car/vexa_settings.h"

namespace {

constexpr float kRibbonLength = 3000.0f;

float LaneX(int i, int cars) {
  return cars > 1 ? -21.0f + 42.0f * static_cast<float>(i) / static_cast<float>(cars - 1) : 0.0f;
}

std::vector<Vexa_CarControllerV3*> SetUpRace(int cars) {
  setenv("RACER_AUDIO", "null", 0);
  engine::FrameLoop::Reset();
  engine::SceneManager::ClearRegistry();
  engine::SceneManager::RegisterScene("VehicleBench", [](engine::Scene&) {});
  engine::SceneManager::LoadSceneNow("VehicleBench");
  Vexa_Settings settings;
  settings.controllerType = ControllerType::Custom;
  Vexa_Settings::SetInstance(settings);
  engine::Scene& scene = *engine::SceneManager::GetActiveScene();
  vehicle_test::StraightRibbon(scene, kRibbonLength, 60.0f, "Asphalt");
  std::vector<Vexa_CarControllerV3*> out;
  for (int i = 0; i < cars; ++i) {
    VexaCarBlueprint bp = TestCarBlueprint();
    engine::GameObject* root = BuildVexaCar(scene, bp, {LaneX(i, cars), 0.0f, 5.0f});
    out.push_back(root->GetComponent<Vexa_CarControllerV3>());
  }
  for (int i = 0; i < 50; ++i) engine::FrameLoop::Frame(0.02f);  // settle and start
  return out;
}

void Drive(const std::vector<Vexa_CarControllerV3*>& cars) {
  const float t = static_cast<float>(engine::Time::time);
  for (size_t i = 0; i < cars.size(); ++i) {
    cars[i]->input.gasInput = 1.0f;
    cars[i]->input.brakeInput = 0.0f;
    cars[i]->input.steerInput = 0.05f * std::sin(0.7f * t + static_cast<float>(i));
  }
}

// A car near the end of the ribbon (or off its side) starts again near the
// beginning of its lane at its forward speed.
void KeepOnRibbon(const std::vector<Vexa_CarControllerV3*>& cars, int& restarts) {
  for (size_t i = 0; i < cars.size(); ++i) {
    engine::Rigidbody* body = cars[i]->rigid.Get();
    const engine::Vector3 p = body->position();
    if (p.z < kRibbonLength - 200.0f && std::fabs(p.x) < 25.0f && p.y > -1.0f) continue;
    const float forward = std::clamp(body->velocity().z, 0.0f, 70.0f);
    cars[i]->Teleport({LaneX(static_cast<int>(i), static_cast<int>(cars.size())), 0.0f, 20.0f},
                      engine::Quat::identity);
    body->SetVelocity({0.0f, 0.0f, forward});
    ++restarts;
  }
}

// Frames of `stepsPerFrame` physics steps: with 5, the per-frame work
// (Update, sounds, particles, the mixer) is spread over five steps and the
// figure is close to the physics step alone; with 1 it is a whole 0.02 s
// headless frame.
void Run(benchmark::State& state, int cars, int stepsPerFrame) {
  const std::vector<Vexa_CarControllerV3*> all = SetUpRace(cars);
  const float frame = 0.02f * static_cast<float>(stepsPerFrame);
  int sinceCheck = 0, restarts = 0;
  for (auto _ : state) {
    Drive(all);
    engine::FrameLoop::Frame(frame);
    if (++sinceCheck * stepsPerFrame >= 200) {
      state.PauseTiming();
      KeepOnRibbon(all, restarts);
      sinceCheck = 0;
      state.ResumeTiming();
    }
  }
  // Seconds per (car-steps / 1e6): microseconds per car per step.
  state.counters["us_per_car_step"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * cars * stepsPerFrame / 1e6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  double top = 0.0;
  for (const Vexa_CarControllerV3* car : all) top = std::max(top, static_cast<double>(car->speed));
  state.counters["top_kmh"] = top;
  state.counters["restarts"] = restarts;
  engine::FrameLoop::Reset();
  engine::SceneManager::ClearRegistry();
}

void BM_VehiclePhysicsStep(benchmark::State& state) {
  Run(state, static_cast<int>(state.range(0)), 5);
}
BENCHMARK(BM_VehiclePhysicsStep)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_VehicleHeadlessFrame(benchmark::State& state) {
  Run(state, static_cast<int>(state.range(0)), 1);
}
BENCHMARK(BM_VehicleHeadlessFrame)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
