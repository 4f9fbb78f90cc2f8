// The race screen's parts on a bare scene: the message line's queue, the
// countdown lamps, the name tags' visibility, the reward count-up, the
// blinking text and the screen's number texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/prefs/player_prefs.h"
#include "engine/render/rich_text.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "race/core/race_events.h"
#include "race/core/race_manager.h"
#include "race/core/statistics.h"
#include "race_ui/delayed_counter.h"
#include "race_ui/hud_format.h"
#include "race_ui/race_ui.h"
#include "race_ui/race_ui_builder.h"
#include "race_ui/racer_name.h"
#include "race_ui/text_alpha.h"
#include "tests/support/engine_test.h"

namespace {

// Drives parts of the race screen on an empty scene and checks what a player would see. The
// fixture loads that scene, so a test only has to build the screen or a single component, send it
// an event or a direct call, and step frames of 0.02 s by hand. Results are read straight from
// text, colour and active flags. Time moves only inside Frames, so a check with no frame before it
// proves the effect was immediate. Tests of the pause set the shared time scale to zero, which
// separates game time from real time. The number formatting tests at the end need no scene.
class RacePartsTest : public EngineTest {
 protected:
  void SetUp() override {
    engine::SceneManager::RegisterScene("Parts", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("Parts");
  }
  engine::Scene& scene() { return *engine::SceneManager::GetActiveScene(); }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(dt);
  }
  // Builds into the active scene, so the scene must be loaded first. Only the RaceUI is handed
  // back; a test that also needs a template from the build calls BuildRaceUI itself.
  RaceUI* Screen() {
    RaceUIOptions o;
    o.touchControls = false;
    return BuildRaceUI(scene(), o).ui;
  }
  // Every distinct text of `t` over `seconds` of frames.
  std::vector<std::string> Watch(const engine::Text& t, float seconds) {
    std::vector<std::string> seen;
    // The step matches the default frame length in Frames, so 6 seconds is about 300 samples. The
    // two must change together.
    for (float s = 0.0f; s < seconds; s += 0.02f) {
      Frames(1);
      // Compares with the last entry only, so a text that goes away and comes back is listed
      // twice. The first sample is taken after one frame; whatever stood there before is not seen.
      if (seen.empty() || seen.back() != t.text) seen.push_back(t.text);
    }
    return seen;
  }
};

TEST_F(RacePartsTest, QueuedMessagesComeLastInFirstOutInWhiteForTwoSeconds) {
  RaceUI* ui = Screen();
  Frames(1);
  engine::Text& line = *ui->racingUI.raceInfo;
  // No frame runs between the event and the checks, so a free line must take the message and its
  // colour at once.
  RaceEvents::raceInfo.Emit("fourth", 1.0f, {1.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_EQ(line.text, "fourth");
  EXPECT_EQ(line.color, (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
  for (const char* m : {"first", "second", "third"})
    RaceEvents::raceInfo.Emit(m, 9.0f, {0, 1, 0, 1});
  EXPECT_EQ(line.text, "fourth") << "a busy line queues";
  Frames(60);  // 1 s shown, then fading
  RaceEvents::raceInfo.Emit("while fading", 1.0f, {0, 0, 1, 1});
  // Four messages wait here, three of them sent with 9 s each. At that length they alone would
  // need 27 s, so emptying the line within 12 s shows that the queue drops the duration it was
  // given.
  const std::vector<std::string> seen = Watch(line, 12.0f);
  // (A line freed by its fade takes the next message in the same frame.)
  const std::vector<std::string> expected{"fourth", "while fading", "third", "second", "first", ""};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(line.color.r, 1.0f);
  EXPECT_EQ(line.color.b, 1.0f) << "queued messages lose their colour";
}

TEST_F(RacePartsTest, CountdownLightsItsLampsInTurnAndClearsThem) {
  RaceUI* ui = Screen();
  Frames(1);
  // A lamp counts as lit only when both its own object and its first child are active, so every
  // lamp must have at least one child.
  auto lit = [](const engine::Ref<engine::GameObject>& lamp) {
    return lamp->activeSelf() && lamp->transform()->children().front()->gameObject()->activeSelf();
  };
  struct Step {
    const char* text;
    bool red, yellow, green;
  };
  // The lamps add up instead of replacing each other: "2" keeps red on beside yellow, and the last
  // text leaves all three lit.
  for (const Step& s : {Step{"3", true, false, false}, Step{"2", true, true, false},
                        Step{"1", true, true, true}, Step{"冲!", true, true, true}}) {
    RaceEvents::countdownText.Emit(s.text);
    EXPECT_EQ(ui->racingUI.countdown->text, s.text);
    EXPECT_EQ(lit(ui->racingUI.redLight), s.red) << s.text;
    EXPECT_EQ(lit(ui->racingUI.yellowLight), s.yellow) << s.text;
    EXPECT_EQ(lit(ui->racingUI.greenLight), s.green) << s.text;
  }
  // An empty text must switch off the lamp objects themselves, not only the child that makes them
  // look lit.
  RaceEvents::countdownText.Emit("");
  for (const auto* lamp :
       {&ui->racingUI.redLight, &ui->racingUI.yellowLight, &ui->racingUI.greenLight})
    EXPECT_FALSE((*lamp)->activeSelf());
}

TEST_F(RacePartsTest, RewardTextsCountOnlyWholeNumbers) {
  RaceUI* ui = Screen();
  Frames(1);
  ui->raceCompletePanel->SetActive(true);
  engine::Text& coins = *ui->rewardTexts.rewardCurrency;
  EXPECT_EQ(coins.text, "0000");
  ui->SetRewardText("250", "", "");
  // The steps of 5 from 0 to 250 give 250 / 5 + 1 = 51 texts. A skipped or doubled step changes
  // the count even if the last text is right.
  std::vector<std::string> seen = Watch(coins, 6.0f);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], "0");
  EXPECT_EQ(seen[1], "5");
  EXPECT_EQ(seen.back(), "250");
  EXPECT_EQ(seen.size(), 51u) << "0, 5, ..., 250";
  // Text after the digits, a leading space, an exponent, a value beyond int and a lone sign are
  // all refused. The three frames give a wrongly started count time to overwrite the text.
  for (const char* text : {"12abc", " 7", "1e3", "99999999999", "+"}) {
    ui->SetRewardText(text, "", "");
    Frames(3);
    EXPECT_EQ(coins.text, text) << "shown as it is, not counted";
  }
  // The prefix belongs to a non-empty reward only: the vehicle gets its sentence, while the empty
  // track text stays empty.
  ui->SetRewardText("", "Formula Car 2", "");
  EXPECT_EQ(ui->rewardTexts.rewardVehicle->text, "You Unlocked : Formula Car 2");
  EXPECT_EQ(ui->rewardTexts.rewardTrack->text, "");
}

TEST_F(RacePartsTest, ACountKeepsCountingWhileTheGameIsPaused) {
  engine::GameObject* go = scene().CreateGameObject("Count");
  auto* text = go->AddComponent<engine::Text>();
  auto* counter = go->AddComponent<DelayedCounter>();
  Frames(1);
  engine::Time::timeScale = 0.0f;
  counter->StartCounting(0, 1000);
  Frames(300);  // 6 s of real time
  EXPECT_EQ(text->text, "1000");
  // No frame follows, so the final number has to be written by the call itself.
  counter->StartCounting(10, 3);
  EXPECT_EQ(text->text, "3") << "an end below the start shows at once";
}

TEST_F(RacePartsTest, NameTagShowsForTheRacerJustAheadWithinSightAndOnlyWhileRacing) {
  engine::GameObject* raceObject = scene().CreateGameObject("Race");
  raceObject->SetActive(false);
  auto* race = raceObject->AddComponent<RaceManager>();
  raceObject->SetActive(true);
  engine::GameObject* me = scene().CreateGameObject("Me");
  me->SetTag("Player");
  auto* mine = me->AddComponent<Statistics>();
  engine::GameObject* other = scene().CreateGameObject("Other");
  auto* theirs = other->AddComponent<Statistics>();
  theirs->racerDetails.racerName = "Liu Yang";
  // The whole build is kept because the name tag template is needed, not just the screen.
  const RaceUIBuild build = [&] {
    RaceUIOptions o;
    o.touchControls = false;
    return BuildRaceUI(scene(), o);
  }();
  engine::GameObject* tagObject = engine::Instantiate(build.racerNameTemplate);
  auto* tag = tagObject->GetComponent<RacerName>();
  tag->SetTarget(other);
  tag->Initialize();
  // The distance is the tag's own: put it on the racer.
  tagObject->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  Frames(1);
  struct Case {
    const char* what;
    float ahead;  // metres along the player's forward
    int myRank, theirRank;
    RaceState state;
    RacerNameDisplayMode mode;
    bool shown;
  };
  // Most hidden cases break a single condition. In OnlyRankAhead the racer must be exactly one
  // place better (2 against 3), in front, at most 30 m away, and the race must be running.
  // AlwaysDisplay drops the rank condition but still hides a racer behind the player.
  const Case cases[] = {
      {"just ahead at 30 m", 30.0f, 3, 2, RaceState::Racing, RacerNameDisplayMode::OnlyRankAhead,
       true},
      {"just ahead at 31 m", 31.0f, 3, 2, RaceState::Racing, RacerNameDisplayMode::OnlyRankAhead,
       false},
      {"ahead in rank, behind on the road", -5.0f, 3, 2, RaceState::Racing,
       RacerNameDisplayMode::OnlyRankAhead, false},
      {"two places ahead", 10.0f, 3, 1, RaceState::Racing, RacerNameDisplayMode::OnlyRankAhead,
       false},
      {"player first", 10.0f, 1, 2, RaceState::Racing, RacerNameDisplayMode::OnlyRankAhead, false},
      {"paused", 10.0f, 3, 2, RaceState::Paused, RacerNameDisplayMode::OnlyRankAhead, false},
      {"on the grid", 10.0f, 3, 2, RaceState::StartingGrid, RacerNameDisplayMode::OnlyRankAhead,
       false},
      {"always, any rank", 10.0f, 1, 5, RaceState::Racing, RacerNameDisplayMode::AlwaysDisplay,
       true},
      {"always, but behind", -10.0f, 1, 5, RaceState::Racing, RacerNameDisplayMode::AlwaysDisplay,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    other->transform()->SetPosition({0.0f, 0.0f, c.ahead});
    mine->rank = c.myRank;
    theirs->rank = c.theirRank;
    race->raceState = c.state;
    tag->displayMode = c.mode;
    Frames(1);
    const engine::TextMesh* name = tag->racerName.Get();
    EXPECT_EQ(name->gameObject()->activeSelf(), c.shown);
    // The texts are checked only for a visible tag; what a hidden one holds is left open.
    if (c.shown) {
      EXPECT_EQ(name->text, "Liu Yang");
      EXPECT_EQ(tag->racerDistance->text,
                std::to_string(static_cast<int>(std::fabs(c.ahead))) + "M");
      EXPECT_EQ(tag->racerPosition->text, std::to_string(c.theirRank));
    }
  }
  // A name typed with rich-text tags shows as typed, and its size is the tag's own.
  theirs->racerDetails.racerName = "<size=80>Big</size>";
  other->transform()->SetPosition({0.0f, 0.0f, 10.0f});
  race->raceState = RaceState::Racing;
  tag->displayMode = RacerNameDisplayMode::AlwaysDisplay;
  Frames(1);
  // Had the size tag been taken as markup, stripping would leave just "Big". Comparing the
  // stripped text also leaves the tag free to add markup of its own.
  EXPECT_EQ(engine::StripRichText(tag->racerName->text), "<size=80>Big</size>");
}

TEST_F(RacePartsTest, BlinkingTextFollowsRealTimeAndLeavesAnEmptyTextAlone) {
  engine::GameObject* go = scene().CreateGameObject("Blink");
  auto* text = go->AddComponent<engine::Text>();
  go->AddComponent<TextAlpha>();
  text->color.a = 0.3f;
  Frames(10);
  // Exact equality is meant: with an empty text the alpha must not be written at all in ten
  // frames.
  EXPECT_EQ(text->color.a, 0.3f);
  text->text = "Wrong Way!";
  engine::Time::timeScale = 0.0f;
  // Each bound starts at the opposite extreme, so the first sample replaces it. The 60 frames are
  // 1.2 s of real time with game time stopped, and the blink must come near both ends within them.
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    lo = std::min(lo, text->color.a);
    hi = std::max(hi, text->color.a);
  }
  EXPECT_LT(lo, 0.1f);
  EXPECT_GT(hi, 0.9f);
}

TEST(HudFormat, NumberTextsDoNotDependOnTheLocale) {
  struct Grouped {
    long long value;
    const char* text;
  };
  // The cases sit around the first separator (999 has none, 1000 has one), and the minus sign does
  // not count as a digit of the group.
  for (const Grouped& g :
       {Grouped{0, "0"}, Grouped{999, "999"}, Grouped{1000, "1,000"}, Grouped{12500, "12,500"},
        Grouped{1234567, "1,234,567"}, Grouped{-1234, "-1,234"}})
    EXPECT_EQ(GroupedInteger(g.value), g.text);
  // The fraction is cut off, not rounded: 12500.9 would otherwise give 12,501.
  EXPECT_EQ(GroupedWhole(12500.9f), "12,500");
  EXPECT_EQ(ShortestFloat(123.5f), "123.5");
  EXPECT_EQ(ShortestFloat(87.0f), "87");
  // Printing the float with a double's digits would show 0.10000000149 instead.
  EXPECT_EQ(ShortestFloat(0.1f), "0.1");
  struct Ordinal {
    int place;
    const char* suffix;
  };
  // Only 1, 2 and 3 have their own suffix; 21 and 22 take "th" like the rest, as does 0.
  for (const Ordinal& o : {Ordinal{1, "st"}, Ordinal{2, "nd"}, Ordinal{3, "rd"}, Ordinal{4, "th"},
                           Ordinal{11, "th"}, Ordinal{12, "th"}, Ordinal{13, "th"},
                           Ordinal{21, "th"}, Ordinal{22, "th"}, Ordinal{0, "th"}})
    EXPECT_STREQ(OrdinalSuffix(o.place), o.suffix) << o.place;
  // One optional sign and then digits to the end of the string, within int's range; anything else
  // gives an empty optional, not a partial value.
  EXPECT_EQ(ParseStrictInt("250"), 250);
  EXPECT_EQ(ParseStrictInt("-3"), -3);
  EXPECT_EQ(ParseStrictInt("+5"), 5);
  for (const char* bad :
       {"", "+", "-", " 5", "5 ", "12abc", "1e3", "0x10", "99999999999", "+-1", "1.0"})
    EXPECT_FALSE(ParseStrictInt(bad).has_value()) << bad;
}

}  // namespace

namespace {

TEST_F(RacePartsTest, TournamentPanelsOpenAfterTheirGameTimeDelayAndReplayReadsItsProgress) {
  RaceUI* ui = Screen();
  Frames(1);
  int trees = 0;
  RaceUILinks::showTournamentTree = [&trees] { ++trees; };
  // Both delays run side by side from this moment, so the second panel is due at 8 s, not at 3 +
  // 8.
  RaceEvents::tournamentPanel.Emit(TournamentPanel::RaceComplete, 3.0f);
  RaceEvents::tournamentPanel.Emit(TournamentPanel::TreeChart, 8.0f);
  Frames(140);  // 2.8 s
  EXPECT_FALSE(ui->tournamentRaceCompletePanel->activeSelf());
  engine::Time::timeScale = 0.0f;  // paused: game-time delays hold
  Frames(100);
  EXPECT_FALSE(ui->tournamentRaceCompletePanel->activeSelf());
  engine::Time::timeScale = 1.0f;
  // Game time is now 2.8 + 0.4 = 3.2 s, just past the first delay. Counting the 2 s of pause, the
  // panel would have opened during it, at 4.8 s.
  Frames(20);
  EXPECT_TRUE(ui->tournamentRaceCompletePanel->activeSelf());
  EXPECT_EQ(trees, 0);
  // Another 5.2 s brings game time to 8.4 s, past the tree's delay, and the link must have been
  // called exactly once.
  Frames(260);
  EXPECT_EQ(trees, 1);
  ui->ShowTournamentCompletePanel(0.0f);
  EXPECT_TRUE(ui->tournamentCompletePanel->activeSelf()) << "a zero wait opens it at once";

  ui->ShowReplayUI();
  EXPECT_EQ(ui->progressBar->fillAmount(), 0.0f) << "no replay yet";
  // The progress is read while ShowReplayUI runs, so it has to be called again to pick up the new
  // value; no frame passes before the check.
  RaceUILinks::replayPercent = [] { return 0.4f; };
  ui->ShowReplayUI();
  EXPECT_FLOAT_EQ(ui->progressBar->fillAmount(), 0.4f);
}

}  // namespace
