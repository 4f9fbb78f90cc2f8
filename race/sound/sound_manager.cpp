/*
 * Plays the race's music and its one-shot sounds. Awake registers the instance, finds or adds the
 * source for effects and calls ListenToRace. Music has a source of its own on a separate object,
 * made by StartMusic, and Update moves the playlist on when a track ends. PlayDefaultSound and
 * PlaySound share the effects source, so each sets its 2D or 3D blend before playing.
 * PlaySoundAtLocation and PlayClip play at a point in the world instead.
 */
#include "race/sound/sound_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/clip_library.h"
#include "engine/core/random.h"
#include "engine/math/mathf.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"

using engine::AudioSource;
using engine::ClipLibrary;
using engine::ClipPtr;

DefaultSounds DefaultSounds::BuiltIn() {
  DefaultSounds s;
  s.countdownSound_3 = ClipLibrary::Get("countdown_3");
  s.countdownSound_2 = ClipLibrary::Get("countdown_2");
  s.countdownSound_1 = ClipLibrary::Get("countdown_1");
  s.countdownSound = ClipLibrary::Get("countdown");
  s.startRaceSound = ClipLibrary::Get("start_race");
  s.checkpointSound = ClipLibrary::Get("checkpoint");
  s.speedTrapSound = ClipLibrary::Get("speed_trap");
  return s;
}

void SoundManager::UseBuiltInSounds() {
  defaultSounds = DefaultSounds::BuiltIn();
  backgroundMusic = ClipLibrary::GetAll({"music_1", "music_2"});
  additionalGameSounds = {{"Button", ClipLibrary::Get("button")}};
}

void SoundManager::Awake() {
  instance = this;
  // An AudioSource already on the object is reused, so one is added just when there is none.
  AudioSource* own = GetComponent<AudioSource>();
  if (!own) own = gameObject()->AddComponent<AudioSource>();
  audioSource = own;
  SetVolume();
  ListenToRace();
}

void SoundManager::Start() {
  if (musicStart == MusicStart::Immediate) StartMusic();
}

void SoundManager::OnDestroy() {
  // Another manager may have taken `instance` since; destroying this one must not clear that
  // reference.
  if (instance.Get() == this) instance = nullptr;
}

void SoundManager::SetVolume() {
  // A missing preference means full volume, and a stored value outside 0..1 is clamped: 1.4
  // becomes 1.
  engine::AudioListener::volume =
      engine::Mathf::Clamp01(engine::PlayerPrefs::GetFloat("MasterVolume", 1.0f));
}

void SoundManager::StartMusic() {
  if (backgroundMusic.empty()) return;
  // A second start (two countdowns, a restart of the cue) must not layer a
  // second playlist over the first.
  if (bgmAudio) return;
  engine::GameObject* go =
      gameObject()->scene() ? engine::GameObject::Create("Background Music", *gameObject()->scene())
                            : engine::GameObject::Create("Background Music");
  AudioSource* music = go->AddComponent<AudioSource>();
  // A lone track loops by itself. With two or more the source has to stop at the end of a track,
  // since Update takes that as the cue for the next one.
  music->loop = backgroundMusic.size() == 1;
  music->spatialBlend = 0.0f;
  music->volume = musicVolume;
  bgmAudio = music;
  trackIndex = 0;
  const int first = playMode == PlayMode::Order
                        ? 0
                        : engine::Random::Range(0, static_cast<int>(backgroundMusic.size()));
  PlayMusicTrack(first);
}

void SoundManager::PlayMusicTrack(int index) {
  AudioSource* music = bgmAudio.Get();
  // A bad index changes nothing: the current clip and lastIndex stay as they were.
  if (!music || index < 0 || index >= static_cast<int>(backgroundMusic.size())) return;
  music->clip = backgroundMusic[static_cast<size_t>(index)];
  music->Play();
  lastIndex = index;
}

void SoundManager::Update() {
  AudioSource* music = bgmAudio.Get();
  if (!music) return;
  const int count = static_cast<int>(backgroundMusic.size());
  // Ended, not paused: a global pause or a lost window focus holds the track
  // where it is.
  if (count > 0 && music->isActiveAndEnabled() && !music->isPlaying() && !music->isPaused()) {
    if (playMode == PlayMode::Random) {
      int next = 0;
      if (count > 1) {
        // Draws again until the track differs from the last one. With a single track this would
        // never end, hence the count check around it.
        do {
          next = engine::Random::Range(0, count);
        } while (next == lastIndex);
      }
      PlayMusicTrack(next);
    } else {
      // Wraps at the end of the list: with two tracks the order is 0, 1, 0.
      trackIndex = (trackIndex + 1) % count;
      PlayMusicTrack(trackIndex);
    }
  }
  // Copied on each frame, so a change of musicVolume is heard while a track is playing.
  music->volume = musicVolume;
}

void SoundManager::PlayDefaultSound(const ClipPtr& clip) {
  AudioSource* source = audioSource.Get();
  if (!source || !clip) return;
  source->spatialBlend = 0.0f;
  source->PlayOneShot(clip, 1.0f);
}

void SoundManager::PlaySound(const std::string& name, bool sound2D) {
  AudioSource* source = audioSource.Get();
  if (!source) return;
  source->spatialBlend = sound2D ? 0.0f : 1.0f;
  // The search does not stop at the first match, so entries that share a name all play; an unknown
  // name plays nothing.
  for (const AdditionalGameSounds& entry : additionalGameSounds)
    if (entry.soundName == name && entry.sound) source->PlayOneShot(entry.sound, 1.0f);
}

void SoundManager::PlaySoundAtLocation(const std::string& name, const engine::Vector3& position) {
  if (AudioSource* source = audioSource.Get()) source->spatialBlend = 1.0f;
  for (const AdditionalGameSounds& entry : additionalGameSounds)
    if (entry.soundName == name && entry.sound)
      AudioSource::PlayClipAtPoint(entry.sound, position, 1.0f);
}

void SoundManager::PlayClip(const ClipPtr& clip, const engine::Vector3& position, float volume,
                            float minDistance) {
  engine::GameObject* go = AudioSource::PlayClipAtPoint(clip, position, volume);
  if (!go) return;
  // minDistance belongs to the source on the new object, so it can be set only after the clip has
  // been started.
  if (AudioSource* source = go->GetComponent<AudioSource>()) source->minDistance = minDistance;
}
