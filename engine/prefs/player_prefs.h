#pragma once
// The game's preference store: integer, float and text values under
// case-sensitive keys.
//
// The process's copy of every value lives in memory (reads are a hash look-up,
// cheap enough for every frame) and each change is written through to the
// back end at once. A change whose write fails returns false, logs a line and
// leaves the value as it was, so what the game reads is always what is stored.
//
// Back ends: memory (the default until the game opens a file, and for tests)
// or an SQLite file, normally prefs.db in the data directory. A file that is
// damaged, or is not a readable file, is moved aside (renamed, never
// deleted), a fresh store is created in its place, and the game goes on. A
// readable file that may not be written is used read-only (every change is
// refused and logged), never moved aside. A store file deleted while the
// game runs is said once and made again, with every value the game holds,
// on the next change.
//
// Text read from a store file (and text given to SetString) that is not
// valid UTF-8 has its malformed bytes replaced by U+FFFD as it enters.
//
// A value stored as one type reads as absent through the getters of the other
// types (they return their default); HasKey is true for any type.
// Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"

namespace engine {

struct PrefsOpenResult {
  enum class Outcome {
    Opened,          // the file was opened (or created)
    OpenedReadOnly,  // the file may be read but not written: values read, changes refused
    Recovered,       // the file was damaged: moved to movedAside, a fresh store made
    InMemory         // no file could be used: values last until the process ends
  };
  Outcome outcome = Outcome::InMemory;
  std::filesystem::path path;        // the file asked for
  std::filesystem::path movedAside;  // where the damaged file went (Recovered)
  std::string message;               // what went wrong, when it did
  bool usesFile() const { return outcome != Outcome::InMemory; }
};

class PlayerPrefs {
 public:
  static constexpr const char* kFileName = "prefs.db";

  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");

  // True once the value is stored durably. A NaN float is refused.
  static bool SetInt(std::string_view key, int value);
  static bool SetFloat(std::string_view key, float value);
  static bool SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  // True when the key is gone afterwards (also when it was never there).
  static bool DeleteKey(std::string_view key);
  static bool DeleteAll();
  // Every change is already committed; kept for callers that save explicitly.
  static bool Save();

  // Switches to the SQLite file at path, loading what it holds. Never leaves
  // the game without a store: see PrefsOpenResult.
  static PrefsOpenResult OpenFile(const std::filesystem::path& path,
                                  const SqliteStoreOptions& options = {});
  // Opens prefs.db in the data directory (engine/app/data_directory.h).
  static PrefsOpenResult OpenDefaultFile();
  // Switches to a fresh, empty in-memory store.
  static void UseMemory();
  // Switches to the given back end, loading what it holds.
  static void UseStore(std::unique_ptr<PreferenceStore> store);

  // Where values are written ("memory" or the file path).
  static std::string StoreDescription();
};

}  // namespace engine
