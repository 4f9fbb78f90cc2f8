#pragma once
// Reads and writes the save record (SaveData::Instance()) as
// "SavedGame.json" in the data directory, with its digest.
//
// Digest: SHA-256 (OpenSSL) over the file text of a copy of the record with
// language 40 and an empty digest, as 64 lowercase hex digits; so only the
// language may be changed in the file without a reset. It detects accidental
// edits only: anyone can recompute it.
//
// Saving is atomic: the text goes to "SavedGame.json.tmp", is flushed to the
// disk (fsync), the current file is kept as "SavedGame.json.bak", and the
// temporary file is renamed over "SavedGame.json". A crash at any moment
// leaves the old or the new file, never a broken one.
//
// Loading a file that is not readable, over kMaxFileBytes, not JSON, of the
// wrong shape or types, without a digest or with a digest that does not
// match resets the record to defaults with the warning "Save file
// modification detected, Resetting your progress !"; the damaged file is
// moved aside as "SavedGame.json.damaged-<UTC time>" (never deleted) and a
// fresh file is written. Main thread only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "shell/save/save_data.h"

enum class SaveLoadResult {
  NewGame,  // there was no file; a new one was written
  Loaded,   // the file was read and its digest matched
  Reset,    // the file was damaged or changed: defaults, the old file kept aside
};

class Zenn_SaveLoad {
 public:
  static constexpr const char* kFileName = "SavedGame.json";
  static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

  // Writes SaveData::Instance() (its digest set first). False, with an error
  // logged, when the file could not be written; the old file is then intact.
  static bool SaveProgress();
  static SaveLoadResult LoadProgress();
  // Removes the save file (its .bak and damaged copies stay).
  static void DeleteProgress();
  static std::filesystem::path GetSavePath();
  // SHA-256 of the text's bytes as 64 lowercase hex digits.
  static std::string HashGenerator(std::string_view text);
  // The copy of SaveData::Instance() the digest is computed over.
  static SaveData SaveObjectCreator();
  static SaveData SaveObjectCreator(const SaveData& of);
  static std::string DigestOf(const SaveData& data);
};
