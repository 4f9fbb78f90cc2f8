/*
 * Loads scenes by registered name and checks what is active, alive or reported once frames have
 * run. A request doesn't switch scenes on the spot, so the tests step the loop before reading the
 * result.
 */
#include <vector>

#include "core_fixture.h"
#include "engine/core/log.h"

using namespace engine;

namespace {
class Survivor : public Behaviour {
  ENGINE_COMPONENT(Survivor)
 public:
  int updates = 0;
  void Update() override { ++updates; }
};
}  // namespace

TEST_F(CoreTest, AsyncLoadProgressGrowsWhileTheBuilderWorks) {
  // A builder that yields its progress, here 0.2 up to 1.0, can be spread over several frames.
  SceneManager::RegisterScene("Big", [](Scene& s) -> SceneBuild {
    for (int i = 0; i < 5; ++i) {
      s.CreateGameObject("piece");
      co_yield (i + 1) / 5.0f;
    }
  });
  auto op = SceneManager::LoadSceneAsync("Big");
  ASSERT_TRUE(op);
  std::vector<float> seen;
  // The limit of 20 frames keeps a load that never finishes from hanging the test.
  for (int i = 0; i < 20 && !op->isDone(); ++i) {
    Frames(1);
    seen.push_back(op->progress());
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Big");
  EXPECT_EQ(SceneManager::GetActiveScene()->objects().size(), 5u);
  ASSERT_GE(seen.size(), 5u);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_GT(seen[2], seen[0]) << "progress must move during the build";
  EXPECT_LT(seen[0], 0.9f);
}

TEST_F(CoreTest, ActivationWaitsWhenNotAllowed) {
  SceneManager::RegisterScene("Next", [](Scene&) {});
  auto op = SceneManager::LoadSceneAsync("Next");
  // Set before a frame runs, so the load can't activate first.
  op->allowSceneActivation = false;
  Frames(5);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Test");
  // A built scene that is held back stays at 0.9 until activation is allowed.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  op->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Next");
}

TEST_F(CoreTest, ObjectsMarkedToSurviveOutliveTheSceneOthersGo) {
  SceneManager::RegisterScene("Menu", [](Scene&) {});
  GameObject* keeper = scene().CreateGameObject("GameManager");
  Ref<Survivor> survivor(keeper->AddComponent<Survivor>());
  Ref<GameObject> local(scene().CreateGameObject("local"));
  DontDestroyOnLoad(keeper);
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
  // The Ref reads false once its object is destroyed, where a raw pointer would dangle.
  EXPECT_FALSE(local);
  ASSERT_TRUE(survivor);
  // Counted after the switch, so the two further frames alone decide the result.
  const int before = survivor->updates;
  Frames(2);
  EXPECT_EQ(survivor->updates, before + 2);
}

TEST_F(CoreTest, UnknownOrPathLikeSceneNamesAreRefused) {
  LogCapture capture;
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_FALSE(SceneManager::LoadScene("../etc/passwd"));
  EXPECT_EQ(SceneManager::LoadSceneAsync("a/b"), nullptr);
  EXPECT_EQ(capture.CountLevel(LogLevel::Error), 3);
  // A frame is run so that a load queued by mistake would show.
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Test");
}
