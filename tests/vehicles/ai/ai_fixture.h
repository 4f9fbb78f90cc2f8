#pragma once
// Small worlds for the opponent driver: a flat ground (a static box, or a
// floor mesh that also feeds the navigation mesh), cars built in code, a
// route of nodes, walls and brake zones. A fresh engine per test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physic_material.h"
#include "engine/scene/layers.h"
#include "engine/scene/mesh.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "race/core/waypoint_circuit.h"
#include "tests/support/engine_test.h"
#include "vehicles/ai/vexa_ai_brake_zone.h"
#include "vehicles/ai/vexa_ai_car_controller.h"
#include "vehicles/car/car_builder.h"
#include "vehicles/car/vexa_car_controller.h"

namespace aitest {

using engine::Vector3;

inline engine::GameObject* AddBox(engine::Scene& scene, const std::string& name, Vector3 center,
                                  Vector3 size, int layer = engine::Layers::Default) {
  engine::GameObject* go = scene.CreateGameObject(name);
  go->SetLayer(layer);
  go->transform()->SetPosition(center);
  go->AddComponent<engine::BoxCollider>()->size = size;
  return go;
}

// Squares of `step` m over |x|, |z| <= half at y = 0, leaving out those
// whose centre lies inside `gapMin`..`gapMax` (x, z).
inline std::shared_ptr<engine::Mesh> GridMesh(float half, float step, Vector3 gapMin = {},
                                              Vector3 gapMax = {}) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "floor";
  for (float x = -half; x < half; x += step) {
    for (float z = -half; z < half; z += step) {
      const float cx = x + step / 2, cz = z + step / 2;
      if (cx > gapMin.x && cx < gapMax.x && cz > gapMin.z && cz < gapMax.z) continue;
      const auto base = static_cast<uint32_t>(mesh->vertices.size());
      mesh->vertices.insert(
          mesh->vertices.end(),
          {{x, 0, z}, {x + step, 0, z}, {x, 0, z + step}, {x + step, 0, z + step}});
      // Clockwise seen from above: the face looks up.
      mesh->indices.insert(mesh->indices.end(),
                           {base, base + 2, base + 1, base + 1, base + 2, base + 3});
    }
  }
  mesh->RecalculateBounds();
  return mesh;
}

inline engine::GameObject* AddGroundMesh(engine::Scene& scene, std::shared_ptr<engine::Mesh> mesh) {
  engine::GameObject* go = scene.CreateGameObject("Ground");
  go->SetLayer(engine::Layers::Ground);
  go->AddComponent<engine::MeshFilter>()->mesh = mesh;
  auto* collider = go->AddComponent<engine::MeshCollider>();
  collider->mesh = mesh;
  collider->material = engine::PhysicMaterial::Get("Asphalt");
  return go;
}

// A flat asphalt ground at y = 0, without a navigation mesh: drivers take
// the straight line to their destination.
inline engine::GameObject* AddGround(engine::Scene& scene, float half = 1000.0f) {
  return AddGroundMesh(scene, GridMesh(half, 20.0f));
}

// A flat floor that also feeds the navigation mesh, with a gap (no floor)
// over `gapMin`..`gapMax` (x, z).
inline engine::GameObject* AddFloorMesh(engine::Scene& scene, float half, Vector3 gapMin = {},
                                        Vector3 gapMax = {}) {
  engine::GameObject* go = AddGroundMesh(scene, GridMesh(half, 2.0f, gapMin, gapMax));
  go->AddComponent<engine::NavMeshSource>();
  return go;
}

// A route container with one child node per point, in order.
inline WaypointCircuit* AddRoute(engine::Scene& scene, const std::vector<Vector3>& points) {
  engine::GameObject* path = scene.CreateGameObject("Path");
  auto* circuit = path->AddComponent<WaypointCircuit>();
  int i = 0;
  for (const Vector3& p : points) {
    engine::GameObject* node = scene.CreateGameObject("Node " + std::to_string(i++));
    node->transform()->SetParent(path->transform(), false);
    node->transform()->SetPosition(p);
  }
  return circuit;
}

inline Vexa_AIBrakeZone* AddBrakeZone(engine::Scene& scene, Vector3 center, Vector3 size,
                                      float targetSpeed) {
  engine::GameObject* go = AddBox(scene, "Brake Zone", center, size);
  go->GetComponent<engine::BoxCollider>()->isTrigger = true;
  auto* zone = go->AddComponent<Vexa_AIBrakeZone>();
  zone->targetSpeed = targetSpeed;
  return zone;
}

// A car at `position` facing `yawDegrees` (0 = +z).
inline Vexa_CarControllerV3* AddCar(engine::Scene& scene, Vector3 position, float yawDegrees = 0.0f,
                                    const std::string& tag = "Untagged",
                                    const std::string& name = "Car") {
  VexaCarBlueprint blueprint;
  blueprint.name = name;
  blueprint.tag = tag;
  engine::GameObject* car =
      BuildVexaCar(scene, blueprint, position, engine::Quat::Euler(0.0f, yawDegrees, 0.0f));
  return car->GetComponent<Vexa_CarControllerV3>();
}

inline Vexa_AICarController* AddDriver(Vexa_CarControllerV3* car) {
  return car->gameObject()->AddComponent<Vexa_AICarController>();
}

class AiDriverTest : public EngineTest {
 protected:
  void SetUp() override {
    setenv("RACER_AUDIO", "null", 0);
    engine::Random::InitState(1);
  }
  // Builds the scene "AiTest" with `build` and starts it.
  void Load(std::function<void(engine::Scene&)> build) {
    engine::SceneManager::RegisterScene("AiTest", std::move(build));
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("AiTest"));
  }
  engine::Scene& scene() { return *engine::SceneManager::GetActiveScene(); }
  // Frames of one physics step each.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(0.02f);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }
  // Runs frames until `done` holds or `seconds` pass; true when it held.
  bool RunUntil(float seconds, const std::function<bool()>& done) {
    const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      engine::FrameLoop::Frame(0.02f);
      if (done()) return true;
    }
    return false;
  }
};

}  // namespace aitest
