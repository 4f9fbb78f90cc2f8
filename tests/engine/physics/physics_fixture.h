#pragma once
// A running scene for physics tests: a fresh scene each test, the default
// layer matrix and gravity, and helpers for ground, boxes and steps.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"

namespace test {

// A flat square of `size` metres at height `y`, two triangles facing up.
inline std::shared_ptr<engine::Mesh> FlatMesh(float size, float y = 0.0f) {
  auto mesh = std::make_shared<engine::Mesh>();
  const float h = size * 0.5f;
  mesh->vertices = {{-h, y, -h}, {-h, y, h}, {h, y, h}, {h, y, -h}};
  mesh->indices = {0, 1, 2, 0, 2, 3};
  mesh->RecalculateBounds();
  return mesh;
}

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FrameLoop::Reset();
    engine::Physics::ResetLayerCollisionMatrix();
    engine::Physics::gravity = {0.0f, -9.81f, 0.0f};
    engine::SceneManager::RegisterScene("PhysicsTest", [](engine::Scene&) {});
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("PhysicsTest"));
  }
  void TearDown() override {
    engine::FrameLoop::Reset();
    engine::SceneManager::ClearRegistry();
    engine::Physics::ResetLayerCollisionMatrix();
  }

  engine::Scene& scene() { return *engine::SceneManager::GetActiveScene(); }
  engine::PhysicsWorld& world() { return engine::PhysicsWorld::Of(scene()); }

  // Frames of one fixed step each.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine::FrameLoop::Frame(engine::Time::fixedDeltaTime);
  }

  // Static ground mesh on the "Ground" layer.
  engine::GameObject* Ground(float size = 2000.0f, float y = 0.0f) {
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
