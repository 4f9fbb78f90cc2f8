#pragma once
// A sound clip: 16-bit PCM samples, mono or stereo, at a sample rate. Clips
// are immutable once made and shared between sources (`ClipPtr`); the mixer
// uploads each one to the output device on its first use.
//
// Only mono clips are placed in 3D; a stereo clip plays unpanned.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // `samples` are interleaved when `channels` is 2. Rates outside 1000..192000
  // Hz and channel counts other than 1 or 2 are refused (nullptr).
  static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<int16_t> samples,
                                                 int frequency, int channels = 1);
  // From float samples in -1..1 (values beyond are clipped).
  static std::shared_ptr<const AudioClip> FromFloat(std::string name,
                                                    const std::vector<float>& samples,
                                                    int frequency, int channels = 1);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Sample frames (one sample per channel each).
  int samples() const { return static_cast<int>(data_.size()) / channels_; }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
  const std::vector<int16_t>& data() const { return data_; }

 private:
  AudioClip(std::string name, std::vector<int16_t> samples, int frequency, int channels);
  std::string name_;
  std::vector<int16_t> data_;
  int frequency_;
  int channels_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
