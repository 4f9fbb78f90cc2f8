// The tournament file's checks: what loads, and the field each bad file is
// refused for.
#include "tournament/manager/tournament_data.h"

#include <gtest/gtest.h>

namespace {

// The one valid document, which each refusal case breaks with a single text edit. The snippets
// those cases look for must stand here exactly as written, spacing included, so reformatting this
// string makes them miss.
const std::string kGood = R"({
  "aiNames": ["威廉", "Ann"],
  "aiAvatars": [{"name": "red", "background": [1, 0.5, 0], "helmet": [0, 0, 0],
                 "visor": [0.1, 0.1, 0.1], "stripe": [1, 1, 1]}],
  "tournaments": [{"title": "青铜杯", "entryFeeCoins": 0, "winPrizeCoins": 2000,
                   "trophy": {"name": "bronze", "metal": [0.8, 0.5, 0.2], "base": [0, 0, 0]}}]
})";

// Swaps the first occurrence only. A missing snippet fails the test through EXPECT, since gtest's
// ASSERT macros need a function that returns void, and the text then comes back unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(TournamentDataTest, AGoodFileLoads) {
  auto data = ParseTournamentData(kGood, "t.json");
  ASSERT_TRUE(data) << data.error().ToString();
  EXPECT_EQ(data.value().aiNames, (std::vector<std::string>{"威廉", "Ann"}));
  ASSERT_EQ(data.value().tournaments.size(), 1u);
  EXPECT_EQ(data.value().tournaments[0].title, "青铜杯");
  EXPECT_EQ(data.value().tournaments[0].winPrizeCoins, 2000);
  EXPECT_FLOAT_EQ(data.value().aiAvatars[0].background.g, 0.5f);
}

TEST(TournamentDataTest, TheShippedFileLoads) {
  auto data = LoadTournamentData();
  ASSERT_TRUE(data) << data.error().ToString();
  // A lower bound, so adding tournaments to the shipped file does not break the test.
  EXPECT_GE(data.value().tournaments.size(), 3u);
}

struct BadCase {
  std::string name;
  std::string from, to;
  std::string field;
};

class TournamentDataRefusalTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(TournamentDataRefusalTest, NamesTheBadField) {
  const BadCase& c = GetParam();
  auto data = ParseTournamentData(Replace(kGood, c.from, c.to), "t.json");
  ASSERT_FALSE(data);
  EXPECT_EQ(data.error().field, c.field) << data.error().ToString();
  EXPECT_EQ(data.error().file, "t.json");
}

// Each edit leaves the JSON well formed, so the refusal comes from the field and not from the
// syntax. NoAvatars and NoTournaments put an empty list under the real key and move the old one to
// "x". 2000000000 still fits a 32-bit int, so HugePrize tests a limit on the prize rather than
// integer overflow. Paths count from zero: 1.5 is the second number of the first avatar's
// background, hence aiAvatars[0].background[1].
INSTANTIATE_TEST_SUITE_P(
    Refusals, TournamentDataRefusalTest,
    ::testing::Values(
        BadCase{"NoNames", R"(["威廉", "Ann"])", "[]", "aiNames"},
        BadCase{"BlankName", R"("Ann")", R"(" ")", "aiNames[1]"},
        BadCase{"NameNotText", R"("Ann")", "7", "aiNames[1]"},
        BadCase{"NoAvatars", R"("aiAvatars": [{)", R"("aiAvatars": [], "x": [{)", "aiAvatars"},
        BadCase{"ColourOutOfRange", "[1, 0.5, 0]", "[1, 1.5, 0]", "aiAvatars[0].background[1]"},
        BadCase{"ColourTooShort", "[1, 0.5, 0]", "[1, 0.5]", "aiAvatars[0].background"},
        BadCase{"NegativeFee", R"("entryFeeCoins": 0)", R"("entryFeeCoins": -5)",
                "tournaments[0].entryFeeCoins"},
        BadCase{"HugePrize", "2000", "2000000000", "tournaments[0].winPrizeCoins"},
        BadCase{"BlankTitle", "青铜杯", "  ", "tournaments[0].title"},
        BadCase{"NoTrophy", R"("trophy")", R"("prize")", "tournaments[0].trophy"},
        BadCase{"NoTournaments", R"("tournaments": [{)", R"("tournaments": [], "x": [{)",
                "tournaments"}),
    [](const auto& info) { return info.param.name; });

TEST(TournamentDataTest, NotJsonIsRefusedNamingTheFile) {
  auto data = ParseTournamentData("{ not json", "t.json");
  ASSERT_FALSE(data);
  EXPECT_EQ(data.error().file, "t.json");
}

}  // namespace
