// What the sound manager does when the race tells it something.
#include "engine/audio/audio_listener.h"
#include "engine/scene/game_object.h"
#include "race/core/race_events.h"
#include "race/sound/sound_manager.h"

void SoundManager::ListenToRace() {
  RaceEvents::soundCue.Subscribe(this, [this](RaceSoundCue cue) {
    const DefaultSounds& d = defaultSounds;
    switch (cue) {
      case RaceSoundCue::Countdown3:
        PlayDefaultSound(d.countdownSound_3);
        break;
      case RaceSoundCue::Countdown2:
        PlayDefaultSound(d.countdownSound_2);
        break;
      case RaceSoundCue::Countdown1:
        PlayDefaultSound(d.countdownSound_1);
        break;
      case RaceSoundCue::Countdown:
        PlayDefaultSound(d.countdownSound);
        break;
      case RaceSoundCue::StartRace:
        PlayDefaultSound(d.startRaceSound);
        break;
      case RaceSoundCue::Checkpoint:
        PlayDefaultSound(d.checkpointSound);
        break;
      case RaceSoundCue::SpeedTrap:
        PlayDefaultSound(d.speedTrapSound);
        break;
    }
  });
  RaceEvents::musicCue.Subscribe(this, [this](RaceMusicCue moment) {
    if (static_cast<int>(moment) == static_cast<int>(musicStart)) StartMusic();
  });
  // A time trial has no countdown: music meant for before it starts with the
  // timed run.
  RaceEvents::musicDeferredToRaceStart.Subscribe(this, [this] {
    if (musicStart == MusicStart::BeforeCountdown) musicStart = MusicStart::AfterCountdown;
  });
  RaceEvents::pauseChanged.Subscribe(this, [this](bool paused) {
    if (paused)
      engine::AudioListener::volume = 0.0f;
    else
      SetVolume();
  });
  // A checkpoint's own sound player: the audio source on its object.
  RaceEvents::checkpointSound.Subscribe(this, [](engine::GameObject* checkpoint) {
    if (!checkpoint) return;
    if (auto* source = checkpoint->GetComponent<engine::AudioSource>()) source->Play();
  });
}
