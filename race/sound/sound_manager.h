#pragma once
// The scene's one sound component (race scenes and the menu each have one),
// reachable through `SoundManager::instance`, which reads null once it is
// gone. It plays the race cues (countdown, start, checkpoint, speed trap) on
// its own audio source, named extra sounds (the menu's "Button"), short
// sounds at a place in the world (collisions), runs the music playlist and
// applies the stored master volume.
//
// It hears the race through RaceEvents (cues, music moments, pause), so a
// scene without a race manager works the same, minus those calls.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

// The race cues, in this order in scene data.
struct DefaultSounds {
  engine::ClipPtr countdownSound_3;
  engine::ClipPtr countdownSound_2;
  engine::ClipPtr countdownSound_1;
  engine::ClipPtr countdownSound;  // any other countdown number
  engine::ClipPtr startRaceSound;
  engine::ClipPtr checkpointSound;
  engine::ClipPtr speedTrapSound;

  // The game's own clips for every cue.
  static DefaultSounds BuiltIn();
};

// A named extra sound; several entries may share a name.
struct AdditionalGameSounds {
  std::string soundName;
  engine::ClipPtr sound;
};

enum class MusicStart { Immediate = 0, BeforeCountdown = 1, AfterCountdown = 2 };
enum class PlayMode { Order = 0, Random = 1 };

class SoundManager final : public engine::Behaviour {
  ENGINE_COMPONENT(SoundManager)
 public:
  static inline engine::Ref<SoundManager> instance;

  // Plays the cues and named sounds: the component's own source (added when
  // the object has none).
  engine::Ref<engine::AudioSource> audioSource;
  DefaultSounds defaultSounds;
  std::vector<AdditionalGameSounds> additionalGameSounds;
  MusicStart musicStart = MusicStart::Immediate;
  PlayMode playMode = PlayMode::Order;
  float musicVolume = 0.25f;  // of the music source, applied every frame
  std::vector<engine::ClipPtr> backgroundMusic;
  // The music source, made by StartMusic on the object "Background Music".
  engine::Ref<engine::AudioSource> bgmAudio;
  int trackIndex = 0;  // the track playing in Order mode
  int lastIndex = 0;   // the track played last

  // Global output volume = stored "MasterVolume" (1.0 when absent), 0..1.
  void SetVolume();
  // Starts the playlist: nothing without tracks, or when the music already
  // runs. The first track is 0 in Order mode, a uniform draw in Random mode.
  void StartMusic();
  // Plays track `index` on the music source; an index outside the list is
  // ignored.
  void PlayMusicTrack(int index);
  // Plays `clip` once, non-positional, at full volume, over what plays.
  void PlayDefaultSound(const engine::ClipPtr& clip);
  // Plays once every extra sound named exactly `name`: 2D when `sound2D`,
  // else fully positional at this object.
  void PlaySound(const std::string& name, bool sound2D);
  // Plays every extra sound named `name` as a one-off sound at `position`.
  void PlaySoundAtLocation(const std::string& name, const engine::Vector3& position);
  // A one-off object "One shot audio" at `position`, fully positional, that
  // plays `clip` once and is destroyed after its length (game time).
  void PlayClip(const engine::ClipPtr& clip, const engine::Vector3& position, float volume,
                float minDistance);

  // Fills the cues, the playlist (music_1, music_2) and the "Button" sound
  // with the game's own clips (scene builders).
  void UseBuiltInSounds();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ListenToRace();
};
