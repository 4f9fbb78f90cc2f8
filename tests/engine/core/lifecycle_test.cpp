/*
 * Checks when the engine calls the hooks of a component and in what order. Small behaviours write
 * a line to one shared log, gEvents, from each hook they define, and the tests run whole frames
 * and compare the log with the expected list or look up single entries. Calls follow creation
 * order, and the later tests disturb that order from inside the update pass by destroying,
 * copying, pausing and waking components. The log is global, so it is cleared before each test and
 * again wherever a test wants to see just the next frames.
 */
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
  // Needed beside the labelled constructor because AddComponent<Recorder>() is also used without
  // arguments; such a component logs as "r".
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
    // Made in the middle of a frame, which is the point of the test: the new Recorder awakes
    // inside this call, but its Start has to wait.
    GameObject::Create("spawned")->AddComponent<Recorder>("spawned");
  }
  void Update() override {
    // Once the object is gone the handle gives null, so the destroy is logged and asked for one
    // time and later frames skip it.
    if (GameObject* v = victim.Get()) {
      gEvents.push_back("spawner.Destroy");
      Destroy(v);
    }
  }
};

class LifecycleTest : public CoreTest {
 protected:
  void SetUp() override {
    // The base class loads its scene first, and the log is cleared after that, so a test starts
    // with no events from the setup.
    CoreTest::SetUp();
    gEvents.clear();
  }
  // Gives the first occurrence, or -1 for an event that is not in the log.
  int IndexOf(const std::string& e) const {
    for (size_t i = 0; i < gEvents.size(); ++i)
      if (gEvents[i] == e) return static_cast<int>(i);
    return -1;
  }
  int Count(const std::string& e) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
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
  // Awake and OnEnable come as a pair for each component, while Start waits until both components
  // are awake. A Start may therefore rely on the other's Awake having run.
  const std::vector<std::string> expected = {"a.Awake",    "a.OnEnable", "b.Awake",
                                             "b.OnEnable", "a.Start",    "b.Start"};
  EXPECT_EQ(gEvents, expected);

