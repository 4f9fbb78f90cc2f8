/*
 * Chooses the name for the player's bracket entry and offers the ASCII upper-casing that its test
 * uses.
 */
#include "tournament/manager/player_entry_name.h"

namespace {
bool AsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
}  // namespace

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string PlayerEntryName(std::string_view stored) {
  // Trimming serves the test only: " Ann " comes back with its spaces, while "  " gives the
  // default.
  std::string_view trimmed = stored;
  while (!trimmed.empty() && AsciiSpace(trimmed.front())) trimmed.remove_prefix(1);
  while (!trimmed.empty() && AsciiSpace(trimmed.back())) trimmed.remove_suffix(1);
  if (trimmed.empty() || AsciiUpper(trimmed) == "(无名)") return kPlayerEntryDefaultName;
  return std::string(stored);
}
