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
