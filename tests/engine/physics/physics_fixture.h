#pragma once
// A running scene for physics tests: a fresh scene each test, the default
// layer matrix and gravity, and helpers for ground, boxes and steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "tests/support/engine_test.h"

namespace test {

// A flat square of `size` metres at height `y` in cells of `cell` metres,
// facing up (track-sized triangles: Bullet's box-against-triangle contacts
// lose precision on huge ones).
inline std::shared_ptr<engine::Mesh> FlatMesh(float size, float y = 0.0f, float cell = 10.0f) {
  auto mesh = std::make_shared<engine::Mesh>();
  const int n = std::max(1, static_cast<int>(size / cell));
  const float h = size * 0.5f, step = size / static_cast<float>(n);
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j)
      mesh->vertices.push_back(
          {-h + step * static_cast<float>(i), y, -h + step * static_cast<float>(j)});
  const uint32_t row = static_cast<uint32_t>(n + 1);
  for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i)
    for (uint32_t j = 0; j < static_cast<uint32_t>(n); ++j) {
      const uint32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
      mesh->indices.insert(mesh->indices.end(), {a, b, d, a, d, c});
    }
  mesh->RecalculateBounds();
  return mesh;
}

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    engine::Physics::gravity = {0.0f, -9.81f, 0.0f};
    engine::SceneManager::RegisterScene("PhysicsTest", [](engine::Scene&) {});
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("PhysicsTest"));
  }

  engine::Scene& scene() { return *engine::SceneManager::GetActiveScene(); }
  engine::PhysicsWorld& world() { return engine::PhysicsWorld::Of(scene()); }

  // Frames of one fixed step each.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine::FrameLoop::Frame(engine::Time::fixedDeltaTime);
  }

  // Static ground mesh on the "Ground" layer.
  engine::GameObject* Ground(float size = 1000.0f, float y = 0.0f) {
    engine::GameObject* go = engine::GameObject::Create("Ground");
    go->SetLayer(engine::Layers::Ground);
    go->AddComponent<engine::MeshCollider>()->mesh = FlatMesh(size, y);
    return go;
  }

  // A dynamic box, or a static one with mass 0.
  engine::GameObject* Box(const engine::Vector3& position, const engine::Vector3& size, float mass,
                          const char* name = "Box") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<engine::BoxCollider>()->size = size;
    if (mass > 0.0f) go->AddComponent<engine::Rigidbody>()->mass = mass;
    return go;
  }
};

}  // namespace test
