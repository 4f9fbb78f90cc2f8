#pragma once
// What the loopback output mixed, for tests and tools. While a capture lives
// it receives every sample the loopback output renders (interleaved stereo
// float, left first), marked with where each frame of the frame loop began.
#include <cstddef>
#include <vector>

namespace engine {

struct AudioLevel {
  float rms = 0.0f;
  float peak = 0.0f;
};

class AudioCapture {
 public:
  AudioCapture();
  ~AudioCapture();
  AudioCapture(const AudioCapture&) = delete;
  AudioCapture& operator=(const AudioCapture&) = delete;

  // Hz of the loopback output (0 when the output is not loopback).
  int sampleRate() const;
  const std::vector<float>& samples() const { return samples_; }
  // Sample frames captured (one sample per channel each).
  size_t frames() const { return samples_.size() / 2; }
  // The first sample frame of every frame-loop frame since the capture began.
  const std::vector<size_t>& loopFrameStarts() const { return loopFrameStarts_; }

  // Level over sample frames [begin, end); channel 0 left, 1 right, -1 both.
  AudioLevel Level(size_t begin, size_t end, int channel = -1) const;
  // Levels of consecutive windows of `windowFrames` (the last may be short).
  std::vector<AudioLevel> Windows(size_t windowFrames, int channel = -1) const;
  // One level per frame-loop frame captured.
  std::vector<AudioLevel> PerLoopFrame(int channel = -1) const;
  // Sign changes of one channel over [begin, end): twice the frequency of a
  // pure tone per second.
  int ZeroCrossings(size_t begin, size_t end, int channel = 0) const;
  void Clear();

 private:
  friend class AudioSystem;
  void Append(const std::vector<float>& interleaved, bool loopFrameStart);
  std::vector<float> samples_;
  std::vector<size_t> loopFrameStarts_;
};

// Test hook: mixes `frames` sample frames of loopback output now and returns
// the level of each window of `windowFrames`. Empty unless the output is
// loopback.
std::vector<AudioLevel> RenderLevels(int frames, int windowFrames);

}  // namespace engine