  gEvents.clear();
  Frames(1);  // one physics step per 0.02 s frame
  const std::vector<std::string> frame = {"a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                          "b.Update",      "a.LateUpdate",  "b.LateUpdate"};
  EXPECT_EQ(gEvents, frame);
}

TEST_F(LifecycleTest, ObjectsMadeDuringStartStartNextFrameAndDestroyedObjectsGoAtFrameEnd) {
  // The victim is made before the spawner, so its own Update has already run when the spawner
  // destroys it. LateUpdate is the hook it has left to miss.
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
  // This has to come before AddComponent, since a component added to an active object awakes at
  // once.
  parent->SetActive(false);
  child->AddComponent<Recorder>("c");
  // Added to an inactive hierarchy: no Awake until it is first active.
  EXPECT_TRUE(gEvents.empty());

  parent->SetActive(true);
  // Awake belongs to the first activation alone. When the child is switched on again at the end of
  // the test, the log shows OnEnable without it.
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
  // The two disabled frames must not use up Start. It is still owed and comes in the first frame
  // in which the component is enabled.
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
  // The object was inactive before the Recorder was added, so Awake has not run, and OnDestroy as
  // its counterpart must stay away too.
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
    // The victim is taken out while the update pass is still walking its components, so the pass
    // has to cope with an entry that goes away ahead of it.
    if (GameObject* v = victim.Get()) DestroyImmediate(v);
    if (GameObject* m = model.Get()) {
      // Cleared before the copy is made, so that one request gives one copy and not another in
      // each following frame.
      model = nullptr;
      // The copy is already awake when Instantiate returns. The new label is set before its first
      // Update, so its frame events read "copy" and not the model's label.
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
  // The creation order is a, killer, victim, late, d. The killer's turn comes before the victim's,
  // so the victim is destroyed before its first Update and is missing from the expected list.
  killer->victim = add("victim");
  scene().CreateGameObject("late")->AddComponent<LateOnly>();
  add("d");
  Frames(1);
  // The dot in ".Update" matters: "a.FixedUpdate" ends with "Update" too, but not with ".Update",
  // so physics steps stay out of the list.
  auto updates = [&] {
    std::vector<std::string> out;
    for (const auto& e : gEvents)
      if (e.ends_with(".Update") || e.ends_with(".LateUpdate")) out.push_back(e);
    return out;
  };
  EXPECT_EQ(updates(),
            (std::vector<std::string>{"a.Update", "killer.Update", "d.Update", "a.LateUpdate",
                                      "late.LateUpdate", "d.LateUpdate"}));
  EXPECT_EQ(Count("victim.OnDestroy"), 1);

  // A copy made during Update updates from the next frame, after everything
  // made before it.
  killer->model = a;
  gEvents.clear();
  // The first frame gives the same six events as before, although the copy is made in it. The
  // second gives eight, with the copy last in both passes.
  Frames(2);
  EXPECT_EQ(updates(),
            (std::vector<std::string>{"a.Update", "killer.Update", "d.Update", "a.LateUpdate",
                                      "late.LateUpdate", "d.LateUpdate", "a.Update",
                                      "killer.Update", "d.Update", "copy.Update", "a.LateUpdate",
                                      "late.LateUpdate", "d.LateUpdate", "copy.LateUpdate"}));
}

namespace {
// Leaves the Update calls when told to; others wake it up.
class Sleeper : public Behaviour {
  ENGINE_COMPONENT(Sleeper)
 public:
  bool sleepNow = false;
  void Update() override {
    // Logged before the pause, so the frame in which a sleeper goes to sleep still shows its call.
    gEvents.push_back(name() + ".Update");
    if (sleepNow) {
      // Reset here, or the sleeper would pause itself again in its first Update after being woken.
      sleepNow = false;
      PauseUpdate();
    }
  }
  void Wake() { ResumeUpdate(); }
  void SleepFromOutside() { PauseUpdate(); }
  bool asleep() const { return updatePaused(); }
};

// Wakes its sleepers (or puts them to sleep) from its own Update.
class Alarm : public Behaviour {
  ENGINE_COMPONENT(Alarm)
 public:
  std::vector<Ref<Sleeper>> wake, sleep;
  void Update() override {
    gEvents.push_back(name() + ".Update");
    for (const auto& s : wake)
      if (Sleeper* z = s.Get()) z->Wake();
    for (const auto& s : sleep)
      if (Sleeper* z = s.Get()) z->SleepFromOutside();
    // An order is carried out once. Were the lists kept, the alarm would repeat it in the next
    // frame and spoil the state that the test goes on from.
    wake.clear();
    sleep.clear();
  }
};
}  // namespace

TEST_F(LifecycleTest, PausedUpdatesResumeInCreationOrderWithinTheSameFrameWhenNotYetPassed) {
  // Creation order: early alarm, s1, s2, s3, late alarm.
  Alarm* early = scene().CreateGameObject("early")->AddComponent<Alarm>();
  Sleeper* s[3];
  for (int k = 0; k < 3; ++k)
    s[k] = scene().CreateGameObject("s" + std::to_string(k + 1))->AddComponent<Sleeper>();
  Alarm* late = scene().CreateGameObject("late")->AddComponent<Alarm>();
  Frames(1);
  // The sleepers take one more Update to pause themselves. The log is cleared after that frame, so
  // the next two show the alarms alone.
  for (Sleeper* z : s) z->sleepNow = true;
  Frames(1);
  gEvents.clear();
  Frames(2);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"early.Update", "late.Update", "early.Update",
                                               "late.Update"}));

  struct Case {
    const char* what;
    Alarm* by;
    // Indexes into s, which start at 0: {2, 0} wakes s3 and then s1. The reversed order shows that
    // the calls follow creation and not the order of waking.
    std::vector<int> woken;
    std::vector<std::string> thisFrame, nextFrame;
  };
  const Case cases[] = {
      {"woken by an earlier component: called in this frame, in its place",
       early,
       {2, 0},
       {"early.Update", "s1.Update", "s3.Update", "late.Update"},
       {"early.Update", "s1.Update", "s3.Update", "late.Update"}},
      {"woken by a later component: its turn has passed, from the next frame",
       late,
       {1},
       {"early.Update", "s1.Update", "s3.Update", "late.Update"},
       {"early.Update", "s1.Update", "s2.Update", "s3.Update", "late.Update"}},
  };
  // The cases build on one another and cannot be reordered: s1 and s3, woken in the first, are
  // still awake in the second and so stand in its lists.
  for (const Case& c : cases) {
    for (int k : c.woken) c.by->wake.emplace_back(s[k]);
    gEvents.clear();
    Frames(1);
    EXPECT_EQ(gEvents, c.thisFrame) << c.what;
    gEvents.clear();
    Frames(1);
    EXPECT_EQ(gEvents, c.nextFrame) << c.what;
  }

  // Put to sleep and woken again before the pass reaches it: called once.
  late->sleep.emplace_back(s[0]);
  // In this frame s1 has had its Update before the late alarm pauses it. It is woken between
  // frames below, while s2 is paused and woken with no frame in between; both must appear once.
  Frames(1);
  s[0]->Wake();
  s[1]->SleepFromOutside();
  s[1]->Wake();
  gEvents.clear();
  Frames(1);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"early.Update", "s1.Update", "s2.Update",
                                               "s3.Update", "late.Update"}));

  // A paused component that is disabled, or destroyed, stays out when woken.
  s[1]->SleepFromOutside();
  s[2]->SleepFromOutside();
  Frames(1);
  s[1]->SetEnabled(false);
  s[1]->Wake();
  Destroy(s[2]->gameObject());
  // Allowed because Destroy takes effect at the end of a frame, so the pointer is still good here.
  // After the next Frames call s[2] must not be used again.
  s[2]->Wake();
  gEvents.clear();
  Frames(1);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"early.Update", "s1.Update", "late.Update"}));
  // Enabling is enough to bring s2 back in its old place between s1 and the late alarm; no second
  // Wake is needed.
  s[1]->SetEnabled(true);
  gEvents.clear();
  Frames(1);
  EXPECT_EQ(gEvents,
            (std::vector<std::string>{"early.Update", "s1.Update", "s2.Update", "late.Update"}));
}
