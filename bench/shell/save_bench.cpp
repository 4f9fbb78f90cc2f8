// Figures of the shell's save file:
//   BM_SaveProgress   one Zenn_SaveLoad::SaveProgress() with a 7-day calendar:
//                     digest, temporary file, fsync, .bak link, rename and
//                     folder fsync; budget 5 ms. The file goes to a folder
//                     made next to the current one, so the figure is the
//                     disk's, not a memory file system's.
//   BM_LoadProgress   reading and verifying the same file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/app/data_directory.h"
#include "engine/core/log.h"
#include "shell/save/zenn_save_load.h"

namespace {

struct Folder {
  Folder() {
    std::string pattern = (std::filesystem::current_path() / "racer-save-bench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
    engine::DataDirectory::SetOverride(path);
    SaveData data;
    data.Level = 4;
    data.Coins = 2500;
    Zenn_DailyRewardsSaveableData days;
    for (int i = 1; i <= 7; ++i) days.rewards.push_back({"Day " + std::to_string(i), i < 4});
    days.lastRewardClaimTime = "2027-01-04T09:30:00";
    data.dailyRewardsData = days;
    SaveData::SetInstance(data);
  }
  ~Folder() {
    engine::DataDirectory::SetOverride({});
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

void BM_SaveProgress(benchmark::State& state) {
  Folder folder;
  for (auto _ : state) {
    ++SaveData::Instance().Coins;
    if (!Zenn_SaveLoad::SaveProgress()) state.SkipWithError("the save failed");
  }
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadProgress(benchmark::State& state) {
  Folder folder;
  engine::Log::SetStderrEnabled(false);
  Zenn_SaveLoad::SaveProgress();
  for (auto _ : state) {
    if (Zenn_SaveLoad::LoadProgress() != SaveLoadResult::Loaded)
      state.SkipWithError("the load failed");
  }
  engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_LoadProgress)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
