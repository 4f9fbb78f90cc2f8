// Tweens on game and real time (fade, move, pulse, typing, count-up) and the
// shared theme file.
#include <fstream>
#include <string>
#include <vector>

#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/tween.h"
#include "engine/ui/ui_theme.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// Checks tweens by counting frames of 0.02 s, so 50 frames make one second, and checks that theme
// files are read or refused. Each tween test starts a tween on a widget of its own, runs frames to
// a known moment and compares the value reached there. The theme tests need no scene and work on
// UiTheme objects directly.
class TweenTest : public UiTest {
 protected:
  void TearDown() override {
    // The time scale is shared by the whole program, and tests here set it to 0, so it is put back
    // even when a test ends early; otherwise later tests would run paused.
    Time::timeScale = 1.0f;
    UiTest::TearDown();
  }
};

TEST_F(TweenTest, AFadeRunsOnGameTimeAndStopsWhileTheGameIsPaused) {
  auto* panel = Widget("Pause panel", {640, 360}, {400, 300});
  auto* group = panel->AddComponent<CanvasGroup>();
  int done = 0;
  // The fade is linear from alpha 1: after 0.2 of its 0.5 s, 40 % is gone and 0.6 is left.
  Tween::Fade(group, 0.0f, 0.5f).OnComplete([&] { ++done; });
  Frames(10);  // 0.2 s
  EXPECT_NEAR(group->alpha, 0.6f, 1e-4f);
  Time::timeScale = 0.0f;
  // A full second of frames, longer than the whole fade, so a tween that ignored the pause would
  // have finished.
  Frames(50);
  EXPECT_NEAR(group->alpha, 0.6f, 1e-4f) << "paused";
  Time::timeScale = 1.0f;
  // The remaining 0.3 s. The end value is compared exactly, without a tolerance.
  Frames(15);
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenTest, RealTimeTweensRunWhilePaused) {
  auto* label = Widget("Reward", {640, 360}, {400, 80});
  Text* text = label->AddComponent<Text>();
  Time::timeScale = 0.0f;
  std::vector<float> seen;
  // Real time is what lets this run, as the time scale is 0.
  Tween::Value(text, 0, 1500, 1.0f, [&](float v) { seen.push_back(v); }).SetTime(TweenTime::Real);
  Frames(50);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 1500.0f) << "a count-up reaches its end exactly";
  // Index 24 is the 25th call, one per frame, so 0.5 s have passed and half of 1500 is shown.
  EXPECT_NEAR(seen[24], 750.0f, 1.0f);
}

TEST_F(TweenTest, TypingShowsWholeCodePointsAndKeepsTagsWhole) {
  struct Case {
    const char* full;
    std::vector<std::string> steps;  // after each 0.02 s frame at 50 characters per second
  };
  const Case cases[] = {
      {"冲!", {"冲", "冲!"}},
      {"<color=red>新纪录</color>!",
       {"<color=red>新</color>", "<color=red>新纪</color>", "<color=red>新纪录</color>",
        "<color=red>新纪录</color>!"}},
      {"a<b", {"a", "a<", "a<b"}},  // not a tag: typed as it stands
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    auto* go = Widget("Message", {640, 360}, {400, 80});
    Text* text = go->AddComponent<Text>();
    // 50 characters per second times 0.02 s is one code point per frame. A Chinese character takes
    // three bytes in UTF-8, so cutting by bytes would split it. Tags take no time, and an open one
    // is closed in each partial text.
    Tween::Typing(text, c.full, 50.0f);
    EXPECT_EQ(text->displayedText(), "");
    for (const std::string& step : c.steps) {
      Frames();
      EXPECT_EQ(text->text, step);
    }
    Destroy(go);
    Frames();
  }
}

TEST_F(TweenTest, AMoveSlidesAndANewOneOnTheSameWidgetTakesOver) {
  auto* go = Widget("Banner", {0, 0}, {200, 50});
  auto* rt = go->GetComponent<RectTransform>();
  TweenHandle first = Tween::Move(rt, {100, 0}, 1.0f);
  Frames(25);
  EXPECT_NEAR(rt->anchoredPosition.x, 50.0f, 1e-3f);
  // Both moves drive x. If the first kept running, it would have x at 70 by 0.7 s, not at 50.
  Tween::Move(rt, {50, 100}, 0.2f).SetEase(Ease::OutQuad);
  EXPECT_FALSE(first.IsActive());
  Frames(10);
  EXPECT_EQ(rt->anchoredPosition, Vector2(50, 100));
}

