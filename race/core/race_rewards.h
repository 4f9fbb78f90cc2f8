#pragma once
// The reward of one finishing position: entry 0 of the race manager's list
// pays first place, entry 1 second place, and so on.
#include <string>

struct RaceRewards {
  int currency = 0;           // paid when 1 or more
  std::string vehicleUnlock;  // store key of a vehicle to unlock; empty: none
  std::string trackUnlock;    // store key of a track to unlock; empty: none
};
