#pragma once
// The texts the race screen writes while a race runs, in the current
// language: a key of the string tables with its arguments ("race.hud.lap",
// {"2", "3"} -> "Lap 2/3"). In Arabic the HUD's numbers are written with
// Arabic-Indic digits (FixArabic), so a lap line reads "اللفة ٢/٣".
#include <string>
#include <string_view>
#include <vector>

// The key's text with "{0}", "{1}"... replaced by `args`, digits fixed for
// Arabic. A key missing from every table reads as the key itself.
std::string HudText(std::string_view key, const std::vector<std::string>& args = {});
// A text made elsewhere (a place number, a time, a message of the race) as
// the HUD shows it: with Arabic-Indic digits in Arabic, unchanged otherwise.
std::string HudDigits(std::string_view text);
// The place's ordinal suffix in the current language (OrdinalSuffix's
// "st", "nd", "rd", "th" in English; none in Arabic).
std::string HudOrdinalSuffix(int place);
