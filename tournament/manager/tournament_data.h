#pragma once
// The tournament list as content data (content/tournaments.json): the names
// and helmet avatars of the computer entries, and each tournament's title,
// entry fee, prize and trophy, in card order. Read and checked once; a file
// that does not pass offers no tournament at all (the manager logs why).
//
//   {
//     "aiNames":   ["威廉", ...],                       at least one
//     "aiAvatars": [{"name": "red", "background": [r,g,b], "helmet": [r,g,b],
//                    "visor": [r,g,b], "stripe": [r,g,b]}, ...],   at least one
//     "playerAvatar": {... as an avatar},                 optional
//     "tournaments": [{"title": "青铜杯", "entryFeeCoins": 500,
//                      "winPrizeCoins": 2000,
//                      "trophy": {"name": "bronze", "metal": [r,g,b],
//                                 "base": [r,g,b]}}, ...]          1 to 16
//   }
// Colours are 0..1. Fees and prizes are 0..100000000 coins; names and titles
// are 1 to 64 bytes of text that is not only whitespace.
#include <optional>
#include <string>
#include <vector>

#include "content/builder/common/load_error.h"
#include "engine/scene/mesh.h"

struct HelmetAvatarData {
  std::string name;
  engine::Color background, helmet, visor, stripe;
};

struct TrophyData {
  std::string name;
  engine::Color metal, base;
};

struct TournamentEntryData {
  std::string title;
  int entryFeeCoins = 0;
  int winPrizeCoins = 0;
  TrophyData trophy;
};

struct TournamentData {
  std::vector<std::string> aiNames;
  std::vector<HelmetAvatarData> aiAvatars;
  std::optional<HelmetAvatarData> playerAvatar;  // the player's, when the menu shows none
  std::vector<TournamentEntryData> tournaments;
};

inline constexpr const char* kTournamentDataFile = "tournaments.json";
inline constexpr int kMaxTournaments = 16;
inline constexpr int kMaxTournamentCoins = 100000000;

// Parses and checks the text of a tournament file (`file` names it in errors).
content::Loaded<TournamentData> ParseTournamentData(const std::string& text,
                                                    const std::string& file);
// content/tournaments.json, or the error that stopped it.
content::Loaded<TournamentData> LoadTournamentData();
