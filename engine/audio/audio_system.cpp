/*
 * Runs the mixing pass of each frame: PlaceAll brings listener and voices up to date on the
 * device, Mix renders the elapsed time on the loopback output and hands it to the captures, and
 * AdvanceSource then updates the playback positions. A playing voice is either bound to a device
 * source, which keeps its time, or runs on the clock alone while it is silent or not mixed. The
 * three steps share the pause flag read in PlaceAll, so they have to run in that order. Sources,
 * listeners and captures are held as raw pointers and must unregister before they die.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/audio/al_device.h"
#include "engine/audio/audio_capture.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace engine {

namespace audio_detail {
// The defaults are the pose used without a listener: at the origin, facing the game's +Z, which is
// -1 on the mirrored axis.
struct ListenerPose {
  Vector3 position{0.0f};
  float alPosition[3] = {0.0f, 0.0f, 0.0f};
  float alForward[3] = {0.0f, 0.0f, -1.0f};
  float alUp[3] = {0.0f, 1.0f, 0.0f};
};
}  // namespace audio_detail

namespace {
using audio_detail::AlDevice;
using audio_detail::ListenerPose;

// Below these a voice is not worth mixing.
constexpr float kSilentGain = 1e-5f;
// At or below this pitch a voice gives up its device source. At pitch 0 its position then stays
// put, because the clock step is multiplied by the pitch.
constexpr float kStillPitch = 1e-3f;
constexpr float kMaxPitch = 3.0f;

// Null until Instance() first runs. The exit handler must be a plain function and cannot capture
// the pointer, so it reads it here.
AudioSystem* gSystem = nullptr;

// The game's frame is left-handed (Z forward); OpenAL's is right-handed
// (-Z forward): mirror Z at the boundary.
void ToAl(const Vector3& v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

bool InRunningScene(const Component& c) {
  const GameObject* go = c.gameObject();
  return go && go->scene() && go->scene()->running();
}

// Placing and advancing both use this, so a voice on the clock moves at the rate the device would
// play it. A pitch that is not finite holds the voice.
float MixPitch(float pitch) {
  return Mathf::IsFinite(pitch) ? Mathf::Clamp(pitch, 0.0f, kMaxPitch) : 0.0f;
}

}  // namespace

const char* ToString(AudioOutput output) {
  switch (output) {
    case AudioOutput::Null:
      return "null";
    case AudioOutput::Loopback:
      return "loopback";
    case AudioOutput::Device:
      return "device";
  }
  return "null";
}

AudioSystem::AudioSystem() : device_(std::make_unique<AlDevice>()) {}
AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Instance() {
  // Never destroyed: components and clips may outlive every static. The
  // device is closed at exit so the library sees it shut cleanly.
  static AudioSystem* system = [] {
    auto* s = new AudioSystem();
    gSystem = s;
    FrameLoop::AddSystem(s);
    std::atexit([] { gSystem->Close(); });
    // An engine context that ends closes the output and puts the listener
    // back, so the next one starts silent and unpaused.
    EngineContext::RegisterService(s, [] {
      gSystem->Close();
      AudioListener::volume = 1.0f;
      AudioListener::pause = false;
    });
    return s;
  }();
  return *system;
}

// RACER_AUDIO wins over RACER_HEADLESS; an unknown value is warned about and then treated as
// unset.
AudioOutput AudioSystem::DefaultOutput() {
  if (const char* env = std::getenv("RACER_AUDIO"); env && *env) {
    const std::string_view v(env);
    if (v == "null") return AudioOutput::Null;
    if (v == "loopback") return AudioOutput::Loopback;
    if (v == "device") return AudioOutput::Device;
    Log::Warning("RACER_AUDIO='" + std::string(v) + "' is not null, loopback or device; ignored");
  }
  if (const char* headless = std::getenv("RACER_HEADLESS");
      headless && std::string_view(headless) == "1")
    return AudioOutput::Loopback;
  return AudioOutput::Device;
}

// Falls back from device to loopback to null, and returns the output that was really opened, which
// may differ from `wanted`.
AudioOutput AudioSystem::Open(AudioOutput wanted, int loopbackRate) {
  Close();
  chosen_ = true;
  std::string error;
  if (wanted == AudioOutput::Device) {
    if (device_->OpenPlayback(error)) {
      output_ = AudioOutput::Device;
      Log::Info("Audio output: " + device_->deviceName());
      return output_;
    }
    Log::Warning("No audio device (" + error + "); sound is mixed to the loopback output");
    wanted = AudioOutput::Loopback;
  }
  if (wanted == AudioOutput::Loopback) {
    if (device_->OpenLoopback(loopbackRate, error)) {
      output_ = AudioOutput::Loopback;
      return output_;
    }
    Log::Warning("No loopback audio output (" + error + "); sound is not mixed");
  }
  output_ = AudioOutput::Null;
  return output_;
}

void AudioSystem::Close() {
  // The ids end with the device, so they are cleared without being released one by one. State and
  // position stay, so after a later Open the voices are started from the position they have
  // reached by then.
  for (AudioSource* s : sources_) {
    s->main_->device = 0;
    s->main_->devicePaused = false;
    for (AudioVoice& v : *s->shots_) {
      v.device = 0;
      v.devicePaused = false;
    }
  }
  device_->Close();
  output_ = AudioOutput::Null;
  // Closing counts as a choice too: EnsureOutput will not open an output again, and an explicit
  // Open is needed.
  chosen_ = true;
  pendingFrames_ = 0.0;
  warnedNoVoices_ = false;
}

void AudioSystem::EnsureOutput() {
  if (!chosen_) Open(DefaultOutput());
}

AudioOutput AudioSystem::output() {
  EnsureOutput();
  return output_;
}

int AudioSystem::sampleRate() const { return device_->sampleRate(); }

// Sources and listeners keep their index in the list, so leaving it is O(1).
void AudioSystem::Register(AudioSource* s) {
  *s->registryIndex_ = sources_.size();
  sources_.push_back(s);
}
void AudioSystem::Unregister(AudioSource* s) {
  // The last entry fills the gap: removing index 1 of 4 moves the entry at 3 to 1. A source not
  // found at its stored index is left alone, so a repeated call does no harm.
  const size_t i = *s->registryIndex_;
  if (i >= sources_.size() || sources_[i] != s) return;
  sources_[i] = sources_.back();
  *sources_[i]->registryIndex_ = i;
  sources_.pop_back();
}
void AudioSystem::Register(AudioListener* l) {
  *l->registryIndex_ = listeners_.size();
  listeners_.push_back(l);
}
void AudioSystem::Unregister(AudioListener* l) {
  // Filling the gap from the end breaks creation order, which is why PlaceAll compares serials
  // instead of taking the first entry.
  const size_t i = *l->registryIndex_;
  if (i >= listeners_.size() || listeners_[i] != l) return;
  listeners_[i] = listeners_.back();
  *listeners_[i]->registryIndex_ = i;
  listeners_.pop_back();
}
void AudioSystem::Register(AudioCapture* c) { captures_.push_back(c); }
void AudioSystem::Unregister(AudioCapture* c) {
  captures_.erase(std::remove(captures_.begin(), captures_.end(), c), captures_.end());
}

void AudioSystem::ForgetClip(const AudioClip* clip) {
  // Goes through the pointer and not Instance(), so destroying a clip never creates the audio
  // system.
  if (gSystem) gSystem->device_->ForgetClip(clip);
}

// Leaves state and position alone, so a voice can lose its device source and still play on the
// clock. Calling it on a voice without a source is harmless.
void AudioSystem::ReleaseVoice(AudioVoice& voice) {
  if (voice.device) device_->ReleaseSource(voice.device);
  voice.device = 0;
  voice.devicePaused = false;
}

void AudioSystem::SeekVoice(AudioVoice& voice) {
  // A voice without a device source needs no seek: its stored position is used when it is next
  // started.
  if (voice.device) device_->SetOffset(voice.device, static_cast<float>(voice.position));
}

int AudioSystem::playingVoiceCount() const {
  int n = 0;
  for (const AudioSource* s : sources_) {
    n += s->main_->state == AudioVoice::State::Playing;
    for (const AudioVoice& v : *s->shots_) n += v.state == AudioVoice::State::Playing;
  }
  return n;
}

int AudioSystem::mixedVoiceCount() const {
  int n = 0;
  for (const AudioSource* s : sources_) {
    // A paused voice keeps its device source but is not counted.
    n += s->main_->device != 0 && !s->main_->devicePaused;
    for (const AudioVoice& v : *s->shots_) n += v.device != 0 && !v.devicePaused;
  }
  return n;
}

// Brings the device in line with one voice. The cases are tested in order: stopped gives the
// source back, paused keeps it on hold, inaudible gives it back, and the rest are started or
// updated.
void AudioSystem::SyncVoice(AudioVoice& voice, float gain, float pitch, bool loop,
                            const float alPosition[3], bool positional) {
  if (voice.state == AudioVoice::State::Stopped) {
    ReleaseVoice(voice);
    return;
  }
  // Keeping the source lets the voice resume in place. This returns before `restart` is looked at,
  // so a Play made during a global pause stays pending until the pause ends.
  if (voice.state == AudioVoice::State::Paused || listenerPaused_) {
    if (voice.device && !voice.devicePaused) {
      device_->Pause(voice.device);
      voice.devicePaused = true;
    }
    return;
  }
  const bool audible = device_->kind() != AlDevice::Kind::None && voice.clip &&
                       gain > kSilentGain && pitch > kStillPitch;
  if (!audible) {
    // Runs on the clock alone until it is heard again.
    ReleaseVoice(voice);
    // No longer needed: without a device source the next audible pass starts the voice anyway, at
    // the position the clock has reached.
    voice.restart = false;
    return;
  }
  audio_detail::AlVoiceParams params;
  params.gain = gain;
  params.pitch = pitch;
  params.loop = loop;
  params.positional = positional;
  params.x = alPosition[0];
  params.y = alPosition[1];
  params.z = alPosition[2];
  if (!voice.device || voice.restart) {
    // The buffer comes first, so a failed upload does not take a source from the pool. On either
    // early return `restart` is kept and the next pass tries again.
    const uint32_t buffer = device_->BufferFor(*voice.clip);
    if (!buffer) return;
    if (!voice.device) voice.device = device_->AcquireSource();
    if (!voice.device) {
      // Warned once until Close resets the flag, as a full pool can last for many frames.
      if (!warnedNoVoices_)
        Log::Warning("The audio output has no free voices; some sounds are not mixed");
      warnedNoVoices_ = true;
      return;
    }
    // Parameters go in before the start, so the voice does not begin with whatever the pooled
    // source was last set to.
    device_->SetVoice(voice.device, params);
    device_->Start(voice.device, buffer, static_cast<float>(voice.position));
    voice.restart = false;
    voice.devicePaused = false;
    return;
  }
  device_->SetVoice(voice.device, params);
  if (voice.devicePaused) {
    device_->Resume(voice.device);
    voice.devicePaused = false;
  }
}

// A main clip replaced since it started stops (and is not heard again).
void AudioSystem::StopReplacedClip(AudioSource& source) {
  // Only the state changes here. When mixing, SyncVoice follows and gives the device source back.
  AudioVoice& main = *source.main_;
  if (main.state != AudioVoice::State::Stopped && main.clip != source.clip) {
    main.state = AudioVoice::State::Stopped;
    main.position = 0.0;
  }
}

void AudioSystem::SyncSource(AudioSource& source, const ListenerPose& listener) {
  AudioVoice& main = *source.main_;
  auto& shots = *source.shots_;
  // The device test keeps a stopped voice that still holds a source from being skipped before it
  // is released.
  if (main.state == AudioVoice::State::Stopped && shots.empty() && !main.device) return;
  if (!InRunningScene(source)) return;
  StopReplacedClip(source);
  const Vector3 position = source.transform()->position();
  const float blend =
      Mathf::IsFinite(source.spatialBlend) ? Mathf::Clamp01(source.spatialBlend) : 0.0f;
  const float distance = Vec3::Distance(position, listener.position);
  const float attenuation = SpatialGain(blend, distance, source.minDistance, source.maxDistance);
  const float volume = Mathf::IsFinite(source.volume) ? Mathf::Clamp01(source.volume) : 0.0f;
  // Muting works through the gain, so a muted voice moves to the clock and comes back at the right
  // position. For example, volume 0.8, attenuation 0.5 and a one-shot scale of 0.5 give a gain of
  // 0.2.
  const float base = source.mute ? 0.0f : volume * attenuation;
  const float pitch = MixPitch(source.pitch);
  float alPosition[3];
  ToAl(position, alPosition);
  // Panning is switched, not blended: at a blend of 0.4 the source is centred, yet its gain still
  // falls with distance.
  const bool positional = blend >= 0.5f;
  SyncVoice(main, base * main.volumeScale, pitch, source.loop, alPosition, positional);
  for (AudioVoice& shot : shots)
    SyncVoice(shot, base * shot.volumeScale, pitch, false, alPosition, positional);
}

void AudioSystem::AdvanceSource(AudioSource& source, float seconds) {
  // Most sources of a race are quiet at any one time: nothing to advance.
  if (source.main_->state != AudioVoice::State::Playing && source.shots_->empty()) return;
  if (!InRunningScene(source)) return;
  const float pitch = MixPitch(source.pitch);
  auto advance = [&](AudioVoice& voice, bool loop) {
    if (voice.state != AudioVoice::State::Playing || listenerPaused_) return;
    if (voice.device) {
      // The device is the authority on when a bound clip ends; the elapsed time is used only for
      // voices without a source.
      if (device_->Stopped(voice.device)) {
        voice.state = AudioVoice::State::Stopped;
        voice.position = 0.0;
        ReleaseVoice(voice);
      } else {
        voice.position = device_->Offset(voice.device);
      }
      return;
    }
    const double length = voice.clip ? voice.clip->length() : 0.0;
    // At pitch 1.5 a frame of 0.02 s adds 0.03 s. In a looping clip of 2 s, 1.99 becomes 2.02 and
    // wraps to 0.02. A missing or empty clip has length 0 and stops, which also keeps fmod from a
    // zero divisor.
    voice.position += static_cast<double>(seconds) * pitch;
    if (voice.position >= length) {
      if (loop && length > 0.0) {
        voice.position = std::fmod(voice.position, length);
      } else {
        voice.state = AudioVoice::State::Stopped;
        voice.position = 0.0;
      }
    }
  };
  advance(*source.main_, source.loop);
  auto& shots = *source.shots_;
  for (AudioVoice& shot : shots) advance(shot, false);
  for (AudioVoice& shot : shots)
    if (shot.state == AudioVoice::State::Stopped) ReleaseVoice(shot);
  // Removal waits until every one-shot has advanced, so the loops above do not change the list
  // they walk.
  shots.erase(
      std::remove_if(shots.begin(), shots.end(),
                     [](const AudioVoice& v) { return v.state == AudioVoice::State::Stopped; }),
      shots.end());
}

void AudioSystem::Deliver(const std::vector<float>& samples, bool frameStart) {
  for (AudioCapture* c : captures_) c->Append(samples, frameStart);
}

void AudioSystem::Mix(float seconds) {
  if (output_ != AudioOutput::Loopback) {
    // Nothing is rendered here for a playback or null output, but captures are still told that a
    // loop frame began.
    Deliver({}, true);
    return;
  }
  // Fractions carry over: at 48000 Hz and 1/144 s a frame is worth 333.33 sample frames, so two
  // passes render 333 and the third 334.
  pendingFrames_ += static_cast<double>(seconds) * device_->sampleRate();
  // Frame times are floats (0.02f is a hair under 0.02): a hundredth of a
  // sample of slack keeps 882 frames from becoming 881; the remainder, a
  // hair below zero then, carries over so nothing drifts.
  const int frames = static_cast<int>(std::floor(pendingFrames_ + 0.01));
  pendingFrames_ -= frames;
  std::vector<float> mixed(static_cast<size_t>(frames) * 2);
  device_->Render(mixed.data(), frames);
  Deliver(mixed, true);
}

void AudioSystem::PlaceAll() {
  // The output is opened by the first capture or the first voice that is not stopped, so a silent
  // scene does not open a device from here.
  if (!chosen_) {
    bool wanted = !captures_.empty();
    for (const AudioSource* s : sources_)
      wanted = wanted || s->main_->state != AudioVoice::State::Stopped || !s->shots_->empty();
    if (wanted) EnsureOutput();
  }
  // Read once per pass, so placing and advancing agree even if the global flag changes in between.
  listenerPaused_ = AudioListener::pause;

  // The listener: the first active one, by creation order.
  ListenerPose pose;
  const AudioListener* ears = nullptr;
  size_t active = 0;
  for (const AudioListener* l : listeners_) {
    if (!l->isActiveAndEnabled() || !InRunningScene(*l)) continue;
    ++active;
    if (!ears || l->serial() < ears->serial()) ears = l;
  }
  // Comparing with the last count warns when the number changes, not on every frame.
  if (active > 1 && warnedListeners_ != active)
    Log::Warning("There are " + std::to_string(active) +
                 " audio listeners active; sound is heard from the first one");
  warnedListeners_ = active;
  const bool mixing = device_->kind() != AlDevice::Kind::None;
  if (!mixing) {
    // Nothing is heard: no placing, no gains. Voices hold no device source
    // here, so only the clip bookkeeping is left; playback still advances
    // in Audio().
    for (AudioSource* s : sources_)
      if (s->main_->state != AudioVoice::State::Stopped && InRunningScene(*s)) StopReplacedClip(*s);
    return;
  }
  if (ears) {
    const Transform* t = ears->transform();
    pose.position = t->position();
    ToAl(pose.position, pose.alPosition);
    ToAl(t->forward(), pose.alForward);
    ToAl(t->up(), pose.alUp);
  }

  device_->BeginUpdates();
  const float volume =
      Mathf::IsFinite(AudioListener::volume) ? Mathf::Clamp01(AudioListener::volume) : 0.0f;
  // The global volume is the listener's gain and not part of each voice's gain, so at volume 0
  // voices still pass the audible test and keep their device sources.
  device_->SetListener(volume, pose.alPosition, pose.alForward, pose.alUp);
  for (AudioSource* s : sources_) SyncSource(*s, pose);
  device_->EndUpdates();
}

void AudioSystem::Audio() {
  const float seconds = Time::unscaledDeltaTime;
  PlaceAll();
  // Mixing comes before advancing, so the offsets and ended clips read back from the loopback
  // output include the frames just rendered.
  Mix(seconds);
  for (AudioSource* s : sources_) AdvanceSource(*s, seconds);
}

std::vector<float> AudioSystem::RenderNow(int frames) {
  // output() may open the default output first. Anything but loopback, or a count of zero or less,
  // gives an empty result and moves nothing.
  if (output() != AudioOutput::Loopback || frames <= 0) return {};
  PlaceAll();
  std::vector<float> mixed(static_cast<size_t>(frames) * 2);
  device_->Render(mixed.data(), frames);
  // Not marked as a loop frame, and pendingFrames_ is left alone, so the frame loop's own count of
  // samples is not disturbed.
  Deliver(mixed, false);
  // Time comes from the frame count, so voices on the clock keep step with the rendered ones: 480
  // frames at 48000 Hz advance them by 0.01 s.
  const float seconds = static_cast<float>(frames) / static_cast<float>(device_->sampleRate());
  for (AudioSource* s : sources_) AdvanceSource(*s, seconds);
  return mixed;
}

}  // namespace engine
