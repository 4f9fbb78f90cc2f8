#include "race/core/format_time.h"

#include <cmath>
#include <cstdio>

std::string FormatRaceTime(float seconds) {
  if (!(seconds > 0.0f)) return "00:00:00";  // also NaN
  // Keeps the integer conversions defined for absurd values (infinity).
  if (seconds > 1.0e12f) seconds = 1.0e12f;
  // Float arithmetic throughout, so 83.456 keeps its 45 hundredths.
  const long long minutes = static_cast<long long>(std::floor(seconds / 60.0f));
  const long long wholeSeconds = static_cast<long long>(seconds) % 60;
  const long long hundredths = static_cast<long long>(seconds * 100.0f) % 100;
  char text[64];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", minutes, wholeSeconds, hundredths);
  return text;
}
