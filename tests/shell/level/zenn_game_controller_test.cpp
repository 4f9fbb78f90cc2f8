// The race scene's level controller: which level object is kept, and the
// framework's level timer.
#include "shell/level/zenn_game_controller.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "race/core/race_links.h"
#include "tests/support/engine_test.h"

namespace {
using engine::GameObject;
using engine::PlayerPrefs;

class LevelControllerTest : public EngineTest {
 protected:
  void SetUp() override {
    // Several of these tests provoke errors on purpose. They check them through a log capture, so
    // they need not reach the console.
    engine::Log::SetStderrEnabled(false);
    levels_.clear();
  }

  // `count` level objects "Level 1".."Level n", each in all three lists
  // (unless a list is given a size of its own); `edit` adjusts the
  // controller before it is created.
  void Load(int count, const std::function<void(Zenn_GameController&)>& edit = {}) {
    // The builder runs later, inside LoadSceneNow, so it holds its own copies of the count and the
    // edit.
    engine::SceneManager::RegisterScene("Levels", [this, count, edit](engine::Scene& scene) {
      auto* controller =
          scene.CreateGameObject("GameController")->AddComponent<Zenn_GameController>();
      for (int i = 0; i < count; ++i) {
        GameObject* level = scene.CreateGameObject("Level " + std::to_string(i + 1));
        // These references turn empty when their object is destroyed. Remaining() relies on that
        // to tell which levels are left.
        levels_.emplace_back(level);
        Level_Data data;
        data.LevelObject = level;
        controller->Levels.push_back(data);
        controller->FreeModeLevels.push_back(data);
        controller->championshipModeTracks.push_back(data);
      }
      // Runs after the lists are filled, so an edit can shrink, clear or re-point them before the
      // controller acts on them.
      if (edit) edit(*controller);
    });
    engine::SceneManager::LoadSceneNow("Levels");
    engine::FrameLoop::Frame(0.02f);  // the other levels go at the end of the frame
    // Takes the scene's first object, so the builder must go on creating the controller before the
    // levels.
    controller_ = engine::SceneManager::GetActiveScene()
                      ->objects()
                      .front()
                      ->GetComponent<Zenn_GameController>();
  }
  // Names of the level objects still in the scene.
  std::vector<std::string> Remaining() const {
    std::vector<std::string> names;
    for (const auto& level : levels_)
      if (level) names.push_back(level->name());
    return names;
  }

