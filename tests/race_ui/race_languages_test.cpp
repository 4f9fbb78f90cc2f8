// The texts the race screen writes while a race runs, read in each language
// through a whole elimination race on the shipped oval: the countdown's
// last word, the lap line, the clock, the fail panel and the message that
// names who is out. Chinese keeps the game's own texts; in Arabic the
// numbers are Arabic-Indic digits.
#include <algorithm>

#include "engine/locale/localization.h"
#include "race_screen_fixture.h"

namespace {

struct LanguageCase {
  const char* language;
  const char* go;          // the countdown's last word
  const char* lapLine;     // lap 1 of 3
  const char* clockStart;  // the elimination clock's first characters
  const char* failTitle;
  const char* failReason;
  const char* playerOut;  // the message line when the player is eliminated
};

const LanguageCase kCases[] = {
    {"ChineseSimplified", "冲!", "Lap 1/3", "时间: 00:", "ELIMINATED",
     "You were eliminated from the race.", "你 eliminated."},
    {"English", "Go!", "Lap 1/3", "Time: 00:", "ELIMINATED", "You were eliminated from the race.",
     "你 eliminated."},
    {"Arabic", "انطلق!", "اللفة ١/٣", "الوقت: ٠٠:", "أُقصيت", "أُقصيت من السباق.", "أُقصي 你."},
};

class RaceLanguagesTest : public RaceScreenTest,
                          public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void TearDown() override {
    engine::Localization::Instance().SetCurrentLanguage(engine::Localization::kDefaultLanguage);
    RaceScreenTest::TearDown();
  }
};

bool Contains(const std::vector<std::string>& seen, const std::string& text) {
  return std::find(seen.begin(), seen.end(), text) != seen.end();
}

}  // namespace

TEST_P(RaceLanguagesTest, AnEliminationRaceReadsInTheLanguage) {
  const LanguageCase& c = GetParam();
  ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage(c.language));
  Load({0, "Elimination", 3, 3, false});
  const auto& countdown = Record("Countdown");
  const auto& info = Record("RaceInfo");
  ASSERT_TRUE(RunUntil([&] { return race() && race()->raceStarted; }, 20.0f));
  Frames(10);
  EXPECT_TRUE(Contains(countdown, c.go)) << countdown.back();
  EXPECT_EQ(Find("Lap"), c.lapLine);
  const std::string clock = Find("CurrentLapTime");
  EXPECT_EQ(clock.rfind(c.clockStart, 0), 0u) << clock;
  ASSERT_TRUE(RunUntilState(RaceState::KnockedOut, 60.0f));
  Frames(2);
  EXPECT_EQ(Find("FailTitle"), c.failTitle);
  EXPECT_EQ(Find("FailReason"), c.failReason);
  EXPECT_TRUE(Contains(info, c.playerOut)) << (info.empty() ? "" : info.back());
}

INSTANTIATE_TEST_SUITE_P(Languages, RaceLanguagesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.language); });

// A language chosen while the race runs reaches the running texts on the
// next frame, numbers included, and going back restores the default texts.
TEST_F(RaceScreenTest, TheRunningTextsFollowALanguageChangeMidRace) {
  engine::Localization& loc = engine::Localization::Instance();
  Load({0, "Circuit", 3, 2, false});
  ASSERT_TRUE(RunUntil([&] { return race() && race()->raceStarted; }, 20.0f));
  Frames(5);
  EXPECT_EQ(Find("Lap"), "Lap 1/2");
  ASSERT_TRUE(loc.SetCurrentLanguage("arabic"));
  Frames(1);
  EXPECT_EQ(Find("Lap"), "اللفة ١/٢");
  EXPECT_EQ(Find("Rank").rfind("المركز ", 0), 0u) << Find("Rank");
  EXPECT_EQ(Find("BestLapTime"), "الأفضل --:--:--");
  ASSERT_TRUE(loc.SetCurrentLanguage("English"));
  Frames(1);
  EXPECT_EQ(Find("Lap"), "Lap 1/2");
  EXPECT_EQ(Find("BestLapTime"), "Best --:--:--");
  loc.SetCurrentLanguage(engine::Localization::kDefaultLanguage);
}
