/*
 * Turns calls on a source into state on its voices, which the audio system's next pass acts on.
 * Play and PlayOneShot mark a voice Playing with restart set, and Pause and UnPause only flip the
 * state. Stop, SetTime and the destructor go through the audio system at once. The main voice
 * keeps its own clip pointer, so the queries can tell when `clip` has been reassigned.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

AudioSource::AudioSource() { AudioSystem::Instance().Register(this); }

AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      spatialBlend(other.spatialBlend),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      mute(other.mute) {
  AudioSystem::Instance().Register(this);
}

// Device sources go back to the pool while the voices holding their ids still exist.
AudioSource::~AudioSource() {
  AudioSystem& system = AudioSystem::Instance();
  system.ReleaseVoice(*main_);
  for (AudioVoice& v : *shots_) system.ReleaseVoice(v);
  system.Unregister(this);
}

bool AudioSource::CanPlay(const char* what) const {
  const GameObject* go = gameObject();
  if (isActiveAndEnabled() && go->scene() && go->scene()->running()) return true;
  Log::Warning(std::string("Cannot ") + what + " an audio source that is not active: '" + name() +
               "'");
  return false;
}

void AudioSource::Play() {
  if (!clip || !CanPlay("play")) return;
  AudioVoice& v = *main_;
  v.clip = clip;
  v.volumeScale = 1.0f;
  v.position = 0.0;
  v.state = AudioVoice::State::Playing;
  // Without this, a voice that already holds a device source would just play on; with it, the
  // mixer binds the clip again and starts at position 0.
  v.restart = true;
}

void AudioSource::Stop() {
  AudioSystem& system = AudioSystem::Instance();
  AudioVoice& v = *main_;
  v.state = AudioVoice::State::Stopped;
  v.position = 0.0;
  v.restart = false;
  system.ReleaseVoice(v);
  for (AudioVoice& shot : *shots_) system.ReleaseVoice(shot);
  shots_->clear();
}

void AudioSource::Pause() {
  if (main_->state == AudioVoice::State::Playing) main_->state = AudioVoice::State::Paused;
  for (AudioVoice& shot : *shots_)
    if (shot.state == AudioVoice::State::Playing) shot.state = AudioVoice::State::Paused;
}

void AudioSource::UnPause() {
  if (main_->state == AudioVoice::State::Paused) main_->state = AudioVoice::State::Playing;
  for (AudioVoice& shot : *shots_)
    if (shot.state == AudioVoice::State::Paused) shot.state = AudioVoice::State::Playing;
}

void AudioSource::PlayOneShot(ClipPtr oneShot, float volumeScale) {
  if (!oneShot || !CanPlay("play a one-shot on")) return;
  auto& shots = *shots_;
  // New one-shots are appended, so the front is the oldest. Its device source is returned first,
  // since erasing the voice would lose the id.
  if (static_cast<int>(shots.size()) >= kMaxOneShots) {
    AudioSystem::Instance().ReleaseVoice(shots.front());
    shots.erase(shots.begin());
  }
  AudioVoice v;
  v.clip = std::move(oneShot);
  // A NaN, infinite or negative scale gives a silent one-shot, which still runs its length and is
  // then removed.
  v.volumeScale = Mathf::IsFinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
  v.state = AudioVoice::State::Playing;
  v.restart = true;
  shots.push_back(std::move(v));
}

bool AudioSource::isPlaying() const {
  return clip && main_->state == AudioVoice::State::Playing && main_->clip == clip;
}

bool AudioSource::isPaused() const {
  return clip && main_->state == AudioVoice::State::Paused && main_->clip == clip;
}

float AudioSource::time() const {
  if (main_->state == AudioVoice::State::Stopped || main_->clip != clip) return 0.0f;
  return static_cast<float>(main_->position);
}

void AudioSource::SetTime(float seconds) {
  AudioVoice& v = *main_;
  if (!clip || v.clip != clip || v.state == AudioVoice::State::Stopped || !Mathf::IsFinite(seconds))
    return;
  // The position is stored first because SeekVoice reads it from the voice.
  v.position = Mathf::Clamp(seconds, 0.0f, clip->length());
  AudioSystem::Instance().SeekVoice(v);
}

GameObject* AudioSource::PlayClipAtPoint(ClipPtr oneShot, const Vector3& position, float volume) {
  if (!oneShot) return nullptr;
  GameObject* go = GameObject::Create("One shot audio");
  go->transform()->SetPosition(position);
  auto* source = go->AddComponent<AudioSource>();
  source->clip = oneShot;
  source->spatialBlend = 1.0f;
  source->volume = volume;
  // The clip is assigned only after AddComponent, so an OnEnable that runs inside that call finds
  // none to play; playback is started here.
  source->Play();
  Destroy(go, oneShot->length());
  return go;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

// With minDistance 2 and maxDistance 10, a distance of 1 gives 1, 4 gives 0.5 and 50 gives 0.2.
// The floor on minDistance avoids dividing by zero.
float DistanceAttenuation(float distance, float minDistance, float maxDistance) {
  const float lo = std::max(minDistance, 1e-4f);
  const float hi = std::max(maxDistance, lo);
  if (!Mathf::IsFinite(distance)) return 0.0f;
  return lo / Mathf::Clamp(distance, lo, hi);
}

// With an attenuation of 0.2, a blend of 0.5 gives 0.6.
float SpatialGain(float spatialBlend, float distance, float minDistance, float maxDistance) {
  return Mathf::Lerp(1.0f, DistanceAttenuation(distance, minDistance, maxDistance), spatialBlend);
}

}  // namespace engine
