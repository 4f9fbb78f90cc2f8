#pragma once
// The player's currency balance: process-wide, mirrored in the preference
// store under "Currency". Every change of the balance goes through here and
// is written at once.
#include <string>

class PlayerData {
 public:
  // The balance of a profile with no stored balance.
  static inline int startingCurrency = 0;
  // The balance as last loaded or changed in this process.
  static inline int currency = 0;

  // "Currency" from the store, or ClearData() when it is absent.
  static void LoadCurrency();
  // Stores `currency`; false when the store refused the write.
  static bool SaveCurrency();
  // Adds to the stored balance (the in-memory one when the key is absent),
  // saturating at the int range, and saves.
  static bool AddCurrency(int amount);
  // Takes `amount` from the stored balance when it can pay it. Refused (no
  // change, nothing written, false) for a negative amount or one above the
  // balance; callers unlock a purchase only on true.
  static bool DeductCurrency(int amount);
  // Back to `startingCurrency`, saved; logs "Player data has been reset."
  static void ClearData();
  // Stores the integer 1 under `key`.
  static bool Unlock(const std::string& key);
};

// Registers the reset of the balance with the engine context (player_data.cpp);
// called from this header so that every program using them registers it.
bool RegisterPlayerDataReset();
[[maybe_unused]] inline const bool kPlayerDataResetRegistered = RegisterPlayerDataReset();
