#pragma once
// A racer's driver: the player's controls or a computer driver. PlayerControl
// and OpponentControl (vehicles/) implement it; the race switches them when a
// racer finishes, is knocked out or is handed back to the player. Found with
// GetComponent<RacerControl>() / GetComponents<RacerControl>().
#include "race/core/race_types.h"

enum class RacerControlRole { Player, Opponent };

class RacerControl {
 public:
  virtual ~RacerControl() = default;
  virtual RacerControlRole controlRole() const = 0;
  // Switches the driver component on or off.
  virtual void SetControlEnabled(bool enabled) = 0;
  virtual bool controlEnabled() const = 0;
  // Computer drivers take the race's difficulty; the player's ignore it.
  virtual void SetDifficulty(AiDifficulty /*difficulty*/) {}
};
