/*
 * Checks FormatN0's thousands commas, sign and rounding, where halves go away from zero: -1234.5
 * gives "-1,235".
 */
#include "race/scoring/number_text.h"

#include <gtest/gtest.h>

TEST(NumberText, GroupsOfThreeWithoutDecimals) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.0, "0"},          {999.4, "999"},           {999.5, "1,000"},   {2000.0, "2,000"},
               {18000.0, "18,000"}, {1234567.0, "1,234,567"}, {-1234.5, "-1,235"}};
  for (const auto& c : cases) EXPECT_EQ(FormatN0(c.value), c.text) << c.value;
}
