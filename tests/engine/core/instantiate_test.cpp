#include "engine/scene/instantiate.h"

#include "core_fixture.h"

using namespace engine;

namespace {
class Wheel : public Behaviour {
  ENGINE_COMPONENT(Wheel)
 public:
  float radius = 0.3f;
  int awakeCount = 0;
  void Awake() override { ++awakeCount; }
};

class Car : public Behaviour {
  ENGINE_COMPONENT(Car)
 public:
  std::vector<Ref<Wheel>> wheels;
  Ref<GameObject> body;
  Ref<GameObject> outside;
  int wheelsSeenInAwake = -1;
  void Awake() override {
    wheelsSeenInAwake = 0;
    for (auto& w : wheels) wheelsSeenInAwake += w ? 1 : 0;
  }
};
}  // namespace

TEST_F(CoreTest, InstantiateCopiesTheHierarchyAndRemapsInnerHandles) {
  // A template outside any running scene, as the content builders make them.
  Scene& templates = SceneManager::TemplatesScene();
  GameObject* root = templates.CreateGameObject("Formula Car 1");
  GameObject* body = templates.CreateGameObject("Body", root->transform());
  GameObject* fl = templates.CreateGameObject("FL", root->transform());
  GameObject* fr = templates.CreateGameObject("FR", root->transform());
  fl->transform()->SetLocalPosition({-0.8f, 0.3f, 1.5f});
  Car* car = root->AddComponent<Car>();
  car->wheels = {fl->AddComponent<Wheel>(), fr->AddComponent<Wheel>()};
  car->body = body;
  GameObject* track = scene().CreateGameObject("Track");
  car->outside = track;
  root->SetTag("Player");

  GameObject* copy = Instantiate(root, Vector3(10, 0, 5), Quat::identity);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Formula Car 1(Clone)");
  EXPECT_EQ(copy->tag(), "Player");
  EXPECT_EQ(copy->scene(), &scene());
  ASSERT_EQ(copy->transform()->childCount(), 3);
  EXPECT_EQ(copy->transform()->GetChild(1)->gameObject()->name(), "FL");

  Car* copyCar = copy->GetComponent<Car>();
  ASSERT_NE(copyCar, nullptr);
  EXPECT_NE(copyCar, car);
  // Handles inside the copied hierarchy point into the copy...
  ASSERT_EQ(copyCar->wheels.size(), 2u);
  EXPECT_EQ(copyCar->wheels[0].Get(),
            copy->transform()->GetChild(1)->gameObject()->GetComponent<Wheel>());
  EXPECT_EQ(copyCar->body.Get(), copy->transform()->GetChild(0)->gameObject());
  // ...handles to the outside keep pointing outside.
  EXPECT_EQ(copyCar->outside.Get(), track);
  // The original is untouched.
  EXPECT_EQ(car->wheels[0].Get(), fl->GetComponent<Wheel>());
  // The copy woke up whole: Awake saw its remapped wheels; the template never woke.
  EXPECT_EQ(copyCar->wheelsSeenInAwake, 2);
  EXPECT_EQ(car->wheelsSeenInAwake, -1);
  EXPECT_EQ(copyCar->wheels[0]->awakeCount, 1);
  // World pose: root placed, children keep their local offsets.
  EXPECT_FLOAT_EQ(copy->transform()->GetChild(1)->position().x, 10.0f - 0.8f);
  EXPECT_FLOAT_EQ(copy->transform()->GetChild(1)->position().z, 6.5f);
}

TEST_F(CoreTest, CopiesOfCopiesAreIndependent) {
  Scene& templates = SceneManager::TemplatesScene();
  GameObject* root = templates.CreateGameObject("T");
  root->AddComponent<Wheel>()->radius = 0.4f;
  GameObject* a = Instantiate(root, scene());
  GameObject* b = Instantiate(a, scene());
  a->GetComponent<Wheel>()->radius = 1.0f;
  EXPECT_FLOAT_EQ(b->GetComponent<Wheel>()->radius, 0.4f);
  EXPECT_EQ(b->name(), "T(Clone)(Clone)");
}
