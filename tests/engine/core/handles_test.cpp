/*
 * Checks when handles to objects and components turn null, and which objects the lookups return.
 * Each test builds objects in the fixture's scene, then steps frames, because Destroy only marks
 * an object and the removal comes at the end of a frame.
 */
#include "core_fixture.h"
#include "engine/scene/find.h"

using namespace engine;

namespace {
class Marker : public Behaviour {
  ENGINE_COMPONENT(Marker)
 public:
  int value = 0;
};
}  // namespace

TEST_F(CoreTest, HandlesReadNullOnceTheObjectIsDestroyedNotBefore) {
  GameObject* go = scene().CreateGameObject("car");
  Marker* m = go->AddComponent<Marker>();
  Ref<GameObject> goRef(go);
  Ref<Marker> markerRef(m);
  // A handle to the derived type converts to one of the base type and must expire together with
  // it.
  Ref<Component> asComponent = markerRef;

  Destroy(go);
  EXPECT_TRUE(goRef) << "destroy takes effect at the end of the frame";
  EXPECT_TRUE(goRef->IsDestroying());
  Frames(1);
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(markerRef);
  EXPECT_FALSE(asComponent);
  EXPECT_EQ(markerRef.Get(), nullptr);

  // A new object reusing the slot is not reached through the old handle.
  GameObject* other = scene().CreateGameObject("other");
  other->AddComponent<Marker>();
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(markerRef);
}

TEST_F(CoreTest, DestroyingAComponentLeavesTheObject) {
  GameObject* go = scene().CreateGameObject("car");
  Ref<Marker> m(go->AddComponent<Marker>());
  Destroy(m.Get());
  Frames(1);
  EXPECT_FALSE(m);
  EXPECT_EQ(go->GetComponent<Marker>(), nullptr);
  EXPECT_NE(go->transform(), nullptr);
}

TEST_F(CoreTest, DelayedDestroyWaitsGameTime) {
  Ref<GameObject> go(scene().CreateGameObject("spark"));
  Destroy(go.Get(), 0.1f);
  Frames(4);  // 0.08 s
  EXPECT_TRUE(go);
  // Reaches 0.12 s; stopping at exactly 0.1 s would leave the result to float rounding.
  Frames(2);
  EXPECT_FALSE(go);
}

TEST_F(CoreTest, LookupsByTypeTagAndNameFollowCreationOrderAndSkipInactive) {
  auto* a = scene().CreateGameObject("a");
  auto* b = scene().CreateGameObject("b");
  // The only child in this test: c follows a in searches downwards and when a is deactivated.
  auto* c = scene().CreateGameObject("c", a->transform());
  Marker* mb = b->AddComponent<Marker>();
  Marker* mc = c->AddComponent<Marker>();
  Marker* ma = a->AddComponent<Marker>();  // added last, object created first
  b->SetTag("Player");

  const auto all = FindObjectsOfType<Marker>();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], mb);  // components in the order they were made
  EXPECT_EQ(all[1], mc);
  EXPECT_EQ(all[2], ma);
  EXPECT_EQ(GameObject::FindWithTag("Player"), b);
  EXPECT_EQ(GameObject::Find("c"), c);
  EXPECT_EQ(a->GetComponentInChildren<Marker>(), ma);
  // The search includes a itself, so this counts ma and mc.
  EXPECT_EQ(a->GetComponentsInChildren<Marker>().size(), 2u);
  EXPECT_EQ(c->GetComponentInParent<Marker>(), mc);

  a->SetActive(false);
  // Only mb is left, since c is inactive through its parent.
  EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 3u);
  EXPECT_EQ(GameObject::Find("c"), nullptr);
  EXPECT_EQ(a->GetComponentsInChildren<Marker>(true).size(), 2u);
}
