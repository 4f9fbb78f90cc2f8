// Writes every built-in clip as <folder>/<name>.wav.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/clip_library.h"
#include "engine/audio/wav_file.h"

// Exit code 2 means wrong usage, 1 that at least one clip failed, 0 that none did.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  // The error code keeps this from throwing on a file-system error; a folder that could not be
  // made shows up as failed saves below.
  std::filesystem::create_directories(folder, ec);
  int failed = 0;
  for (const std::string& name : engine::ClipLibrary::BuiltInNames()) {
    engine::ClipPtr clip = engine::ClipLibrary::Get(name);
    const std::string path = (folder / (name + ".wav")).string();
    if (!clip || !engine::WavFile::Save(*clip, path)) {
      ++failed;
      continue;
    }
    std::printf("%s  %.2f s\n", path.c_str(), static_cast<double>(clip->length()));
  }
  return failed == 0 ? 0 : 1;
}
