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

// A time of more than 0 s split as the text shows it. Float arithmetic
// throughout, so 83.456 keeps its 45 hundredths; absurd values (infinity)
// are clamped so the integer conversions stay defined.
struct TimeParts {
  long long minutes, seconds, hundredths;
};

TimeParts Split(float seconds) {
  if (seconds > 1.0e12f) seconds = 1.0e12f;
  return {static_cast<long long>(std::floor(seconds / 60.0f)), static_cast<long long>(seconds) % 60,
          static_cast<long long>(seconds * 100.0f) % 100};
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
  const TimeParts parts = Split(seconds);
  // Every frame for every racer's clocks: no printf.
  text.reserve(15);
  AppendTwoDigits(text, parts.minutes);
  text.push_back(':');
  AppendTwoDigits(text, parts.seconds);
  text.push_back(':');
  AppendTwoDigits(text, parts.hundredths);
}

void RaceClockText::Show(float seconds, std::string& text) {
  if (seconds > 0.0f) {
    const TimeParts parts = Split(seconds);
    if (parts.minutes == minutes_ && parts.seconds == seconds_ && text.size() == size_) {
      text[size_ - 2] = static_cast<char>('0' + parts.hundredths / 10);
      text[size_ - 1] = static_cast<char>('0' + parts.hundredths % 10);
      return;
    }
    FormatRaceTime(seconds, text);
    minutes_ = parts.minutes;
    seconds_ = parts.seconds;
    size_ = text.size();
    return;
  }
  FormatRaceTime(seconds, text);
  minutes_ = seconds_ = -1;
}
