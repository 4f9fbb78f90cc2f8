#pragma once
// A back end of the preference store. PlayerPrefs keeps the process's copy of
// every value in memory and writes each change through to one of these; a
// back end only has to keep what it is given and hand it back on the next open.
//
// Every call returns false on failure and leaves the reason in LastError().
// Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/pref_value.h"

namespace engine {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  // The entries the store held when it was opened. Called once, by
  // PlayerPrefs, to fill its cache.
  virtual std::vector<PrefEntry> TakeInitialEntries() = 0;

  // Stores value under key (replacing any value of any type), durably: when
  // this returns true the value survives the process being killed.
  virtual bool Put(std::string_view key, const PrefValue& value) = 0;
  virtual bool Erase(std::string_view key) = 0;
  virtual bool EraseAll() = 0;

  // Where the values live, for log lines ("memory", or the file path).
  virtual std::string Describe() const = 0;
  virtual std::string LastError() const = 0;

  // A file back end whose file was deleted or replaced while open: writes
  // would go to a file nobody will read again.
  virtual bool Gone() const { return false; }
  // A fresh, empty back end at the same place (null when it cannot be made).
  virtual std::unique_ptr<PreferenceStore> Recreate() const { return nullptr; }
};

}  // namespace engine
