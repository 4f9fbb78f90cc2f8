#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/scene/instantiate.h"

using namespace engine;

namespace {
std::vector<std::string> gEvents;

class Recorder : public Behaviour {
  ENGINE_COMPONENT(Recorder)
 public:
  Recorder() = default;
  explicit Recorder(std::string l) : label(std::move(l)) {}
  std::string label = "r";
  void Awake() override { gEvents.push_back(label + ".Awake"); }
  void OnEnable() override { gEvents.push_back(label + ".OnEnable"); }
  void Start() override { gEvents.push_back(label + ".Start"); }
  void FixedUpdate() override { gEvents.push_back(label + ".FixedUpdate"); }
  void Update() override { gEvents.push_back(label + ".Update"); }
  void LateUpdate() override { gEvents.push_back(label + ".LateUpdate"); }
  void OnDisable() override { gEvents.push_back(label + ".OnDisable"); }
  void OnDestroy() override { gEvents.push_back(label + ".OnDestroy"); }
};

// Makes a new object during its Start and destroys another during Update.
class Spawner : public Behaviour {
  ENGINE_COMPONENT(Spawner)
 public:
  Ref<GameObject> victim;
  void Start() override {
    gEvents.push_back("spawner.Start");
    GameObject::Create("spawned")->AddComponent<Recorder>("spawned");
  }
  void Update() override {
    if (GameObject* v = victim.Get()) {
      gEvents.push_back("spawner.Destroy");
      Destroy(v);
    }
  }
};

class LifecycleTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    gEvents.clear();
  }
  int IndexOf(const std::string& e) const {
    for (size_t i = 0; i < gEvents.size(); ++i)
      if (gEvents[i] == e) return static_cast<int>(i);
    return -1;
  }
  int Count(const std::string& e) const {
    int n = 0;
    for (const auto& s : gEvents) n += s == e;
    return n;
  }
};
}  // namespace

TEST_F(LifecycleTest, SceneComponentsAwakeThenStartBeforeTheFirstFrameInCreationOrder) {
  SceneManager::RegisterScene("Order", [](Scene& s) {
    s.CreateGameObject("a")->AddComponent<Recorder>("a");
    s.CreateGameObject("b")->AddComponent<Recorder>("b");
  });
  gEvents.clear();
  SceneManager::LoadSceneNow("Order");
  const std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                                             "a.Start", "b.Start"};
  EXPECT_EQ(gEvents, expected);

  gEvents.clear();
  Frames(1);  // one physics step per 0.02 s frame
  const std::vector<std::string> frame = {"a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                          "b.Update", "a.LateUpdate", "b.LateUpdate"};
  EXPECT_EQ(gEvents, frame);
}

TEST_F(LifecycleTest, ObjectsMadeDuringStartStartNextFrameAndDestroyedObjectsGoAtFrameEnd) {
  auto* victimObject = scene().CreateGameObject("victim");
  victimObject->AddComponent<Recorder>("victim");
  auto* spawner = scene().CreateGameObject("spawner")->AddComponent<Spawner>();
  spawner->victim = victimObject;
  Ref<GameObject> victimRef(victimObject);

  Frames(1);
  // The spawner starts this frame; the object it made awakes at once but
  // starts (and updates) only in the next frame.
  EXPECT_LT(IndexOf("spawner.Start"), IndexOf("spawned.Awake"));
  EXPECT_EQ(Count("spawned.Start"), 0);
  // Destroyed during Update: the victim skips the rest of the frame and goes
  // at its end.
  EXPECT_LT(IndexOf("spawner.Destroy"), IndexOf("victim.OnDisable"));
  EXPECT_LT(IndexOf("victim.OnDisable"), IndexOf("victim.OnDestroy"));
  EXPECT_EQ(Count("victim.LateUpdate"), 0);
  EXPECT_FALSE(victimRef);

  gEvents.clear();
  Frames(1);
  EXPECT_EQ(Count("spawned.Start"), 1);
  EXPECT_LT(IndexOf("spawned.Start"), IndexOf("spawned.Update"));
}

