#pragma once
// The SQLite back end: one table in one file (prefs.db in the data directory),
// WAL journal with full sync, one committed transaction per change, so a
// change that returned true survives a crash or a power cut. Keys and values
// are always bound as statement parameters. A locked database is waited for
// (sqlite's busy timeout) and the statement retried a few times before the
// change is reported as failed.
//
// A store file the process may read but not write is opened read-only: its
// values are read, every change is refused (returns false) and the file is
// left as it is.
//
// Table: prefs(key TEXT PRIMARY KEY, kind INTEGER, value), kind 0 = int
// (INTEGER), 1 = float (REAL), 2 = text (TEXT). Keys compare byte for byte,
// so they are case-sensitive.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/preference_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct SqliteStoreOptions {
  int busyTimeoutMs = 1000;  // how long sqlite waits on a lock, per attempt
  int busyRetries = 2;       // further attempts after a busy result
};

enum class StoreOpenError {
  None,
  Corrupt,     // not a database, damaged, or not a preference store
  CannotOpen,  // the file exists but can't be opened for writing
  Unavailable  // locked by another process, missing directory, I/O error...
};

class SqlitePreferenceStore;

struct SqliteOpenResult {
  std::unique_ptr<SqlitePreferenceStore> store;  // set when error == None
  StoreOpenError error = StoreOpenError::None;
  std::string message;  // sqlite's explanation when the open failed
};

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  // Opens or creates the store file and reads every entry. Checks the file's
  // integrity, so a damaged file is reported as Corrupt here rather than
  // failing later.
  static SqliteOpenResult Open(const std::filesystem::path& path,
                               const SqliteStoreOptions& options = {});
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  std::vector<PrefEntry> TakeInitialEntries() override;
  bool Put(std::string_view key, const PrefValue& value) override;
  bool Erase(std::string_view key) override;
  bool EraseAll() override;
  std::string Describe() const override { return path_.string(); }
  std::string LastError() const override { return lastError_; }
  bool Gone() const override;
  std::unique_ptr<PreferenceStore> Recreate() const override;

  const std::filesystem::path& path() const { return path_; }
  bool readOnly() const { return readOnly_; }

 private:
  SqlitePreferenceStore(std::filesystem::path path, SqliteStoreOptions options);
  bool Run(sqlite3_stmt* statement);
  int ReadEntries();    // fills initial_; SQLITE_DONE when all were read
  bool RefuseWrite();   // true (with the reason set) for a read-only store
  void RememberFile();  // notes which file is open, for Gone()

  std::filesystem::path path_;
  SqliteStoreOptions options_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  std::vector<PrefEntry> initial_;
  std::string lastError_;
  bool readOnly_ = false;
  unsigned long long inode_ = 0, device_ = 0;  // of the file opened
  bool known_ = false;
};

}  // namespace engine
