/*
 * Persists the shell's record between runs and drops it when the text on disk no longer agrees
 * with its digest. Saving and checking both go through DigestOf, which hashes the JSON of a
 * normalised copy, so the two sides stay in step. LoadProgress decides between new game, loaded
 * and reset, and calls SaveProgress itself for the first and the last. Both work on
 * SaveData::Instance(), so it must hold the wanted values before a save.
 */
#include "shell/save/zenn_save_load.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "engine/app/data_directory.h"
#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kResetWarning = "Save file modification detected, Resetting your progress !";

std::string Errno() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write() may take only part of the bytes, so the next pass goes on from here: 100 bytes taken
    // as 60 and 40 need two passes.
    done += static_cast<size_t>(n);
  }
  return true;
}

// Flushes the folder entry, since fsync on a file does not cover the rename that gave it its name.
// Best effort: a failure here is not reported.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Reads at most limit + 1 bytes, so a huge file is seen as too big without
// reading it all. nullopt when it cannot be opened or read.
std::optional<std::string> ReadCapped(const fs::path& path, std::uintmax_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  // The test is <= so that a file of exactly the limit gets one more read: end of file there means
  // it fits, more bytes push the size over the limit for the caller to see.
  while (bytes.size() <= limit) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

// Moves a damaged file aside under a name no later save reuses.
void KeepAside(const fs::path& file) {
  fs::path aside = file;
  aside += ".damaged-" + UtcStamp();
  // rename() would silently replace an existing file, so a taken name gets a counter: a second
  // damaged file within the same second ends in "-2".
  for (int n = 2; fs::exists(aside); ++n) {
    aside = file;
    aside += ".damaged-" + UtcStamp() + "-" + std::to_string(n);
  }
  if (::rename(file.c_str(), aside.c_str()) == 0) {
    engine::Log::Warning("The damaged save file is kept as " + aside.string());
  } else {
    engine::Log::Error("Could not move the damaged save file " + file.string() +
                       " aside: " + Errno());
  }
}

}  // namespace

fs::path Zenn_SaveLoad::GetSavePath() {
  return engine::DataDirectory::Resolve(kFileName).value_or(fs::path(kFileName));
}

std::string Zenn_SaveLoad::HashGenerator(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    engine::Log::Error("SHA-256 failed");
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0xAF gives 'a' (10) and then 'f' (15).
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 15]);
  }
  return hex;
}

// A field added to SaveData must be copied here too, or it would enter the digest with its default
// value and a change to it in the file would go unnoticed.
SaveData Zenn_SaveLoad::SaveObjectCreator(const SaveData& of) {
  SaveData copy;
  copy.Level = of.Level;
  copy.Coins = of.Coins;
  copy.dailyRewardsData = of.dailyRewardsData;
  copy.language = Language::ChineseSimplified;
  copy.hashOfSaveData.clear();
  return copy;
}

SaveData Zenn_SaveLoad::SaveObjectCreator() { return SaveObjectCreator(SaveData::Instance()); }

std::string Zenn_SaveLoad::DigestOf(const SaveData& data) {
  return HashGenerator(SaveObjectCreator(data).ToJson());
}

bool Zenn_SaveLoad::SaveProgress() {
  SaveData& data = SaveData::Instance();
  // The old digest does not feed into the new one, because the hashed copy has it cleared. It has
  // to be set before ToJson, which writes it into the file.
  data.hashOfSaveData = DigestOf(data);
  const std::string text = data.ToJson();

  const fs::path file = GetSavePath();
  fs::path temp = file;
  temp += ".tmp";
  fs::path backup = file;
  backup += ".bak";

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    engine::Log::Error("Could not write the save file " + temp.string() + ": " + Errno());
    return false;
  }
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  // Kept before close(), which may change errno.
  const std::string writeError = written ? "" : Errno();
  ::close(fd);
  if (!written) {
    engine::Log::Error("Could not write the save file " + temp.string() + ": " + writeError);
    ::unlink(temp.c_str());
    return false;
  }
  // The previous file becomes the .bak by a hard link, so SavedGame.json is
  // never missing; a copy where links are not supported.
  if (::access(file.c_str(), F_OK) == 0) {
    ::unlink(backup.c_str());
    // link() refuses an existing name, hence the unlink before it. Afterwards both names share one
    // file, until the rename moves SavedGame.json on to the new text and .bak alone keeps the old.
    if (::link(file.c_str(), backup.c_str()) != 0) {
      std::error_code ec;
      fs::copy_file(file, backup, fs::copy_options::overwrite_existing, ec);
      if (ec) engine::Log::Warning("Could not keep the previous save file as " + backup.string());
    }
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    engine::Log::Error("Could not replace the save file " + file.string() + ": " + Errno());
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(file.parent_path());
  return true;
}

SaveLoadResult Zenn_SaveLoad::LoadProgress() {
  const fs::path file = GetSavePath();
  struct stat info {};
  std::string problem;
  if (::lstat(file.c_str(), &info) != 0) {
    // Only a missing file counts as a new game; the record is written as it stands, without a
    // reset to defaults.
    if (errno == ENOENT) {
      engine::Log::Info("New Game Creation Successful --> " + file.string());
      SaveProgress();
      return SaveLoadResult::NewGame;
    }
    problem = "it could not be read (" + Errno() + ")";
  }

  std::optional<std::string> text;
  if (!problem.empty()) {
    // Not even readable: kept aside like a damaged file.
  } else if (!S_ISREG(info.st_mode)) {
    // lstat does not follow links, so a symbolic link ends up here as well.
    problem = "it is not a regular file";
  } else if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes) {
    problem = "it is " + std::to_string(info.st_size) + " bytes, over the limit of " +
              std::to_string(kMaxFileBytes);
  } else if (!(text = ReadCapped(file, kMaxFileBytes))) {
    problem = "it could not be read (" + Errno() + ")";
  } else if (text->size() > kMaxFileBytes) {
    // Checked again on the bytes read, as the file may have grown since lstat.
    problem = "it is over the limit of " + std::to_string(kMaxFileBytes) + " bytes";
  }

  if (problem.empty()) {
    SaveParse parsed = ParseSaveData(*text, SaveData::Instance());
    if (!parsed.data) {
      problem = parsed.error;
    } else if (!parsed.digestPresent) {
      problem = "it has no digest";
    } else if (DigestOf(*parsed.data) != parsed.data->hashOfSaveData) {
      problem = "its digest does not match";
    } else {
      SaveData::SetInstance(std::move(*parsed.data));
    }
  }

  SaveLoadResult result = SaveLoadResult::Loaded;
  if (!problem.empty()) {
    engine::Log::Warning("The save file " + file.string() + " cannot be used: " + problem);
    // SaveProgress writes the instance, so the defaults go in first; the damaged file is moved
    // away before the fresh one takes its name.
    SaveData::SetInstance(SaveData{});
    KeepAside(file);
    SaveProgress();
    engine::Log::Warning(kResetWarning);
    result = SaveLoadResult::Reset;
  }
  engine::Log::Info("Game Load Successful --> " + file.string());
  return result;
}

void Zenn_SaveLoad::DeleteProgress() {
  const fs::path file = GetSavePath();
  // A file already gone is no error. The record in memory stays, so a later SaveProgress brings
  // the file back.
  if (::unlink(file.c_str()) != 0 && errno != ENOENT)
    engine::Log::Error("Could not delete the save file " + file.string() + ": " + Errno());
}
