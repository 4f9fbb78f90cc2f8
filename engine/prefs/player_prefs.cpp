#include "engine/prefs/player_prefs.h"

#include <unistd.h>

#include <cmath>
#include <functional>
#include <unordered_map>

#include "engine/app/data_directory.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/store_recovery.h"
#include "engine/prefs/utf8_text.h"

namespace engine {
namespace {

// The is_transparent tag, together with std::equal_to<>, lets the cache be searched by string_view
// without building a std::string for each read.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

struct PrefsState {
  std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>> cache;
  std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
  bool goneReported = false;  // the lost store file was reported and could not be made again
};

PrefsState& State() {
  static PrefsState state;
  // An engine context that starts or ends leaves a fresh, empty in-memory
  // store (a file in use is closed).
  static const bool registered = [] {
    EngineContext::RegisterService(&state, [] { PlayerPrefs::UseMemory(); });
    return true;
  }();
  (void)registered;
  return state;
}

// The pointer leads into the cache and holds until that entry is erased or the cache is cleared.
const PrefValue* Find(std::string_view key) {
  auto& cache = State().cache;
  auto it = cache.find(key);
  return it != cache.end() ? &it->second : nullptr;
}

// Null for a missing key and also for a value of another type. Nothing is converted: after
// SetInt("a", 3), GetFloat("a", 1.5f) returns 1.5.
template <typename T>
const T* FindAs(std::string_view key) {
  const PrefValue* value = Find(key);
  return value != nullptr ? std::get_if<T>(value) : nullptr;
}

// A store file deleted (or replaced) while the game runs would take writes
// into a file nobody reads again. Said once; the store is made again at its
// place and everything the game holds is written into it, so no change is
// lost. False (and said) when it cannot be made again.
bool EnsureStoreThere() {
  PrefsState& state = State();
  if (!state.store->Gone()) return true;
  const std::string where = state.store->Describe();
  std::unique_ptr<PreferenceStore> fresh = state.store->Recreate();
  bool written = fresh != nullptr;
  for (auto it = state.cache.begin(); written && it != state.cache.end(); ++it)
    written = fresh->Put(it->first, it->second);
  if (!written) {
    if (!state.goneReported)
      Log::Error("Preference store " + where +
                 " was deleted while the game ran and could not be made again" +
                 (fresh ? ": " + fresh->LastError() : std::string()) + "; changes are not saved");
    state.goneReported = true;
    return false;
  }
  Log::Error("Preference store " + where +
             " was deleted while the game ran; made it again with the game's current values");
  fresh->TakeInitialEntries();
  state.store = std::move(fresh);
  state.goneReported = false;
  return true;
}

// Text from outside (a store file, a caller's bytes) becomes valid UTF-8
// before anything in the game reads it; the key is named once.
void CheckText(std::string_view key, PrefValue& value) {
  std::string* text = std::get_if<std::string>(&value);
  if (!text || IsValidUtf8(*text)) return;
  *text = ValidUtf8(*text);
  Log::Warning("Preference \"" + ValidUtf8(key) +
               "\" held text that is not UTF-8; its malformed bytes read as U+FFFD");
}

bool Store(std::string_view key, PrefValue value) {
  PrefsState& state = State();
  CheckText(key, value);
  auto it = state.cache.find(key);
  // An unchanged value is already stored; skipping it spares a disk sync for
  // callers that set the same value every frame.
  if (it != state.cache.end() && SamePrefValue(it->second, value)) return true;
  if (!EnsureStoreThere()) {
    Log::Error("Could not save preference \"" + std::string(key) + "\" to " +
               state.store->Describe() + ": the store file is gone");
    return false;
  }
  if (!state.store->Put(key, value)) {
    Log::Error("Could not save preference \"" + std::string(key) + "\" to " +
               state.store->Describe() + ": " + state.store->LastError());
    return false;
  }
  if (it == state.cache.end()) {
    state.cache.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  return true;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  const int* value = FindAs<int>(key);
  return value != nullptr ? *value : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  const float* value = FindAs<float>(key);
  return value != nullptr ? *value : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* value = FindAs<std::string>(key);
  return value != nullptr ? *value : std::string(defaultValue);
}

bool PlayerPrefs::SetInt(std::string_view key, int value) { return Store(key, value); }

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
  // Only NaN is refused here; infinities go on to Store.
  if (std::isnan(value)) {
    Log::Error("Could not save preference \"" + std::string(key) + "\": the value is not a number");
    return false;
  }
  return Store(key, value);
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  return Store(key, std::string(value));
}

// True for a value of any type, so a getter of another type can still return its default.
bool PlayerPrefs::HasKey(std::string_view key) { return Find(key) != nullptr; }

bool PlayerPrefs::DeleteKey(std::string_view key) {
  PrefsState& state = State();
  auto it = state.cache.find(key);
  if (it == state.cache.end()) return true;
  // Made again without the key, when the file is gone.
  if (state.store->Gone()) {
    PrefValue kept = std::move(it->second);
    std::string name = it->first;
    state.cache.erase(it);
    if (EnsureStoreThere()) return true;
    state.cache.emplace(std::move(name), std::move(kept));
    return false;
  }
  if (!state.store->Erase(key)) {
    Log::Error("Could not delete preference \"" + std::string(key) + "\" from " +
               state.store->Describe() + ": " + state.store->LastError());
    return false;
  }
  state.cache.erase(it);
  return true;
}

bool PlayerPrefs::DeleteAll() {
  PrefsState& state = State();
  if (!state.store->EraseAll()) {
    Log::Error("Could not delete the preferences in " + state.store->Describe() + ": " +
               state.store->LastError());
    return false;
  }
  state.cache.clear();
  return true;
}

// Each change is handed to the store as it is made, so nothing is waiting here.
bool PlayerPrefs::Save() { return true; }

void PlayerPrefs::UseStore(std::unique_ptr<PreferenceStore> store) {
  PrefsState& state = State();
  state.cache.clear();
  for (PrefEntry& entry : store->TakeInitialEntries()) {
    CheckText(entry.key, entry.value);
    state.cache.insert_or_assign(std::move(entry.key), std::move(entry.value));
  }
  state.store = std::move(store);
  state.goneReported = false;
}

void PlayerPrefs::UseMemory() { UseStore(std::make_unique<MemoryPreferenceStore>()); }

std::string PlayerPrefs::StoreDescription() { return State().store->Describe(); }

PrefsOpenResult PlayerPrefs::OpenFile(const std::filesystem::path& path,
                                      const SqliteStoreOptions& options) {
  PrefsOpenResult result;
  result.path = path;
  const std::string file = path.string();

  SqliteOpenResult opened = SqlitePreferenceStore::Open(path, options);
  if (opened.store) {
    const bool readOnly = opened.store->readOnly();
    UseStore(std::move(opened.store));
    result.outcome =
        readOnly ? PrefsOpenResult::Outcome::OpenedReadOnly : PrefsOpenResult::Outcome::Opened;
    if (readOnly)
      Log::Warning("Preference store " + file +
                   " is read-only: its values are used, but changes are not saved");
    return result;
  }
  result.message = opened.message;

  // A regular file the game may read is never moved aside unless it is
  // damaged: it holds the player's currency and unlocks.
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  const bool exists = std::filesystem::exists(status);
  const bool readable =
      std::filesystem::is_regular_file(status) && ::access(file.c_str(), R_OK) == 0;
  if (opened.error == StoreOpenError::Corrupt ||
      (opened.error == StoreOpenError::CannotOpen && exists && !readable)) {
    std::string moveError;
    if (std::optional<MovedAside> moved = MoveStoreAside(path, moveError)) {
      Log::Error("Preference store " + file + " is damaged or unreadable (" + opened.message +
                 "); moved it to " + moved->path.string() + " and started a fresh store");
      result.movedAside = moved->path;
      SqliteOpenResult fresh = SqlitePreferenceStore::Open(path, options);
      if (fresh.store) {
        UseStore(std::move(fresh.store));
        result.outcome = PrefsOpenResult::Outcome::Recovered;
        return result;
      }
      result.message = fresh.message;
    } else {
      Log::Error("Preference store " + file + " is damaged or unreadable (" + opened.message +
                 ") and could not be moved aside: " + moveError);
    }
  }
  Log::Error("Could not open the preference store " + file + " (" + result.message +
             "); preferences will last only until the game closes");
  UseMemory();
  result.outcome = PrefsOpenResult::Outcome::InMemory;
  return result;
}

PrefsOpenResult PlayerPrefs::OpenDefaultFile() {
  return OpenFile(DataDirectory::Path() / kFileName);
}

}  // namespace engine
