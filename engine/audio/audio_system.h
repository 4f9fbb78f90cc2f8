#pragma once
// The mixer: an engine system that, at the end of every frame (Audio()),
// places the sources and the listener, starts and stops what the sources ask
// for, and advances playback by the frame's real time.
//
// Outputs:
//   Device    the system's default sound device (windowed runs).
//   Loopback  OpenAL Soft's loopback mixer: each frame mixes exactly the
//             frame's real time of stereo samples, which AudioCapture can
//             read. Headless runs and tests: same frames, same samples.
//   Null      nothing is mixed; playback positions still advance, so clips
//             end and loops go round as they would be heard.
// A Device that cannot be opened falls back to Loopback (one log line), and
// a Loopback that cannot be opened to Null. The output is chosen on first
// use (DefaultOutput) unless the game opens one first.
//
// Silent voices (volume 0, muted, attenuated to nothing, pitch 0) are not
// mixed: they run on the clock alone and rejoin the mix where they would be.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/frame_loop.h"

namespace engine {

class AudioSource;
class AudioListener;
class AudioCapture;
class AudioClip;
struct AudioVoice;
namespace audio_detail {
class AlDevice;
struct ListenerPose;
}  // namespace audio_detail

enum class AudioOutput { Null, Loopback, Device };
const char* ToString(AudioOutput output);

class AudioSystem final : public EngineSystem {
 public:
  static constexpr int kDefaultLoopbackRate = 44100;

  // The process's mixer, added to the frame loop on first use.
  static AudioSystem& Instance();
  // RACER_AUDIO = "null" | "loopback" | "device" when set; otherwise
  // Loopback when RACER_HEADLESS=1, else Device.
  static AudioOutput DefaultOutput();

  // Closes the current output and opens `wanted` (with its fallbacks).
  // Returns the output now open. Playing sources carry on in the new output.
  AudioOutput Open(AudioOutput wanted, int loopbackRate = kDefaultLoopbackRate);
  void Close();
  // The output in use; opens DefaultOutput() when none was chosen yet.
  AudioOutput output();
  // Mixing rate in Hz of the open output (0 for Null).
  int sampleRate() const;

  // Loopback only: places the sources as they stand, mixes `frames` more
  // sample frames now and hands them to the captures. Returns
  // them (interleaved stereo); empty for other outputs.
  std::vector<float> RenderNow(int frames);

  // Voices that are playing (main clips and one-shots), and those of them
  // the output is mixing now.
  int playingVoiceCount() const;
  int mixedVoiceCount() const;

  void Audio() override;

  // Book-keeping used by the components and clips.
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  void Register(AudioListener* listener);
  void Unregister(AudioListener* listener);
  void Register(AudioCapture* capture);
  void Unregister(AudioCapture* capture);
  void ReleaseVoice(AudioVoice& voice);
  void SeekVoice(AudioVoice& voice);
  static void ForgetClip(const AudioClip* clip);

 private:
  AudioSystem();
  ~AudioSystem() override;
  void EnsureOutput();
  void PlaceAll();
  void StopReplacedClip(AudioSource& source);
  void SyncSource(AudioSource& source, const audio_detail::ListenerPose& listener);
  void SyncVoice(AudioVoice& voice, float gain, float pitch, bool loop, const float alPosition[3],
                 bool positional);
  void AdvanceSource(AudioSource& source, float seconds);
  void Mix(float seconds);
  void Deliver(const std::vector<float>& samples, bool frameStart);

  std::unique_ptr<audio_detail::AlDevice> device_;
  AudioOutput output_ = AudioOutput::Null;
  bool chosen_ = false;
  double pendingFrames_ = 0.0;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<AudioCapture*> captures_;
  size_t warnedListeners_ = 0;
  bool warnedNoVoices_ = false;
  bool listenerPaused_ = false;
};

}  // namespace engine
