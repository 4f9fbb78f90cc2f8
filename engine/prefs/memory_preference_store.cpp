/*
 * Keeps preferences in a map in memory and writes them nowhere else, so they last only as long as
 * the object.
 */
#include "engine/prefs/memory_preference_store.h"

namespace engine {

// With duplicate keys the last entry wins.
MemoryPreferenceStore::MemoryPreferenceStore(std::vector<PrefEntry> entries) {
  for (PrefEntry& entry : entries)
    values_.insert_or_assign(std::move(entry.key), std::move(entry.value));
}

// Returns copies, so the store keeps its values.
std::vector<PrefEntry> MemoryPreferenceStore::TakeInitialEntries() {
  std::vector<PrefEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) entries.push_back({key, value});
  return entries;
}

bool MemoryPreferenceStore::Put(std::string_view key, const PrefValue& value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  return true;
}

// An absent key counts as success.
bool MemoryPreferenceStore::Erase(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  return true;
}

bool MemoryPreferenceStore::EraseAll() {
  values_.clear();
  return true;
}

}  // namespace engine