TEST_F(TweenTest, APulseGrowsAndComesBackAndAKilledOneRestoresTheScale) {
  auto* go = Widget("Countdown", {640, 360}, {200, 200});
  TweenHandle pulse = Tween::ScalePulse(go, 1.5f, 0.4f);
  pulse.SetLoops(-1);
  Frames(10);  // half a period: the peak
  EXPECT_NEAR(go->transform()->localScale().x, 1.5f, 1e-3f);
  // 0.5 s in all, past the 0.4 s period and into the second loop, so the scale is off 1 when Kill
  // has to restore it.
  Frames(15);
  EXPECT_TRUE(pulse.IsActive()) << "loops until killed";
  pulse.Kill();
  EXPECT_EQ(go->transform()->localScale(), Vector3(1.0f));
}

TEST_F(TweenTest, ATweenEndsSilentlyWithItsOwner) {
  auto* go = Widget("Lamp", {640, 360}, {50, 50});
  Image* img = go->AddComponent<Image>();
  int done = 0;
  Tween::Fade(img, 0.0f, 1.0f).OnComplete([&] { ++done; });
  Frames(5);
  Destroy(go);
  // 1.2 s, longer than the fade, so a tween that outlived its image would have called OnComplete
  // by now.
  Frames(60);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Tween::activeCount(), 0);
}

TEST(UiThemeTest, TheShippedThemeReadsAndStylesTheFocus) {
  UiTheme theme;
  std::string error;
  ASSERT_TRUE(UiTheme::Load(UiTheme::DefaultPath(), theme, &error)) << error;
  // The resolution and the text colour are compared with the shipped file, so changing them there
  // means changing them here; sizes need only be above zero.
  EXPECT_EQ(theme.referenceResolution, Vector2(1280, 720));
  EXPECT_GT(theme.fontSize("body"), 0.0f);
  EXPECT_GT(theme.space("buttonHeight"), 0.0f);
  EXPECT_EQ(theme.color("text"), Color::White());
  ASSERT_NE(theme.font(), nullptr);
  // Making a theme current also hands its focus colour to the event system.
  UiTheme::SetCurrent(theme);
  EXPECT_EQ(EventSystem::focusHighlightColor, theme.color("focus"));
  // A missing name shows as magenta rather than passing unseen.
  EXPECT_EQ(theme.color("no such colour"), (Color{1, 0, 1, 1}));
}

TEST(UiThemeTest, ABrokenThemeIsRefusedWithTheReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  const Case cases[] = {
      {"{", "not JSON"},
      {"[1, 2]", "not a JSON object"},
      {R"({"colors": {"text": "#12"}})", "colors.text"},
      {R"({"fontSizes": {"body": -4}})", "fontSizes.body"},
      {R"({"spacing": {"gap": "wide"}})", "spacing.gap"},
      {R"({"referenceResolution": [1280]})", "referenceResolution"},
      {R"({"fonts": {"title": 3}})", "fonts.title"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    UiTheme t;
    // A value to recognise: a refused theme must leave the target untouched, not half filled in.
    t.focusWidth = 7.0f;
    std::string error;
    EXPECT_FALSE(UiTheme::Parse(c.json, "/tmp", t, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(t.focusWidth, 7.0f) << "left as it was";
  }
  UiTheme t;
  // A relative font path is joined to the directory passed in. The error pointer may be left out.
  ASSERT_TRUE(UiTheme::Parse(R"({"fonts": {"title": "fonts/title.ttf"}})", "/data/ui", t));
  EXPECT_EQ(t.fonts["title"], "/data/ui/fonts/title.ttf");
  std::string error;
  EXPECT_FALSE(UiTheme::Load("/nonexistent/theme.json", t, &error));
  EXPECT_NE(error.find("/nonexistent/theme.json"), std::string::npos);
}

}  // namespace
