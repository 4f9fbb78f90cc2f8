#include "race/core/player_data.h"

#include <climits>
#include <cstdint>

#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

// An engine context that starts or ends forgets the balance held in memory
// (the store it mirrors is reset with it).
bool RegisterPlayerDataReset() {
  return engine::EngineContext::RegisterService(&PlayerData::currency, [] {
    PlayerData::currency = 0;
    PlayerData::startingCurrency = 0;
  });
}

namespace {
constexpr const char* kCurrencyKey = "Currency";
}

void PlayerData::LoadCurrency() {
  if (engine::PlayerPrefs::HasKey(kCurrencyKey)) {
    currency = engine::PlayerPrefs::GetInt(kCurrencyKey, currency);
  } else {
    ClearData();
  }
}

bool PlayerData::SaveCurrency() { return engine::PlayerPrefs::SetInt(kCurrencyKey, currency); }

bool PlayerData::AddCurrency(int amount) {
  // Another component may have changed the stored balance since this process
  // last read it: add to what is stored.
  const int64_t stored = engine::PlayerPrefs::GetInt(kCurrencyKey, currency);
  int64_t sum = stored + amount;
  if (sum > INT_MAX) sum = INT_MAX;
  if (sum < INT_MIN) sum = INT_MIN;
  currency = static_cast<int>(sum);
  if (SaveCurrency()) return true;
  currency = static_cast<int>(stored);  // the store kept the old balance
  return false;
}

bool PlayerData::DeductCurrency(int amount) {
  const int balance = engine::PlayerPrefs::GetInt(kCurrencyKey, currency);
  currency = balance;
  if (amount < 0 || amount > balance) return false;
  currency = balance - amount;
  if (SaveCurrency()) return true;
  currency = balance;  // the store kept the old balance
  return false;
}

void PlayerData::ClearData() {
  currency = startingCurrency;
  SaveCurrency();
  engine::Log::Info("Player data has been reset.");
}

bool PlayerData::Unlock(const std::string& key) { return engine::PlayerPrefs::SetInt(key, 1); }
