/*
 * Collects the interleaved stereo samples the audio system hands over and reduces them to levels
 * and sign changes. The constructor registers the capture and the destructor removes it; in
 * between, AudioSystem::Deliver calls Append. Level does the measuring, while Windows and
 * PerLoopFrame only choose the ranges passed to it. RenderLevels needs no capture: it has the
 * system mix at once and measures what comes back.
 */
#include "engine/audio/audio_capture.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"

namespace engine {

AudioCapture::AudioCapture() { AudioSystem::Instance().Register(this); }
AudioCapture::~AudioCapture() { AudioSystem::Instance().Unregister(this); }

int AudioCapture::sampleRate() const {
  AudioSystem& system = AudioSystem::Instance();
  return system.output() == AudioOutput::Loopback ? system.sampleRate() : 0;
}

void AudioCapture::Append(const std::vector<float>& interleaved, bool loopFrameStart) {
  // Taken before the insert, so the mark is the index of the first frame about to be added. An
  // empty block still leaves a mark.
  if (loopFrameStart) loopFrameStarts_.push_back(frames());
  samples_.insert(samples_.end(), interleaved.begin(), interleaved.end());
}

AudioLevel AudioCapture::Level(size_t begin, size_t end, int channel) const {
  end = std::min(end, frames());
  AudioLevel level;
  if (begin >= end) return level;
  double sum = 0.0;
  size_t count = 0;
  for (size_t f = begin; f < end; ++f) {
    for (int c = 0; c < 2; ++c) {
      if (channel >= 0 && c != channel) continue;
      const float s = samples_[2 * f + static_cast<size_t>(c)];
      sum += static_cast<double>(s) * s;
      level.peak = std::max(level.peak, std::fabs(s));
      ++count;
    }
  }
  // With channel -1 both channels share one mean: a constant 1 on the left and silence on the
  // right give an rms of about 0.707 and a peak of 1.
  level.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
  return level;
}

std::vector<AudioLevel> AudioCapture::Windows(size_t windowFrames, int channel) const {
  std::vector<AudioLevel> out;
  if (windowFrames == 0) return out;
  for (size_t begin = 0; begin < frames(); begin += windowFrames)
    out.push_back(Level(begin, begin + windowFrames, channel));
  return out;
}

std::vector<AudioLevel> AudioCapture::PerLoopFrame(int channel) const {
  std::vector<AudioLevel> out;
  for (size_t i = 0; i < loopFrameStarts_.size(); ++i) {
    // Samples from RenderNow carry no mark, so they count towards the loop frame before them.
    const size_t end = i + 1 < loopFrameStarts_.size() ? loopFrameStarts_[i + 1] : frames();
    out.push_back(Level(loopFrameStarts_[i], end, channel));
  }
  return out;
}

int AudioCapture::ZeroCrossings(size_t begin, size_t end, int channel) const {
  end = std::min(end, frames());
  const size_t c = channel == 1 ? 1 : 0;
  int crossings = 0;
  // Zero counts as positive, so 0.5, 0, -0.5 is one crossing.
  for (size_t f = begin + 1; f < end; ++f) {
    const bool before = samples_[2 * (f - 1) + c] >= 0.0f;
    const bool now = samples_[2 * f + c] >= 0.0f;
    crossings += before != now;
  }
  return crossings;
}

void AudioCapture::Clear() {
  samples_.clear();
  loopFrameStarts_.clear();
}

std::vector<AudioLevel> RenderLevels(int frames, int windowFrames) {
  std::vector<AudioLevel> out;
  if (windowFrames <= 0) return out;
  const std::vector<float> mixed = AudioSystem::Instance().RenderNow(frames);
  const size_t total = mixed.size() / 2;
  for (size_t begin = 0; begin < total; begin += static_cast<size_t>(windowFrames)) {
    // The last window may be short: 1000 frames in windows of 300 end with one of 100, and its rms
    // divides by that size.
    const size_t end = std::min(total, begin + static_cast<size_t>(windowFrames));
    AudioLevel level;
    double sum = 0.0;
    for (size_t i = 2 * begin; i < 2 * end; ++i) {
      sum += static_cast<double>(mixed[i]) * mixed[i];
      level.peak = std::max(level.peak, std::fabs(mixed[i]));
    }
    level.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(2 * (end - begin))));
    out.push_back(level);
  }
  return out;
}

}  // namespace engine
