// Physics steps of the race kit's car and motorbike on a 3 km triangle
// ribbon: each controller's step, its wheels, and the world step with the
// wheel casts. Vehicles drive at full throttle with a slight weave; one near
// the end of the ribbon starts again near its beginning (untimed). Reports
// µs per vehicle per step ("us_per_vehicle_step"); the target is at most
// 3 µs for one vehicle of each kind (BM_KitCarPhysicsStep/1,
// BM_KitMotorbikePhysicsStep/1). The HeadlessFrame variants run one step
// per frame, so the per-frame work (gauges, wheels' effects) counts too.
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
#include "vehicles/kit/kit_builder.h"
#include "vehicles/kit/kit_vehicle.h"

namespace {

constexpr float kRibbonLength = 3000.0f;

float LaneX(int i, int n) {
  return n > 1 ? -21.0f + 42.0f * static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
}

std::vector<KitVehicle*> SetUp(KitKind kind, int count) {
  setenv("RACER_AUDIO", "null", 0);
  engine::FrameLoop::Reset();
  engine::SceneManager::ClearRegistry();
  engine::SceneManager::RegisterScene("KitBench", [](engine::Scene&) {});
  engine::SceneManager::LoadSceneNow("KitBench");
  engine::Scene& scene = *engine::SceneManager::GetActiveScene();
  vehicle_test::StraightRibbon(scene, kRibbonLength, 60.0f, "Asphalt");
  std::vector<KitVehicle*> out;
  for (int i = 0; i < count; ++i) {
    const KitBlueprint bp = kind == KitKind::Car ? KitCarBlueprint() : KitMotorbikeBlueprint();
    engine::GameObject* root = BuildKitVehicle(scene, bp, {LaneX(i, count), 0.0f, 5.0f});
    out.push_back(root->GetComponent<KitVehicle>());
  }
  for (int i = 0; i < 50; ++i) engine::FrameLoop::Frame(0.02f);  // settle
  return out;
}

void Drive(const std::vector<KitVehicle*>& all) {
  const float t = static_cast<float>(engine::Time::time);
  for (size_t i = 0; i < all.size(); ++i) {
    all[i]->input.gasInput = 1.0f;
    all[i]->input.steerInput = 0.05f * std::sin(0.7f * t + static_cast<float>(i));
  }
}

void KeepOnRibbon(const std::vector<KitVehicle*>& all, int& restarts) {
  for (size_t i = 0; i < all.size(); ++i) {
    engine::Rigidbody* body = all[i]->rigid.Get();
    const engine::Vector3 p = body->position();
    if (p.z < kRibbonLength - 200.0f && std::fabs(p.x) < 25.0f && p.y > -1.0f) continue;
    const float forward = std::clamp(body->velocity().z, 0.0f, 60.0f);
    all[i]->Teleport({LaneX(static_cast<int>(i), static_cast<int>(all.size())), 0.0f, 20.0f},
                     engine::Quat::identity);
    body->SetVelocity({0.0f, 0.0f, forward});
    ++restarts;
  }
}

void Run(benchmark::State& state, KitKind kind, int stepsPerFrame) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<KitVehicle*> all = SetUp(kind, count);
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
  state.counters["us_per_vehicle_step"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count * stepsPerFrame / 1e6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  double top = 0.0;
  for (const KitVehicle* v : all) top = std::max(top, static_cast<double>(v->currentSpeed));
  state.counters["top_speed"] = top;
  state.counters["restarts"] = restarts;
  engine::FrameLoop::Reset();
  engine::SceneManager::ClearRegistry();
}

void BM_KitCarPhysicsStep(benchmark::State& s) { Run(s, KitKind::Car, 5); }
void BM_KitMotorbikePhysicsStep(benchmark::State& s) { Run(s, KitKind::Motorbike, 5); }
void BM_KitCarHeadlessFrame(benchmark::State& s) { Run(s, KitKind::Car, 1); }
void BM_KitMotorbikeHeadlessFrame(benchmark::State& s) { Run(s, KitKind::Motorbike, 1); }
BENCHMARK(BM_KitCarPhysicsStep)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KitMotorbikePhysicsStep)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KitCarHeadlessFrame)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KitMotorbikeHeadlessFrame)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
