#include "race/core/format_time.h"

#include <cmath>

namespace {

// Two digits at least, as "%02lld" writes a value of 0 or more.
void AppendTwoDigits(std::string& out, long long value) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && n < 24);
  if (n < 2) digits[n++] = '0';
  while (n > 0) out.push_back(digits[--n]);
}

}  // namespace

std::string FormatRaceTime(float seconds) {
  std::string text;
  FormatRaceTime(seconds, text);
  return text;
}

void FormatRaceTime(float seconds, std::string& text) {
  text.clear();
  if (!(seconds > 0.0f)) {  // also NaN
    text = "00:00:00";
    return;
  }
  // Keeps the integer conversions defined for absurd values (infinity).
  if (seconds > 1.0e12f) seconds = 1.0e12f;
  // Float arithmetic throughout, so 83.456 keeps its 45 hundredths.
  const long long minutes = static_cast<long long>(std::floor(seconds / 60.0f));
  const long long wholeSeconds = static_cast<long long>(seconds) % 60;
  const long long hundredths = static_cast<long long>(seconds * 100.0f) % 100;
  // Every frame for every racer's clocks: no printf.
  text.reserve(15);
  AppendTwoDigits(text, minutes);
  text.push_back(':');
  AppendTwoDigits(text, wholeSeconds);
  text.push_back(':');
  AppendTwoDigits(text, hundredths);
}
