// The shell's save file, SavedGame.json. The first byte picks the shape:
// 0, the file's bytes as they are; otherwise the bytes as the value of one
// field of a well-formed file whose digest is then made to match, so the
// reading behind the digest check is reached. Whatever the file holds,
// loading never crashes, ends with a record that saves and loads back the
// same, and never loses the file: a reset keeps it aside.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/data_directory.h"
#include "engine/core/log.h"
#include "fuzz/fuzz_input.h"
#include "shell/save/zenn_save_load.h"

namespace {

std::filesystem::path Folder() {
  static const std::filesystem::path dir = [] {
    const char* shm = "/dev/shm";
    std::string pattern = (std::filesystem::exists(shm) ? std::filesystem::path(shm)
                                                        : std::filesystem::temp_directory_path()) /
                          "racer-save-fuzz-XXXXXX";
    return std::filesystem::path(::mkdtemp(pattern.data()));
  }();
  return dir;
}

// A file whose field `which` holds the raw bytes, with a matching digest.
std::string WithField(int which, const std::string& bytes) {
  static const char* kFields[] = {"Level",   "Coins", "language", "dailyRewardsData",
                                  "rewards", "name"};
  const std::string field = kFields[which % 6];
  SaveData data;
  data.dailyRewardsData = Zenn_DailyRewardsSaveableData{{{"Day 1", true}}, "2027-01-01T00:00:00"};
  std::string text = data.ToJson();
  const std::string key = field == "name" ? "\"name\": \"Day 1\"" : "\"" + field + "\": ";
  const size_t at = text.find(key);
  if (at == std::string::npos) return text;
  const size_t valueAt = at + field.size() + 4;
  size_t end = valueAt;
  if (field == "name") {
    end = text.find('"', valueAt + 1) + 1;
  } else if (field == "dailyRewardsData") {
    end = text.find("\n    }", valueAt) + 6;
  } else if (field == "rewards") {
    end = text.find(']', valueAt) + 1;
  } else {
    end = text.find(',', valueAt);
  }
  text.replace(valueAt, end - valueAt, bytes);
  // Make the digest match whatever now reads, so the checks behind it run.
  SaveParse parsed = ParseSaveData(text, SaveData{});
  if (parsed.data) {
    const std::string digest = Zenn_SaveLoad::DigestOf(*parsed.data);
    const size_t h = text.find("\"hashOfSaveData\": \"");
    if (h != std::string::npos && text.size() >= h + 19 + 64) text.replace(h + 19, 64, digest);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
  (void)quiet;
  if (size == 0) return 0;
  const std::filesystem::path dir = Folder();
  engine::DataDirectory::SetOverride(dir);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove_all(entry.path(), ec);
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string file = data[0] == 0 ? bytes : WithField(data[0] - 1, bytes);
  std::ofstream(dir / Zenn_SaveLoad::kFileName, std::ios::binary) << file;

  SaveData::SetInstance(SaveData{});
  const SaveLoadResult first = Zenn_SaveLoad::LoadProgress();
  if (first == SaveLoadResult::Reset) {
    // The damaged file was moved aside, not lost.
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
      kept = kept || entry.path().filename().string().rfind("SavedGame.json.damaged-", 0) == 0;
    if (!kept) std::abort();
  }
  // What loaded saves and loads back the same, without a reset.
  const SaveData loaded = SaveData::Instance();
  if (!Zenn_SaveLoad::SaveProgress()) std::abort();
  SaveData::SetInstance(SaveData{});
  if (Zenn_SaveLoad::LoadProgress() != SaveLoadResult::Loaded) std::abort();
  if (!(SaveData::Instance() == loaded)) std::abort();
  engine::DataDirectory::SetOverride({});
  return 0;
}
