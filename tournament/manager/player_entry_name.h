#pragma once
// The name the player's bracket entry carries: the stored "PlayerName", or
// "你" (you) when it is empty, only whitespace, or the no-name placeholder
// "(无名)". The test upper-cases ASCII letters only, so Chinese names pass
// through unchanged; a real name is used exactly as stored.
#include <string>
#include <string_view>

inline constexpr const char* kPlayerEntryDefaultName = "你";

std::string PlayerEntryName(std::string_view stored);
// Upper case for a-z only; every other byte (UTF-8 included) kept.
std::string AsciiUpper(std::string_view text);
