/*
 * Wraps one OpenAL device with its context, either for playback or for rendering into memory.
 * After opening, a voice takes a source from the pool, gets the buffer for its clip, is set up and
 * started, and gives the source back when done. Sources are reused and buffers are cached per clip
 * until the device closes. Both open functions close what was open before, which makes earlier
 * source and buffer numbers invalid.
 */
#include "engine/audio/al_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace engine::audio_detail {
namespace {
ALCdevice* Dev(void* d) { return static_cast<ALCdevice*>(d); }
}  // namespace

AlDevice::~AlDevice() { Close(); }

// Shared last step of both open functions. On failure it closes the device and clears device_, so
// callers just return false.
bool AlDevice::MakeContext(const int* attributes, std::string& error) {
  ALCcontext* context = alcCreateContext(Dev(device_), attributes);
  if (!context || !alcMakeContextCurrent(context)) {
    // The context may exist and still not have become current; it then has to go before its device
    // is closed.
    if (context) alcDestroyContext(context);
    error = "the audio context could not be created";
    alcCloseDevice(Dev(device_));
    device_ = nullptr;
    return false;
  }
  context_ = context;
  // Turns off OpenAL's own fading with distance. Positions still pan the sound, but loudness comes
  // from the gain alone.
  alDistanceModel(AL_NONE);
  // Both pointers stay null without the extension, and BeginUpdates and EndUpdates then do
  // nothing.
  if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
    deferUpdates_ = alGetProcAddress("alDeferUpdatesSOFT");
    processUpdates_ = alGetProcAddress("alProcessUpdatesSOFT");
  }
  // Clears errors left by the set-up, so that a later check does not see them.
  alGetError();
  return true;
}

bool AlDevice::OpenLoopback(int sampleRate, std::string& error) {
  Close();
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "the OpenAL library has no loopback output (ALC_SOFT_loopback)";
    return false;
  }
  // Looked up without a device, since these functions are needed to open one.
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  renderSamples_ = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
  if (!open || !supported || !renderSamples_) {
    error = "the loopback functions are missing";
    return false;
  }
  device_ = open(nullptr);
  if (!device_) {
    error = "the loopback output could not be opened";
    return false;
  }
  // Asked before the context is made, because the context attributes demand exactly this format.
  if (!supported(Dev(device_), sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    error = "the loopback output cannot mix stereo float at " + std::to_string(sampleRate) + " Hz";
    alcCloseDevice(Dev(device_));
    device_ = nullptr;
    return false;
  }
  // No HRTF and no limiter: what is rendered is the plain panned mix, so
  // levels can be measured.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT,
                               ALC_FALSE,
                               0};
  if (!MakeContext(attributes, error)) return false;
  // Set only after everything worked. Render relies on it: kind_ being Loopback means that device_
  // and renderSamples_ are valid.
  kind_ = Kind::Loopback;
  sampleRate_ = sampleRate;
  return true;
}

bool AlDevice::OpenPlayback(std::string& error) {
  Close();
  device_ = alcOpenDevice(nullptr);
  if (!device_) {
    error = "no audio output device could be opened";
    return false;
  }
  if (!MakeContext(nullptr, error)) return false;
  ALCint rate = 0;
  // No rate was requested, so the one the device runs at is read back.
  alcGetIntegerv(Dev(device_), ALC_FREQUENCY, 1, &rate);
  kind_ = Kind::Playback;
  sampleRate_ = rate;
  return true;
}

std::string AlDevice::deviceName() const {
  if (!device_) return "none";
  const ALCchar* name = alcGetString(Dev(device_), ALC_DEVICE_SPECIFIER);
  return name ? name : "unnamed";
}

// The order matters. OpenAL does not delete a buffer that is still attached to a source, so
// sources are stopped, detached and deleted first. Deleting needs the current context, which is
// therefore released and destroyed afterwards, and the device is closed last. With no device open
// it returns at once, so repeated calls do no harm.
void AlDevice::Close() {
  if (!device_) return;
  // allSources_ also lists sources that are still handed out, so these are deleted too.
  for (uint32_t s : allSources_) {
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
  }
  if (!allSources_.empty())
    alDeleteSources(static_cast<ALsizei>(allSources_.size()), allSources_.data());
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  allSources_.clear();
  freeSources_.clear();
  buffers_.clear();
  alcMakeContextCurrent(nullptr);
  if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(Dev(device_));
  device_ = context_ = nullptr;
  renderSamples_ = deferUpdates_ = processUpdates_ = nullptr;
  kind_ = Kind::None;
  sampleRate_ = 0;
}