  std::vector<engine::Ref<GameObject>> levels_;
  Zenn_GameController* controller_ = nullptr;
};

TEST_F(LevelControllerTest, StoredTrackIndexChoosesTheLevel) {
  struct Case {
    int trackIndex;
    int level;
  };
  // The level is the index modulo 50, plus one: 49 gives 50, 50 wraps to 1, and 60 leaves 10 and
  // gives 11.
  for (const Case c : {Case{4, 5}, Case{0, 1}, Case{49, 50}, Case{50, 1}, Case{60, 11}}) {
    SCOPED_TRACE(c.trackIndex);
    RestartTest();
    PlayerPrefs::SetInt("TrackIndex", c.trackIndex);
    RaceLinks::currentGameMode = [] { return GameMode::CAREER; };
    engine::LogCapture log;
    // Sixty levels are loaded so that the wrap at 50 cannot come from the length of the list.
    Load(60);
    EXPECT_EQ(controller_->currentLevel, c.level);
    EXPECT_EQ(Remaining(), std::vector<std::string>{"Level " + std::to_string(c.level)});
    EXPECT_TRUE(log.Contains("Current Level is : =========== " + std::to_string(c.level)));
    TearDown();
  }
}

TEST_F(LevelControllerTest, ALevelBeyondTheListRacesTheLastOneAndSaysSo) {
  PlayerPrefs::SetInt("TrackIndex", 7);  // a stored index past the catalogue
  engine::LogCapture log;
  Load(3);
  // Index 7 asks for level 8. With three levels in the list the last one is kept.
  EXPECT_EQ(Remaining(), std::vector<std::string>{"Level 3"});
  EXPECT_GE(log.CountLevel(engine::LogLevel::Error), 1);
  EXPECT_FALSE(controller_->isTimerEnabled);
}

TEST_F(LevelControllerTest, EachListIsCheckedOnItsOwn) {
  // Free mode has two levels, the career list one: the free-mode level 2 is
  // raced, the career steps (objectives, timer) are skipped with an error.
  PlayerPrefs::SetInt("TrackIndex", 1);
  engine::LogCapture log;
  Load(2, [](Zenn_GameController& c) {
    // The one career entry left is marked as timed. If level 2 borrowed its settings, the timer
    // would be on.
    c.Levels.resize(1);
    c.Levels[0].isTimeBased = true;
  });
  EXPECT_EQ(Remaining(), std::vector<std::string>{"Level 2"});
  EXPECT_FALSE(controller_->isTimerEnabled);
  EXPECT_TRUE(log.Contains("is not in the career level list"));
}

TEST_F(LevelControllerTest, TournamentDrawsEachTrackAlike) {
  std::map<std::string, int> kept;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    RestartTest();
    // Fixed seeds make the 300 draws the same on every run, so the spread checked below cannot
    // fail by chance.
    engine::Random::InitState(seed);
    RaceLinks::currentGameMode = [] { return GameMode::CHAMPIONSHIP; };
    Load(3);
    const auto remaining = Remaining();
    // Must hold before the first name is read, as the vector could otherwise be empty.
    ASSERT_EQ(remaining.size(), 1u);
    ++kept[remaining[0]];
    TearDown();
  }
  ASSERT_EQ(kept.size(), 3u);
  // Three tracks over 300 draws give about 100 each. The standard deviation is near 8, so 30 is a
  // wide margin that still catches a track drawn clearly too often or too seldom.
  for (const auto& [name, n] : kept) EXPECT_NEAR(n, 100, 30) << name;
}

TEST_F(LevelControllerTest, NoTournamentTracksActivatesNothingAndDoesNotCrash) {
  RaceLinks::currentGameMode = [] { return GameMode::CHAMPIONSHIP; };
  engine::LogCapture log;
  Load(2, [](Zenn_GameController& c) { c.championshipModeTracks.clear(); });
  EXPECT_EQ(controller_->currentLevel, 1);
  // With no level chosen, none is removed either: both objects stay in the scene.
  EXPECT_EQ(Remaining().size(), 2u);
  EXPECT_TRUE(log.Contains("No level to activate"));
}

TEST_F(LevelControllerTest, TwoEntriesSharingALevelObjectKeepIt) {
  PlayerPrefs::SetInt("TrackIndex", 0);
  Load(2, [](Zenn_GameController& c) {
    // Clearing away the entries that were not chosen has to compare objects, not positions, or the
    // second entry would take the chosen level with it.
    c.FreeModeLevels[1].LevelObject = c.FreeModeLevels[0].LevelObject;
  });
  ASSERT_TRUE(levels_[0]);  // the second entry's "other" object is the chosen one
  EXPECT_TRUE(levels_[0]->activeInHierarchy());
}

