/*
 * Opens a preference file, loads its rows into memory, then runs one prepared statement per
 * change. Open does the work in a fixed order: connect, check the contents, switch the journal,
 * create the table, read the rows, prepare the statements. A failure on the way ends in a
 * classified error and a closed handle. The loaded rows wait in initial_ until TakeInitialEntries
 * hands them over; later calls use only the write statements and the remembered file identity.
 * Lock waits go through StepRetrying, both while opening and while writing.
 */
#include "engine/prefs/sqlite_preference_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <limits>
#include <thread>

#include "engine/core/log.h"

namespace engine {
namespace {

// These numbers are stored in the kind column, so changing one makes values in existing files
// unreadable or read as another type.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindText = 2;

// Extended codes carry the primary code in their low byte: SQLITE_BUSY_RECOVERY is 261, and 261 &
// 0xff is 5, SQLITE_BUSY.
bool IsBusy(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Steps a statement, retrying while the database is locked by someone else.
// sqlite's busy handler already waits busyTimeoutMs inside each attempt; the
// extra attempts cover the busy results it returns without waiting (for
// example while another connection recovers the WAL).
int StepRetrying(sqlite3_stmt* statement, const SqliteStoreOptions& options) {
  // With busyRetries at 2 there are at most three steps, with pauses of 10 ms and 20 ms between
  // them.
  for (int attempt = 0;; ++attempt) {
    const int rc = sqlite3_step(statement);
    if (!IsBusy(rc) || attempt >= options.busyRetries) return rc;
    sqlite3_reset(statement);
    std::this_thread::sleep_for(std::chrono::milliseconds(10 * (attempt + 1)));
  }
}

// The class decides what PlayerPrefs::OpenFile does with the file: Corrupt gets it moved aside,
// CannotOpen only when it exists and is not readable, Unavailable leaves it in place. Unlisted
// codes therefore fall to Unavailable.
StoreOpenError Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return StoreOpenError::Corrupt;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
      return StoreOpenError::CannotOpen;
    default:
      return StoreOpenError::Unavailable;
  }
}

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  text += " (";
  text += sqlite3_errstr(rc);
  text += ")";
  return text;
}

// Binds text without letting an empty view turn into SQL NULL (sqlite binds
// NULL for a null pointer).
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_TRANSIENT makes sqlite copy the bytes, so the caller's view need not outlive this call.
  return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                             SQLITE_TRANSIENT, SQLITE_UTF8);
}

// The explicit size keeps zero bytes inside a text. sqlite gives a null pointer for a zero-length
// value, which becomes an empty string.
std::string ColumnBytes(sqlite3_stmt* statement, int column) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return bytes != nullptr ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

// Kind and storage type must agree, otherwise the result is false and out keeps its old value.
bool ReadValue(sqlite3_stmt* statement, PrefValue& out) {
  const int kind = sqlite3_column_int(statement, 1);
  const int type = sqlite3_column_type(statement, 2);
  if (kind == kKindInt && type == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(statement, 2);
    // A stored 2147483648 is rejected here; the cast would otherwise change it to a different
    // number.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
      return false;
    out = static_cast<int>(value);
    return true;
  }
  if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
    out = static_cast<float>(sqlite3_column_double(statement, 2));
    return true;
  }
  if (kind == kKindText && type == SQLITE_TEXT) {
    out = ColumnBytes(statement, 2);
    return true;
  }
  return false;
}