TEST_F(LifecycleTest, ActivationOfAnAncestorEnablesAndDisablesDescendants) {
  auto* parent = scene().CreateGameObject("parent");
  auto* child = scene().CreateGameObject("child", parent->transform());
  parent->SetActive(false);
  child->AddComponent<Recorder>("c");
  // Added to an inactive hierarchy: no Awake until it is first active.
  EXPECT_TRUE(gEvents.empty());

  parent->SetActive(true);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  gEvents.clear();

  parent->SetActive(false);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"c.OnDisable"}));
  gEvents.clear();

  // A child that is itself inactive stays quiet when the parent comes back.
  child->SetActive(false);
  parent->SetActive(true);
  EXPECT_TRUE(gEvents.empty());
  child->SetActive(true);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdateAndStartsWhenEnabled) {
  auto* r = scene().CreateGameObject("x")->AddComponent<Recorder>();
  r->SetEnabled(false);
  gEvents.clear();  // Awake/OnEnable/OnDisable of the add
  Frames(2);
  EXPECT_EQ(Count("r.Update"), 0);
  EXPECT_EQ(Count("r.Start"), 0);
  r->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Count("r.OnEnable"), 1);
  EXPECT_EQ(Count("r.Start"), 1);
  EXPECT_EQ(Count("r.Update"), 1);
}

TEST_F(LifecycleTest, OnDestroyRunsOnlyForAwokenComponents) {
  auto* go = scene().CreateGameObject("sleeper");
  go->SetActive(false);
  go->AddComponent<Recorder>("s");
  Destroy(go);
  Frames(1);
  EXPECT_EQ(Count("s.OnDestroy"), 0);
  EXPECT_EQ(Count("s.Awake"), 0);
}

namespace {
// Destroys its victim at once from Update, and copies its model once.
class Killer : public Behaviour {
  ENGINE_COMPONENT(Killer)
 public:
  Ref<GameObject> victim, model;
  void Update() override {
    gEvents.push_back("killer.Update");
    if (GameObject* v = victim.Get()) DestroyImmediate(v);
    if (GameObject* m = model.Get()) {
      model = nullptr;
      Instantiate(m)->GetComponent<Recorder>()->label = "copy";
    }
  }
};
// Only a late hook: the per-frame loops drop its other hooks.
class LateOnly : public Behaviour {
  ENGINE_COMPONENT(LateOnly)
 public:
  void LateUpdate() override { gEvents.push_back("late.LateUpdate"); }
};
}  // namespace

TEST_F(LifecycleTest, HooksKeepCreationOrderThroughImmediateDestroysAndCopies) {
  auto add = [&](const char* label) {
    return scene().CreateGameObject(label)->AddComponent<Recorder>(label)->gameObject();
  };
  GameObject* a = add("a");
  auto* killer = scene().CreateGameObject("killer")->AddComponent<Killer>();
  killer->victim = add("victim");
  scene().CreateGameObject("late")->AddComponent<LateOnly>();
  add("d");
  Frames(1);
  auto updates = [&] {
    std::vector<std::string> out;
    for (const auto& e : gEvents)
      if (e.ends_with(".Update") || e.ends_with(".LateUpdate")) out.push_back(e);
    return out;
  };
  EXPECT_EQ(updates(), (std::vector<std::string>{"a.Update", "killer.Update", "d.Update", "a.LateUpdate",
                                                 "late.LateUpdate", "d.LateUpdate"}));
  EXPECT_EQ(Count("victim.OnDestroy"), 1);

  // A copy made during Update updates from the next frame, after everything
  // made before it.
  killer->model = a;
  gEvents.clear();
  Frames(2);
  EXPECT_EQ(updates(),
            (std::vector<std::string>{"a.Update", "killer.Update", "d.Update", "a.LateUpdate", "late.LateUpdate",
                                      "d.LateUpdate", "a.Update", "killer.Update", "d.Update", "copy.Update",
                                      "a.LateUpdate", "late.LateUpdate", "d.LateUpdate", "copy.LateUpdate"}));
}
