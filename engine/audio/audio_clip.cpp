/*
 * Builds immutable clips through checked factories; float input is converted to 16-bit PCM and
 * then passes the same checks as integer input.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int frequency, int channels)
    : name_(std::move(name)),
      data_(std::move(samples)),
      frequency_(frequency),
      channels_(channels) {}

// The device keys its buffers by clip address, so the entry has to go before another clip can be
// allocated at that address.
AudioClip::~AudioClip() { AudioSystem::ForgetClip(this); }

ClipPtr AudioClip::Create(std::string name, std::vector<int16_t> samples, int frequency,
                          int channels) {
  if (channels != 1 && channels != 2) return nullptr;
  if (frequency < 1000 || frequency > 192000) return nullptr;
  if (samples.size() % static_cast<size_t>(channels) != 0) return nullptr;
  return ClipPtr(new AudioClip(std::move(name), std::move(samples), frequency, channels));
}

ClipPtr AudioClip::FromFloat(std::string name, const std::vector<float>& samples, int frequency,
                             int channels) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
    // Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767.
    pcm[i] = static_cast<int16_t>(std::lrint(s * 32767.0f));
  }
  return Create(std::move(name), std::move(pcm), frequency, channels);
}

}  // namespace engine
