#pragma once
// The number texts of the race screen, the same whatever the machine's
// locale: whole numbers with "," thousands groups ("12,500"), the shortest
// float text that reads back to the same value ("123.5"), the English
// ordinal suffix of a place, and a strict integer parse for reward texts.
#include <optional>
#include <string>
#include <string_view>

// Whole number with comma groups: 12500 → "12,500", -1234 → "-1,234".
std::string GroupedInteger(long long value);
// The integer part (toward zero) of `value`, grouped; NaN reads 0.
std::string GroupedWhole(float value);
// The shortest text of `value` that parses back to the same float, with a
// "." decimal point and no exponent for ordinary magnitudes: 123.5f →
// "123.5", 87.0f → "87".
std::string ShortestFloat(float value);
// "st" for 1, "nd" for 2, "rd" for 3, "th" for every other number (11, 12,
// 13 and 21 included).
const char* OrdinalSuffix(int place);
// An optional sign and decimal digits only, within int's range; nothing
// else (no spaces, no "1e3", no "12abc").
std::optional<int> ParseStrictInt(std::string_view text);