// Returns 0 when there is no device or no further source can be made; callers must check for it.
uint32_t AlDevice::AcquireSource() {
  if (!device_) return 0;
  if (!freeSources_.empty()) {
    const uint32_t s = freeSources_.back();
    freeSources_.pop_back();
    return s;
  }
  // Drops an older error, so the check below speaks only for alGenSources.
  alGetError();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR || s == 0) return 0;
  allSources_.push_back(s);
  return s;
}

// Give a source back once for each time it was acquired: a second release would list it twice, and
// two voices would then share it. Gain, pitch and position keep their old values, so the next user
// has to set them.
void AlDevice::ReleaseSource(uint32_t source) {
  if (!device_ || source == 0) return;
  alSourceStop(source);
  // Detaching lets the clip's buffer be deleted while the source waits in the pool.
  alSourcei(source, AL_BUFFER, 0);
  alSourceRewind(source);
  freeSources_.push_back(source);
}

// The cache key is the clip's address, so ForgetClip must be called before a clip goes away.
// Otherwise a new clip at the same address would play the old sound.
uint32_t AlDevice::BufferFor(const AudioClip& clip) {
  if (!device_) return 0;
  if (auto it = buffers_.find(&clip); it != buffers_.end()) return it->second;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  const auto& data = clip.data();
  // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, or 176400 bytes.
  alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
               static_cast<ALsizei>(data.size() * sizeof(int16_t)), clip.frequency());
  if (alGetError() != AL_NO_ERROR) {
    // A failed upload is not cached, so the next call tries again.
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_[&clip] = buffer;
  return buffer;
}

// Sources must have let go of the clip's buffer by now, as OpenAL refuses to delete one in use.
void AlDevice::ForgetClip(const AudioClip* clip) {
  auto it = buffers_.find(clip);
  if (it == buffers_.end()) return;
  if (device_) alDeleteBuffers(1, &it->second);
  buffers_.erase(it);
}

// Changes made between this call and EndUpdates take effect together, so a frame's voices and
// listener do not shift one by one.
void AlDevice::BeginUpdates() {
  if (deferUpdates_) reinterpret_cast<LPALDEFERUPDATESSOFT>(deferUpdates_)();
}

void AlDevice::EndUpdates() {
  if (processUpdates_) reinterpret_cast<LPALPROCESSUPDATESSOFT>(processUpdates_)();
}

void AlDevice::SetListener(float gain, const float position[3], const float forward[3],
                           const float up[3]) {
  if (!device_) return;
  alListenerf(AL_GAIN, gain);
  alListenerfv(AL_POSITION, position);
  // OpenAL expects six numbers here, forward first and then up.
  const ALfloat orientation[6] = {forward[0], forward[1], forward[2], up[0], up[1], up[2]};
  alListenerfv(AL_ORIENTATION, orientation);
}

void AlDevice::SetVoice(uint32_t s, const AlVoiceParams& p) {
  alSourcef(s, AL_GAIN, p.gain);
  alSourcef(s, AL_PITCH, p.pitch);
  alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
  // A voice without a position is tied to the listener and put at zero, so it stays centred
  // wherever the listener moves. The position is reset because a reused source may still hold an
  // old one.
  alSourcei(s, AL_SOURCE_RELATIVE, p.positional ? AL_FALSE : AL_TRUE);
  if (p.positional)
    alSource3f(s, AL_POSITION, p.x, p.y, p.z);
  else
    alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
}

void AlDevice::Start(uint32_t s, uint32_t buffer, float offsetSeconds) {
  // A playing or paused source does not accept a new buffer, so it is stopped first. The offset
  // applies to the attached buffer and thus follows it.
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(s, AL_SEC_OFFSET, offsetSeconds);
  alSourcePlay(s);
}

void AlDevice::Pause(uint32_t s) { alSourcePause(s); }
// Continues a paused source where it was; a stopped one starts from the beginning.
void AlDevice::Resume(uint32_t s) { alSourcePlay(s); }
void AlDevice::SetOffset(uint32_t s, float seconds) { alSourcef(s, AL_SEC_OFFSET, seconds); }

bool AlDevice::Stopped(uint32_t s) const {
  ALint state = AL_STOPPED;
  alGetSourcei(s, AL_SOURCE_STATE, &state);
  // A source that was rewound or has not played yet counts as stopped, but a paused one does not.
  // If the query fails, the initial value reports it as stopped.
  return state == AL_STOPPED || state == AL_INITIAL;
}

float AlDevice::Offset(uint32_t s) const {
  ALfloat seconds = 0.0f;
  alGetSourcef(s, AL_SEC_OFFSET, &seconds);
  return seconds;
}

// The output is interleaved stereo, so out must hold two floats per frame: 512 frames need 1024.
// Without a loopback device out is left untouched.
void AlDevice::Render(float* out, int frames) {
  if (kind_ != Kind::Loopback || frames <= 0) return;
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(Dev(device_), out, frames);
}

}  // namespace engine::audio_detail
