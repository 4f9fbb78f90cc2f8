// A track file: read, checked, laid out and, when it passes, built (road
// meshes, race markers, scenery) as the game builds a track it races on.
#include <string>

#include "content/builder/common/json_reader.h"
#include "content/builder/track/built_track.h"
#include "content/builder/track/track_layout.h"
#include "content/builder/track/track_reader.h"
#include "engine/core/log.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  content::Loaded<content::Json> json = content::ParseJsonText(text, "fuzz.json");
  if (!json) return 0;
  content::Loaded<content::TrackData> track =
      content::ParseTrackData(json.value(), "fuzz.json", "fuzz");
  if (!track) return 0;
  content::Loaded<content::TrackLayout> layout = content::BuildTrackLayout(track.value());
  if (!layout) return 0;
  const content::BuiltTrack built = content::BuildTrack(layout.value());
  (void)built;
  return 0;
}
