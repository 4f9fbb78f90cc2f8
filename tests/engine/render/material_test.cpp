// Shared and own materials, and copies made by Instantiate.
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/scene/game_object.h"
#include "engine/scene/instantiate.h"
#include "render_fixture.h"

using namespace engine;

// Both renderers hold the same paint pointer, so a colour written through paint shows in what the
// door draws. The first call of material() gives the door a copy of its own, and writes through
// that reach the door alone.
TEST_F(RenderTest, SharedMaterialRepaintsEveryUserButMaterialMakesAnOwnCopy) {
  auto paint = MakeMaterial({1, 0, 0, 1});
  auto* body = GameObject::Create("Body")->AddComponent<MeshRenderer>(paint);
  auto* door = GameObject::Create("Door")->AddComponent<MeshRenderer>(paint);
  paint->color = {0, 0, 1, 1};
  EXPECT_EQ(door->drawMaterial().color, (Color{0, 0, 1, 1}));

  door->material().color = {0, 1, 0, 1};
  EXPECT_EQ(door->drawMaterial().color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(body->drawMaterial().color, (Color{0, 0, 1, 1}));
  // Addresses are compared because a second copy would have the same colour and go unnoticed.
  Material* own = &door->material();
  EXPECT_EQ(&door->material(), own) << "made once";
  // Assigning a shared material again gives up the own copy.
  door->sharedMaterial = paint;
  // material() has to copy again here: if it handed out paint itself, the yellow would reach
  // paint, which must stay blue.
  door->material().color = {1, 1, 0, 1};
  EXPECT_EQ(paint->color, (Color{0, 0, 1, 1}));
}

TEST_F(RenderTest, CopiesShareSharedMaterialsAndCopyOwnOnes) {
  auto paint = MakeMaterial({1, 0, 0, 1});
  GameObject* car = GameObject::Create("Car");
  car->AddComponent<MeshFilter>()->mesh = Primitives::Box({2, 1, 4});
  auto* r = car->AddComponent<MeshRenderer>(paint);
  // This clone is taken before material() is called, so there is only the shared paint to point
  // at.
  GameObject* clone = Instantiate(car);
  EXPECT_EQ(clone->GetComponent<MeshRenderer>()->sharedMaterial, paint);

  r->material().color = {0, 1, 0, 1};
  GameObject* clone2 = Instantiate(car);
  auto* r2 = clone2->GetComponent<MeshRenderer>();
  // Now the original has its own green copy and the clone gets another, so painting the clone
  // black leaves the original green.
  EXPECT_NE(r2->sharedMaterial, r->sharedMaterial);
  r2->material().color = {0, 0, 0, 1};
  EXPECT_EQ(r->drawMaterial().color, (Color{0, 1, 0, 1}));
}

TEST_F(RenderTest, WorldBoundsFollowTheTransformEvenWithoutStoredBounds) {
  GameObject* go = GameObject::Create("Crate");
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 2, 1}};
  mesh->indices = {0, 1, 2};  // bounds never computed by its builder
  go->AddComponent<MeshFilter>()->mesh = mesh;
  auto* r = go->AddComponent<MeshRenderer>();
  go->transform()->SetPosition({10, 0, 0});
  go->transform()->SetLocalScale({2, 2, 2});
  Bounds b;
  ASSERT_TRUE(r->GetWorldBounds(b));
  // Scale comes before position: x from -1..1 becomes -2..2 and then 8..12, y from 0..2 becomes
  // 0..4, and z from -1..1 becomes -2..2.
  EXPECT_EQ(b.min, Vector3(8, 0, -2));
  EXPECT_EQ(b.max, Vector3(12, 4, 2));
  go->GetComponent<MeshFilter>()->mesh = nullptr;
  EXPECT_FALSE(r->GetWorldBounds(b));
}
