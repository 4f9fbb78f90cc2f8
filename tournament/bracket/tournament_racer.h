#pragma once
// One entry of a bracket: the player or a computer racer. Entries are shared
// by reference between the matches they take part in (a quarter-final winner
// is the very record that enters the semi-final).
#include <memory>
#include <string>

namespace engine {
struct Sprite;
}

struct TournamentRacer {
  // Shown on the bracket and given to the computer opponent of the race.
  std::string name;
  // Shown on the bracket and the result panels; may be empty.
  std::shared_ptr<engine::Sprite> avatarImage;
  bool isPlayer = false;
};

using TournamentRacerPtr = std::shared_ptr<TournamentRacer>;
