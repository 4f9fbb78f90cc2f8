// The game's own clips: every name gives a sound, loops have no seam, files
// in content/audio replace a recipe, bad names are refused.
#include "engine/audio/clip_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/audio/wav_file.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

using namespace engine;

namespace {

float Sample(const AudioClip& c, size_t i) { return c.data()[i] / 32768.0f; }

TEST(ClipLibrary, EveryBuiltInNameGivesAnAudibleClip) {
  const auto names = ClipLibrary::BuiltInNames();
  ASSERT_GE(names.size(), 30u);
  for (const std::string& name : names) {
    ClipPtr clip = ClipLibrary::Get(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->channels(), 1) << name << ": mono, so it can be placed in 3D";
    EXPECT_GT(clip->length(), 0.02f) << name;
    EXPECT_LT(clip->length(), 10.0f) << name;
    int16_t peak = 0;
    double sum = 0.0;
    for (int16_t s : clip->data()) {
      peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
      sum += s;
    }
    // An offset wastes headroom and thumps when the sound starts or stops.
    EXPECT_LT(std::fabs(sum / static_cast<double>(clip->data().size())) / 32768.0, 0.005)
        << name << " has an offset";
    EXPECT_GT(peak, 8000) << name << " is nearly silent";
    EXPECT_LT(peak, 32767) << name << " clips";
    EXPECT_EQ(ClipLibrary::Get(name), clip) << name << " is made once and kept";
  }
}

TEST(ClipLibrary, LoopsHaveNoClickAtTheLoopPoint) {
  int loops = 0;
  for (const std::string& name : ClipLibrary::BuiltInNames()) {
    if (!ClipLibrary::Loops(name)) continue;
    ++loops;
    ClipPtr clip = ClipLibrary::Get(name);
    const size_t n = clip->data().size();
    // The step from the last sample to the first is no larger than the
    // steps the clip makes anyway (sorted, 99.9th percentile).
    std::vector<float> steps;
    for (size_t i = 1; i < n; ++i)
      steps.push_back(std::fabs(Sample(*clip, i) - Sample(*clip, i - 1)));
    std::sort(steps.begin(), steps.end());
    const float typical = steps[steps.size() * 999 / 1000];
    const float seam = std::fabs(Sample(*clip, 0) - Sample(*clip, n - 1));
    EXPECT_LE(seam, typical) << name << ": seam " << seam << " against " << typical;
  }
  EXPECT_GE(loops, 15);  // seven engine layers, skids, nitro, wind, brake, reverse, music...
}

TEST(ClipLibrary, UnknownAndPathLikeNamesAreRefusedOnce) {
  LogCapture log;
  for (const char* name : {"no_such_clip", "../music_1", "audio/music_1", "", ".."}) {
    EXPECT_EQ(ClipLibrary::Get(name), nullptr) << name;
    EXPECT_EQ(ClipLibrary::Get(name), nullptr) << name;
  }
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 5);
  EXPECT_EQ(ClipLibrary::GetAll({"button", "no_such_clip", "checkpoint"}).size(), 2u);
}

TEST(ClipLibrary, AWavFileInContentReplacesTheRecipe) {
  // A fresh context: no clip cached yet, and none cached after it.
  std::optional<engine::EngineContext> context(std::in_place);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("racer_clips_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "audio");
  const std::string previous = Resources::ContentDirectory();
  Resources::SetContentDirectory(dir.string());

  ClipPtr replacement = AudioClip::Create("x", std::vector<int16_t>(2205, 1000), 22050, 1);
  ASSERT_TRUE(WavFile::Save(*replacement, (dir / "audio" / "button.wav").string()));
  // A damaged file is reported and the recipe used instead.
  {
    std::FILE* f = std::fopen((dir / "audio" / "checkpoint.wav").c_str(), "wb");
    std::fputs("RIFF....WAVEjunk", f);
    std::fclose(f);
  }
  LogCapture log;
  ClipPtr button = ClipLibrary::Get("button");
  ClipPtr checkpoint = ClipLibrary::Get("checkpoint");
  Resources::SetContentDirectory(previous);
  context.reset();
  std::filesystem::remove_all(dir);

  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->frequency(), 22050);
  EXPECT_EQ(button->samples(), 2205);
  EXPECT_EQ(button->name(), "button");
  ASSERT_NE(checkpoint, nullptr);
  EXPECT_EQ(checkpoint->frequency(), 44100);
  EXPECT_TRUE(log.Contains("checkpoint.wav"));
}

}  // namespace