TEST_F(LevelControllerTest, TimedLevelCountsDownOnceASecondAndWarnsInTheLastFifteen) {
  GameObject* countdown = nullptr;
  GameObject* timerPanel = nullptr;
  Load(1, [&](Zenn_GameController& c) {
    engine::Scene& scene = *c.gameObject()->scene();
    countdown = scene.CreateGameObject("CountDown");
    countdown->SetActive(false);
    timerPanel = scene.CreateGameObject("Timer");
    c.SFX_Elements.CountDown = countdown;
    c.Game_Elements.Timer = timerPanel;
    c.Levels[0].isTimeBased = true;
    c.Levels[0].Minutes = 1;
    c.Levels[0].Seconds = 5;
    // The timer does not run for a level without objectives, so this entry is needed for the
    // countdown to move.
    c.Levels[0].Objectives.push_back(Objectives_Info{nullptr, "Win"});
    // Copied last, once the career entry is complete: the lists hold separate copies, and the
    // level raced in free mode needs the same settings.
    c.FreeModeLevels = c.Levels;
  });
  EXPECT_TRUE(controller_->isTimerEnabled);
  EXPECT_TRUE(timerPanel->activeSelf());
  // One minute and 5 s make 65 s, and the immediate first tick leaves 64.
  EXPECT_EQ(controller_->time, "01:04");  // the first tick comes at once
  EXPECT_EQ(controller_->instructionText, "Win");
  auto runTo = [&](float secondsLeft) {
    while (controller_->LevelTime > secondsLeft) engine::FrameLoop::Frame(0.05f);
  };
  // The two stops stand on either side of the warning: at 16 s nothing has changed, at 15 s the
  // text is red and the countdown sound's object is on.
  runTo(16.0f);
  EXPECT_FALSE(controller_->timerTextRed);
  EXPECT_FALSE(countdown->activeSelf());
  runTo(15.0f);
  EXPECT_EQ(controller_->time, "00:15");
  EXPECT_TRUE(controller_->timerTextRed);
  EXPECT_TRUE(countdown->activeSelf());
  runTo(0.0f);
  EXPECT_FALSE(countdown->activeSelf());
  runTo(-1.0f);
  EXPECT_EQ(controller_->time, "00:-01");  // one step below zero, then it holds
  // Five more seconds of frames, time for five further ticks if the timer were still running.
  for (int i = 0; i < 100; ++i) engine::FrameLoop::Frame(0.05f);
  EXPECT_FLOAT_EQ(controller_->LevelTime, -1.0f);
}

TEST_F(LevelControllerTest, TimerHoldsWithoutObjectivesAndWithoutALevelTimer) {
  Load(1, [](Zenn_GameController& c) {
    c.Levels[0].isTimeBased = true;
    c.Levels[0].Seconds = 30;
    c.FreeModeLevels = c.Levels;
  });
  for (int i = 0; i < 100; ++i) engine::FrameLoop::Frame(0.05f);
  // The level is timed but has no objectives, so after 5 s not even the first tick has been taken
  // from the 30 s.
  EXPECT_FLOAT_EQ(controller_->LevelTime, 30.0f);
  EXPECT_EQ(controller_->time, "00:30");

  // The second half needs a fresh start: a level that is not timed, whose timer panel must be
  // switched off.
  RestartTest();
  engine::LogCapture log;
  GameObject* timerPanel = nullptr;
  Load(1, [&](Zenn_GameController& c) {
    timerPanel = c.gameObject()->scene()->CreateGameObject("Timer");
    c.Game_Elements.Timer = timerPanel;
  });
  EXPECT_FALSE(controller_->isTimerEnabled);
  EXPECT_FALSE(timerPanel->activeSelf());
  EXPECT_TRUE(log.Contains("No Objectives have been defined in the inspector !"));
}

TEST_F(LevelControllerTest, ChosenLevelIsOffForTheRestBeforeTheyGo) {
  // Within the frame of creation the other levels are already inactive, so
  // nothing that starts in this scene finds their path or grid.
  bool otherActive = true;
  // The scene is built here and not through Load(), because Load() runs a frame and the other
  // level would be gone before it could be looked at.
  engine::SceneManager::RegisterScene("Quick", [&](engine::Scene& scene) {
    auto* controller =
        scene.CreateGameObject("GameController")->AddComponent<Zenn_GameController>();
    for (int i = 0; i < 2; ++i) {
      GameObject* level = scene.CreateGameObject("Level " + std::to_string(i + 1));
      levels_.emplace_back(level);
      Level_Data data;
      data.LevelObject = level;
      controller->FreeModeLevels.push_back(data);
      controller->Levels.push_back(data);
    }
  });
  engine::SceneManager::LoadSceneNow("Quick");
  // Read straight after loading, with no frame in between: the level still exists but must already
  // be switched off.
  otherActive = levels_[1]->activeInHierarchy();
  EXPECT_FALSE(otherActive);
  EXPECT_TRUE(levels_[0]->activeInHierarchy());
}

}  // namespace
