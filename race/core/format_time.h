#pragma once
// The game's one time text: minutes, seconds and hundredths, two digits at
// least each, joined by colons ("01:23:45" for 83.456 s). Minutes come by
// floor and are not capped (3600 s gives "60:00:00"); seconds and hundredths
// are truncated. A negative time (a count-down clock a frame below zero)
// shows as "00:00:00".
#include <string>

std::string FormatRaceTime(float seconds);
// The same text written into `out` (its buffer is reused).
void FormatRaceTime(float seconds, std::string& out);

// Writes FormatRaceTime(seconds) into a text it wrote before: while the
// minutes and seconds stay, only the hundredths' two digits are rewritten
// (the race clocks run every frame for every racer).
class RaceClockText {
 public:
  void Show(float seconds, std::string& text);

 private:
  long long minutes_ = -1, seconds_ = -1;  // shown in the text (-1: none)
  size_t size_ = 0;
};