// Runs a statement that needs no parameters during open; returns the first
// column of the first row in firstRow when there is one.
int Exec(sqlite3* db, const char* sql, const SqliteStoreOptions& options,
         std::string* firstRow = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = StepRetrying(statement, options);
  if (rc == SQLITE_ROW && firstRow != nullptr) {
    // sqlite owns this text and may release it on the next step, so it is copied before the
    // remaining rows are stepped through.
    const unsigned char* text = sqlite3_column_text(statement, 0);
    *firstRow = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  }
  while (rc == SQLITE_ROW) rc = StepRetrying(statement, options);
  sqlite3_finalize(statement);
  // Success is SQLITE_OK here, while ReadEntries reports it as SQLITE_DONE.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path path, SqliteStoreOptions options)
    : path_(std::move(path)), options_(options) {}

// Also runs for a store whose Open failed halfway: finalizing or closing a null handle does
// nothing. Statements go before the connection they belong to.
SqlitePreferenceStore::~SqlitePreferenceStore() {
  sqlite3_finalize(put_);
  sqlite3_finalize(erase_);
  sqlite3_finalize(eraseAll_);
  sqlite3_close_v2(db_);
}

SqliteOpenResult SqlitePreferenceStore::Open(const std::filesystem::path& path,
                                             const SqliteStoreOptions& options) {
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(path, options));
  SqliteOpenResult result;
  // The message is built before the store is reset, because sqlite3_errmsg needs the open
  // connection. The result is captured by reference and holds a unique_ptr, so it has to be moved
  // out.
  auto fail = [&](int rc, std::string message = {}) {
    result.error = Classify(rc);
    result.message = message.empty() ? ErrorText(store->db_, rc) : std::move(message);
    store.reset();
    return std::move(result);
  };

  const std::string file = path.string();
  int rc = sqlite3_open_v2(file.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(store->db_, 1);

  // Set before the first query, so that the checks below also wait for a lock.
  sqlite3_busy_timeout(store->db_, options.busyTimeoutMs);

  // sqlite opens a write-protected file read-only without saying so. Such a
  // store is read as it is and never changed: its values are the player's.
  store->readOnly_ = sqlite3_db_readonly(store->db_, "main") == 1;

  // Read-only checks first: a file that is not ours is left byte for byte as
  // it was.
  std::string check;
  rc = Exec(store->db_, "PRAGMA quick_check", options, &check);
  if (rc != SQLITE_OK) return fail(rc);
  if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check failed: " + check);

  // Either an empty database (new file) or one holding our table.
  std::string objects;
  // Yields the object count and the number of expected columns: "0 0" for a new file, "1 3" for a
  // lone prefs table. "2 0", a database with other tables only, is refused as Corrupt.
  rc = Exec(store->db_,
            "SELECT (SELECT COUNT(*) FROM sqlite_master) || ' ' ||"
            " (SELECT COUNT(*) FROM pragma_table_info('prefs')"
            "  WHERE name IN ('key', 'kind', 'value'))",
            options, &objects);
  if (rc != SQLITE_OK) return fail(rc);
  if (objects != "0 0" && objects.substr(objects.find(' ') + 1) != "3") {
    return fail(SQLITE_CORRUPT, "not a preference store");
  }

  // Returns before anything that writes. The write statements stay null, which is why each change
  // must pass RefuseWrite first. An empty database has no prefs table to select from, so reading
  // is skipped.
  if (store->readOnly_) {
    if (objects != "0 0") {
      rc = store->ReadEntries();
      if (rc != SQLITE_DONE) return fail(rc);
    }
    store->RememberFile();
    result.store = std::move(store);
    return result;
  }

  std::string mode;
  rc = Exec(store->db_, "PRAGMA journal_mode=WAL", options, &mode);
  if (rc != SQLITE_OK) return fail(rc);
  // sqlite answers with the mode now in force and not with an error, so a refused switch shows
  // only in this text; the store is still used.
  if (mode != "wal") {
    Log::Warning("Preference store " + file + ": WAL journal not available, using \"" + mode +
                 "\"");
  }
  // This setting belongs to the connection and is not kept in the file, so every writable open has
  // to repeat it.
  rc = Exec(store->db_, "PRAGMA synchronous=FULL", options);
  if (rc != SQLITE_OK) return fail(rc);

  // The value column has no declared type, so sqlite keeps each value as it was bound: the text
  // "12" stays text. ReadValue's type check depends on that.
  rc = Exec(store->db_,
            "CREATE TABLE IF NOT EXISTS prefs("
            "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID",
            options);
  if (rc != SQLITE_OK) return fail(rc);

  rc = store->ReadEntries();
  if (rc != SQLITE_DONE) return fail(rc);

  const struct {
    const char* sql;
    sqlite3_stmt** statement;
  } statements[] = {
      {"INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", &store->put_},
      {"DELETE FROM prefs WHERE key = ?1", &store->erase_},
      {"DELETE FROM prefs", &store->eraseAll_},
  };
  // Preparing needs the table to exist. Each handle lands directly in the store, so if a later one
  // fails the destructor still finalizes the earlier ones.
  for (const auto& s : statements) {
    rc = sqlite3_prepare_v2(store->db_, s.sql, -1, s.statement, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  store->RememberFile();
  result.store = std::move(store);
  return result;
}

// An inode number is unique only within its device, so both are kept. If stat fails, known_ stays
// false and Gone never reports a loss.
void SqlitePreferenceStore::RememberFile() {
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) return;
  inode_ = st.st_ino;
  device_ = st.st_dev;
  known_ = true;
}

int SqlitePreferenceStore::ReadEntries() {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &select, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = StepRetrying(select, options_)) == SQLITE_ROW) {
    PrefEntry entry{ColumnBytes(select, 0), 0};
    if (ReadValue(select, entry.value)) {
      initial_.push_back(std::move(entry));
    } else {
      // One bad row is skipped and the loop goes on, so the other preferences still load.
      Log::Warning("Preference store " + path_.string() + ": ignoring the unreadable value of \"" +
                   entry.key + "\"");
    }
  }
  sqlite3_finalize(select);
  return rc;
}

