// One physics step with 1, 8 and 32 car rigs (body + 4 wheels) driving
// round a 3 km triangle-mesh track. "per_car" is the time of one step
// divided by the number of cars (target: at most 5 us on one core). The
// "Formula" rigs carry seven boxes like the race's cars (chassis, nose,
// tail, wings and axle guards, the lowest 18 cm above the road).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/physics/loop_track.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "tests/engine/physics/car_rig.h"

namespace {

using engine::Vector3;

// Steers each rig at a point down the centre line and holds ~25 m/s.
struct Driver {
  test::CarRig rig;
  size_t row = 0;
};

// The six boxes a race car has besides its chassis, in the root's frame
// (the root rides 0.5 m above the road).
void AddFormulaParts(const test::CarRig& rig) {
  const struct {
    const char* name;
    Vector3 at, size;
  } parts[] = {
      {"Nose", {0.0f, 0.05f, 2.6f}, {0.6f, 0.3f, 1.0f}},
      {"Tail", {0.0f, 0.2f, -2.4f}, {0.8f, 0.4f, 0.6f}},
      {"FrontWing", {0.0f, -0.28f, 2.9f}, {1.9f, 0.08f, 0.5f}},
      {"RearWing", {0.0f, 0.6f, -2.5f}, {1.2f, 0.08f, 0.5f}},
      {"FrontAxle", {0.0f, -0.1f, 1.3f}, {1.6f, 0.15f, 0.3f}},
      {"RearAxle", {0.0f, -0.1f, -1.3f}, {1.6f, 0.15f, 0.3f}},
  };
  for (const auto& p : parts) {
    engine::GameObject* go = engine::GameObject::Create(p.name);
    go->transform()->SetParent(rig.root->transform(), false);
    go->transform()->SetLocalPosition(p.at);
    go->AddComponent<engine::BoxCollider>()->size = p.size;
  }
}

class Race {
 public:
  Race(int cars, float sectionSize, int props = 0, bool formula = false) {
    engine::FrameLoop::Reset();
    engine::SceneManager::RegisterScene("PhysicsBench", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("PhysicsBench");
    track_ = physicsbench::MakeLoopTrack();
    engine::GameObject* road = engine::GameObject::Create("Road");
    road->SetLayer(engine::Layers::Ground);
    auto* collider = road->AddComponent<engine::MeshCollider>();
    collider->mesh = track_.mesh;
    collider->sectionSize = sectionSize;
    const size_t rows = track_.centre.size();
    // Race furniture: a trigger gate across the road every 30 m and a
    // barrier block on each side every 15 m.
    for (int i = 0; i < props; ++i) {
      const size_t row = rows * static_cast<size_t>(i) / static_cast<size_t>(props);
      const Vector3 c = track_.centre[row];
      const Vector3 h = track_.heading[row];
      const Vector3 side = glm::normalize(Vector3(h.z, 0.0f, -h.x));
      const engine::Quaternion q = engine::Quat::LookRotation(h);
      auto place = [&](const Vector3& p, const Vector3& size, bool trigger, const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPositionAndRotation(p, q);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
      };
      if (i % 3 == 0) place(c + Vector3(0.0f, 2.0f, 0.0f), {12.0f, 4.0f, 1.0f}, true, "Checkpoint");
      place(c + side * 7.0f + Vector3(0.0f, 0.5f, 0.0f), {1.0f, 1.0f, 15.0f}, false, "Barrier");
      place(c - side * 7.0f + Vector3(0.0f, 0.5f, 0.0f), {1.0f, 1.0f, 15.0f}, false, "Barrier");
    }
    for (int i = 0; i < cars; ++i) {
      const size_t row = rows * static_cast<size_t>(i) / static_cast<size_t>(cars);
      Driver d{test::BuildCarRig(track_.centre[row] +
                                 Vector3(0.0f, test::CarRig::kRestHeight + 0.05f, 0.0f))};
      d.rig.root->transform()->SetRotation(engine::Quat::LookRotation(track_.heading[row]));
      if (formula) AddFormulaParts(d.rig);
      d.row = row;
      drivers_.push_back(d);
    }
    world_ = &engine::PhysicsWorld::Of(*engine::SceneManager::GetActiveScene());
    for (int i = 0; i < 100; ++i) Step();
  }
  ~Race() { engine::FrameLoop::Reset(); }

  void Step() {
    for (Driver& d : drivers_) Drive(d);
    world_->FixedStep(0.02f);
  }
  engine::PhysicsWorld& world() { return *world_; }
  // Six sensor rays per car as an opponent driver casts them: ahead, to the
  // sides and down the road, 30 m long.
  int CastDriverRays(uint32_t mask) {
    int hits = 0;
    for (const Driver& d : drivers_) {
      const engine::Transform* t = d.rig.root->transform();
      const Vector3 origin = t->position() + t->up() * 0.5f;
      const Vector3 dirs[6] = {t->forward(),
                               t->forward() * 0.9f + t->right() * 0.4f,
                               t->forward() * 0.9f - t->right() * 0.4f,
                               t->right(),
                               -t->right(),
                               t->forward() * 0.95f - t->up() * 0.3f};
      for (const Vector3& dir : dirs) {
        engine::RaycastHit hit;
        hits += world_->Raycast(origin, dir, hit, 30.0f, mask,
                                engine::QueryTriggerInteraction::Ignore, d.rig.body);
      }
    }
    return hits;
  }
  int onTrack() const {
    int n = 0;
    for (const Driver& d : drivers_)
      n += glm::distance(d.rig.root->transform()->position(), track_.centre[d.row]) < 12.0f;
    return n;
  }

 private:
  void Drive(Driver& d) {
    const Vector3 p = d.rig.root->transform()->position();
    const size_t rows = track_.centre.size();
    // Move the row marker forward while the next row is closer.
    for (int k = 0; k < 8; ++k) {
      const size_t next = (d.row + 1) % rows;
      if (glm::distance(p, track_.centre[next]) > glm::distance(p, track_.centre[d.row])) break;
      d.row = next;
    }
    const Vector3 target = track_.centre[(d.row + 6) % rows];
    const Vector3 local = d.rig.root->transform()->InverseTransformPoint(target);
    const float steer = std::clamp(std::atan2(local.x, local.z) * 57.29578f, -30.0f, 30.0f);
    d.rig.SetSteer(steer);
    const float v = d.rig.forwardSpeed();
    const float torque = std::clamp((25.0f - v) * 300.0f, -300.0f, 900.0f);
    d.rig.SetMotor(0.0f, torque > 0.0f ? torque : 0.0f);
    d.rig.SetBrake(torque < 0.0f ? -torque : 0.0f);
  }

  physicsbench::LoopTrack track_;
  std::vector<Driver> drivers_;
  engine::PhysicsWorld* world_ = nullptr;
};

void Run(benchmark::State& state, float sectionSize, int props = 0, bool formula = false) {
  engine::Log::SetStderrEnabled(false);
  const int cars = static_cast<int>(state.range(0));
  Race race(cars, sectionSize, props, formula);
  for (auto _ : state) race.Step();
  state.counters["per_car"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * cars,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["cars_on_track"] = race.onTrack();
  state.counters["objects"] = race.world().collisionObjectCount();
}

void Rays(benchmark::State& state, float sectionSize, int props = 0,
          uint32_t mask = engine::Layers::AllLayers) {
  engine::Log::SetStderrEnabled(false);
  const int cars = static_cast<int>(state.range(0));
  Race race(cars, sectionSize, props, true);
  int hits = 0;
  for (auto _ : state) hits += race.CastDriverRays(mask);
  benchmark::DoNotOptimize(hits);
  state.counters["per_car"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * cars,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Six driver rays per car through Physics::Raycast, passing through the
// caster's own car.
void BM_DriverRays(benchmark::State& state) { Rays(state, 256.0f); }
void BM_DriverRaysWholeMesh(benchmark::State& state) { Rays(state, 0.0f); }
void BM_DriverRaysSmallSections(benchmark::State& state) { Rays(state, 64.0f); }
// As the race's drivers cast them: the "Ground" layer left out, among
// barrier blocks (Default) and trigger gates.
void BM_DriverRaysNoGround(benchmark::State& state) {
  Rays(state, 256.0f, 200, ~engine::Layers::Mask(engine::Layers::Ground));
}
BENCHMARK(BM_DriverRays)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriverRaysNoGround)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriverRaysWholeMesh)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriverRaysSmallSections)->Arg(32)->Unit(benchmark::kMicrosecond);

// The road split into 256 m sections (the default).
void BM_PhysicsStep(benchmark::State& state) { Run(state, 256.0f); }
// The same road as one mesh, and in 64 m sections, for comparison.
void BM_PhysicsStepWholeMesh(benchmark::State& state) { Run(state, 0.0f); }
void BM_PhysicsStepSmallSections(benchmark::State& state) { Run(state, 64.0f); }

// With race furniture: 67 checkpoint triggers and 400 barrier blocks.
void BM_PhysicsStepFurnished(benchmark::State& state) { Run(state, 256.0f, 200); }

// Seven-box bodies, on the bare road and with the furniture.
void BM_PhysicsStepFormula(benchmark::State& state) { Run(state, 256.0f, 0, true); }
void BM_PhysicsStepFormulaFurnished(benchmark::State& state) { Run(state, 256.0f, 200, true); }

BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepFormula)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepFormulaFurnished)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepFurnished)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepWholeMesh)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepSmallSections)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
