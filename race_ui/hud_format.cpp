/*
 * Turns numbers into text and text into integers through free functions that keep no state.
 * GroupedWhole reduces a float to a whole number in range and leaves the commas to GroupedInteger.
 * ParseStrictInt reports failure as an empty optional, so a valid 0 stays distinct from bad text.
 */
#include "race_ui/hud_format.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

std::string GroupedInteger(long long value) {
  const bool negative = value < 0;
  // Through unsigned so the smallest long long has a magnitude too.
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                          : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (negative) out.push_back('-');
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: in "12500" three remain at i
    // = 2, giving "12,500". The i > 0 test keeps "123" from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string GroupedWhole(float value) {
  if (std::isnan(value)) return "0";
  const double t = std::trunc(static_cast<double>(value));
  // As a double this rounds up to 2^63, one past the largest long long, so the tests below must
  // include equality. Casting a value outside the range is undefined; infinities are caught here
  // too.
  const double lim = static_cast<double>(std::numeric_limits<long long>::max());
  if (t >= lim) return GroupedInteger(std::numeric_limits<long long>::max());
  if (t <= -lim) return GroupedInteger(std::numeric_limits<long long>::min());
  return GroupedInteger(static_cast<long long>(t));
}

std::string ShortestFloat(float value) {
  char buffer[64];
  // std::to_chars without a precision gives the shortest round-trip text in
  // the "C" locale whatever the process locale is.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

const char* OrdinalSuffix(int place) {
  switch (place) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}

std::optional<int> ParseStrictInt(std::string_view text) {
  if (text.empty()) return std::nullopt;
  size_t start = 0;
  if (text[0] == '+') start = 1;  // from_chars takes '-' but not '+'
  if (start == text.size()) return std::nullopt;
  if (text[start] == '+' || text[start] == ' ') return std::nullopt;
  int value = 0;
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(first, last, value);
  // "12abc" stops at the "a", so ptr is not last; "3000000000" sets ec because it does not fit an
  // int.
  if (ec != std::errc() || ptr != last) return std::nullopt;
  // With the plus skipped, "+-5" would otherwise read as -5.
  if (start == 1 && text.size() > 1 && text[1] == '-') return std::nullopt;
  return value;
}