bool SqlitePreferenceStore::Gone() const {
  // The file at the path is no longer the one opened: deleted or replaced.
  if (!known_) return false;
  struct stat now {};
  if (::stat(path_.c_str(), &now) != 0) return true;
  return now.st_ino != inode_ || now.st_dev != device_;
}

// Open creates the file if the path is free. This store keeps its own connection until the caller
// replaces it; the reason for a failure is not passed on.
std::unique_ptr<PreferenceStore> SqlitePreferenceStore::Recreate() const {
  SqliteOpenResult opened = Open(path_, options_);
  if (!opened.store) return nullptr;
  return std::move(opened.store);
}

bool SqlitePreferenceStore::RefuseWrite() {
  if (!readOnly_) return false;
  lastError_ = "the store file is read-only";
  return true;
}

std::vector<PrefEntry> SqlitePreferenceStore::TakeInitialEntries() { return std::move(initial_); }

// No transaction is opened explicitly, so each statement commits by itself. The reset comes on
// success and failure alike, since sqlite refuses to bind to a statement that is still running.
bool SqlitePreferenceStore::Run(sqlite3_stmt* statement) {
  const int rc = StepRetrying(statement, options_);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE) {
    lastError_.clear();
    return true;
  }
  lastError_ = ErrorText(db_, rc);
  return false;
}

bool SqlitePreferenceStore::Put(std::string_view key, const PrefValue& value) {
  if (RefuseWrite()) return false;
  int rc = BindText(put_, 1, key);
  if (rc == SQLITE_OK) {
    if (const int* i = std::get_if<int>(&value)) {
      rc = sqlite3_bind_int(put_, 2, kKindInt);
      if (rc == SQLITE_OK) rc = sqlite3_bind_int(put_, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      rc = sqlite3_bind_int(put_, 2, kKindFloat);
      // Every float fits exactly in a double, so 0.1f comes back from ReadValue as the same float.
      if (rc == SQLITE_OK) rc = sqlite3_bind_double(put_, 3, static_cast<double>(*f));
    } else {
      rc = sqlite3_bind_int(put_, 2, kKindText);
      if (rc == SQLITE_OK) rc = BindText(put_, 3, std::get<std::string>(value));
    }
  }
  if (rc != SQLITE_OK) {
    lastError_ = ErrorText(db_, rc);
    // Run is not reached on this path, so the bindings already made are dropped here.
    sqlite3_clear_bindings(put_);
    return false;
  }
  return Run(put_);
}

// Deleting a key that has no row still ends in SQLITE_DONE and returns true.
bool SqlitePreferenceStore::Erase(std::string_view key) {
  if (RefuseWrite()) return false;
  const int rc = BindText(erase_, 1, key);
  if (rc != SQLITE_OK) {
    lastError_ = ErrorText(db_, rc);
    return false;
  }
  return Run(erase_);
}

bool SqlitePreferenceStore::EraseAll() { return !RefuseWrite() && Run(eraseAll_); }

}  // namespace engine
