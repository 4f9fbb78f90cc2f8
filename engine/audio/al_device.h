#pragma once
// The OpenAL output, used by the audio system only. Keeps OpenAL types out
// of every header: sources and buffers are plain ids (0 = none).
//
// Positions given here are already in OpenAL's right-handed frame. The
// distance model is off: the audio system computes attenuation itself and
// OpenAL only pans.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::audio_detail {

struct AlVoiceParams {
  float gain = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool positional = false;  // false: head-relative at the centre
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

class AlDevice {
 public:
  enum class Kind { None, Loopback, Playback };

  ~AlDevice();
  // Each closes what is open first. False with `error` set when it fails.
  bool OpenLoopback(int sampleRate, std::string& error);
  bool OpenPlayback(std::string& error);
  void Close();
  Kind kind() const { return kind_; }
  int sampleRate() const { return sampleRate_; }
  std::string deviceName() const;

  // A source from the pool; 0 when the device has none left.
  uint32_t AcquireSource();
  void ReleaseSource(uint32_t source);
  // The buffer holding `clip`, uploaded on first use; 0 on failure.
  uint32_t BufferFor(const AudioClip& clip);
  void ForgetClip(const AudioClip* clip);

  // Property changes between these apply together.
  void BeginUpdates();
  void EndUpdates();
  void SetListener(float gain, const float position[3], const float forward[3], const float up[3]);
  void SetVoice(uint32_t source, const AlVoiceParams& params);
  // Binds `buffer` and plays from `offsetSeconds`.
  void Start(uint32_t source, uint32_t buffer, float offsetSeconds);
  void Pause(uint32_t source);
  void Resume(uint32_t source);
  void SetOffset(uint32_t source, float seconds);
  // True when the source has stopped on its own (its clip ended).
  bool Stopped(uint32_t source) const;
  float Offset(uint32_t source) const;

  // Loopback only: mixes `frames` stereo float frames into `out`.
  void Render(float* out, int frames);

 private:
  bool MakeContext(const int* attributes, std::string& error);
  Kind kind_ = Kind::None;
  int sampleRate_ = 0;
  void* device_ = nullptr;
  void* context_ = nullptr;
  void* renderSamples_ = nullptr;
  void* deferUpdates_ = nullptr;
  void* processUpdates_ = nullptr;
  std::vector<uint32_t> freeSources_;
  std::vector<uint32_t> allSources_;
  std::unordered_map<const AudioClip*, uint32_t> buffers_;
};

}  // namespace engine::audio_detail
