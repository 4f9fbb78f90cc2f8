#pragma once
// The in-memory back end: values live as long as the process. The default
// store until the game opens a file, and the one tests use.
#include <map>
#include <string>

#include "engine/prefs/preference_store.h"

namespace engine {

class MemoryPreferenceStore final : public PreferenceStore {
 public:
  MemoryPreferenceStore() = default;
  // Starts with the given entries, as if they had been stored before.
  explicit MemoryPreferenceStore(std::vector<PrefEntry> entries);

  std::vector<PrefEntry> TakeInitialEntries() override;
  bool Put(std::string_view key, const PrefValue& value) override;
  bool Erase(std::string_view key) override;
  bool EraseAll() override;
  std::string Describe() const override { return "memory"; }
  std::string LastError() const override { return {}; }

 private:
  std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace engine
