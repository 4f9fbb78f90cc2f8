// The preference values read from a store file. The first byte picks the
// shape of the input: 0, the store file's bytes as they are (damaged files);
// otherwise rows of the store's table written as-is, with any kind, any SQL
// type and any bytes: [kind][type][key length][key][value length][value]...
// Whatever the file holds, opening it never crashes and every text the game
// then reads is valid UTF-8.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/utf8_text.h"
#include "fuzz/fuzz_input.h"

namespace {

std::filesystem::path Folder() {
  static const std::filesystem::path dir = [] {
    const char* shm = "/dev/shm";
    std::string pattern = (std::filesystem::exists(shm) ? std::filesystem::path(shm)
                                                        : std::filesystem::temp_directory_path()) /
                          "racer-prefs-fuzz-XXXXXX";
    // The folder goes when the run ends (a path kept apart from `dir`,
    // which is destroyed before this runs).
    static const std::filesystem::path* made = new std::filesystem::path(::mkdtemp(pattern.data()));
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(*made, ec);
    });
    return *made;
  }();
  return dir;
}

void WriteRows(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db,
               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT "
               "NULL) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* put = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                     &put, nullptr);
  size_t at = 0;
  auto take = [&](size_t n) {
    const size_t k = std::min(n, size - at);
    std::string bytes(reinterpret_cast<const char*>(data + at), k);
    at += k;
    return bytes;
  };
  while (at + 3 <= size) {
    const int kind = data[at] % 4;
    const int type = data[at + 1] % 4;
    at += 2;
    const std::string key = take(data[at++]);
    const size_t valueLength = at < size ? data[at++] : 0;
    const std::string value = take(valueLength);
    sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(put, 2, kind);
    long long number = 0;
    for (size_t i = 0; i < value.size() && i < 8; ++i)
      number = (number << 8) | static_cast<unsigned char>(value[i]);
    switch (type) {
      case 0:
        sqlite3_bind_int64(put, 3, number);
        break;
      case 1:
        sqlite3_bind_double(put, 3, static_cast<double>(number) / 7.0);
        break;
      case 2:
        sqlite3_bind_text(put, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        break;
      default:
        sqlite3_bind_blob(put, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        break;
    }
    sqlite3_step(put);
    sqlite3_reset(put);
    sqlite3_clear_bindings(put);
  }
  sqlite3_finalize(put);
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
  (void)quiet;
  if (size == 0) return 0;
  const std::filesystem::path dir = Folder();
  const std::filesystem::path file = dir / "prefs.db";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove_all(entry.path(), ec);
  if (data[0] == 0) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  } else {
    WriteRows(file, data + 1, size - 1);
  }
  engine::PlayerPrefs::OpenFile(file, {1, 0});
  // Every key the rows may have named, read through each getter.
  for (size_t i = 0; i + 1 < size; ++i) {
    const std::string key(reinterpret_cast<const char*>(data + i), std::min<size_t>(8, size - i));
    for (size_t n = 1; n <= key.size(); ++n) {
      const std::string k = key.substr(0, n);
      if (!engine::PlayerPrefs::HasKey(k)) continue;
      (void)engine::PlayerPrefs::GetInt(k);
      (void)engine::PlayerPrefs::GetFloat(k);
      if (!engine::IsValidUtf8(engine::PlayerPrefs::GetString(k))) std::abort();
    }
  }
  engine::PlayerPrefs::UseMemory();
  return 0;
}
