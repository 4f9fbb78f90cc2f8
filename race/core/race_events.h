#pragma once
// What the race tells the modules built on it. The race core never calls the
// race display, the cameras, the sound or the screen fader directly; they
// subscribe here (usually in Awake, with themselves as owner) and act on
// what they hear. With nobody subscribed the race runs just the same.
//
// Every signal is emitted on the main thread, inside the frame in which the
// race decides it.
#include <string>

#include "engine/math/vector.h"
#include "race/core/race_signal.h"
#include "race/core/race_types.h"

namespace engine {
class GameObject;
}
class Statistics;

// Camera changes the race asks for (the camera manager's operations).
enum class RaceCameraCue {
  StartingGrid,   // ActivateStartingGridCamera
  NextCountdown,  // SwitchToNextCountdownCamera, on each countdown step
  Player,         // ActivatePlayerCamera, when the race starts
  Cinematic,      // ActivateCinematicCamera, for the replay
  FinishPoint     // the player won: switch the chase camera off, finish cinematic on
};

// The sound manager's default clips.
enum class RaceSoundCue {
  Countdown3,  // countdownSound_3
  Countdown2,  // countdownSound_2
  Countdown1,  // countdownSound_1
  Countdown,   // countdownSound (any other number)
  StartRace,   // startRaceSound
  Checkpoint,  // checkpointSound
  SpeedTrap    // speedTrapSound
};

// The sound manager's `musicStart` moments the race reaches.
enum class RaceMusicCue { BeforeCountdown = 1, AfterCountdown = 2 };

// The tournament panels of the race display; the display shows the panel
// `seconds` of game time after the signal (Exit: runs its exit action).
enum class TournamentPanel { RaceComplete, TreeChart, TournamentComplete, Exit };

struct RaceEvents {
  // ---- race display (RaceUI) ----
  // The race state changed: show the panels of `state` (UpdateUIPanels).
  static inline RaceSignal<RaceState> stateChanged;
  // The countdown text; empty clears it.
  static inline RaceSignal<const std::string&> countdownText;
  // The racers were spawned or recounted: rebuild the standings list.
  static inline RaceSignal<> standingsRebuilt;
  // Title and reason of the fail panel (SetFailRace).
  static inline RaceSignal<const std::string&, const std::string&> failRace;
  // A transient message: text, seconds shown, colour (RGBA 0..1).
  static inline RaceSignal<const std::string&, float, const engine::Vector4&> raceInfo;
  // A reward line on the results: currency text, vehicle key, track key
  // (the two others empty).
  static inline RaceSignal<const std::string&, const std::string&, const std::string&> rewardText;
  // The player's race ended: hide the race panel's children.
  static inline RaceSignal<> racePanelChildrenDisabled;
  // The finished text ("比赛完成").
  static inline RaceSignal<const std::string&> finishedText;
  // The display's fade-out over `seconds` (automatic replay).
  static inline RaceSignal<float> screenFadeOut;
  static inline RaceSignal<TournamentPanel, float> tournamentPanel;
  // The drift status line (ShowDriftRaceInfo): text and colour (RGBA 0..1),
  // shown 2 s; a newer one overwrites it.
  static inline RaceSignal<const std::string&, const engine::Vector4&> driftInfo;

  // ---- cameras ----
  static inline RaceSignal<RaceCameraCue> cameraCue;

  // ---- sound ----
  // Play one default clip, non-positional.
  static inline RaceSignal<RaceSoundCue> soundCue;
  // The race reached this moment: start the music if `musicStart` is it.
  static inline RaceSignal<RaceMusicCue> musicCue;
  // A time trial has no countdown: music set to start before the countdown
  // must start with the race instead.
  static inline RaceSignal<> musicDeferredToRaceStart;
  // Paused: silence the listener. Resumed: restore the stored volume.
  static inline RaceSignal<bool> pauseChanged;
  // The player entered this checkpoint's trigger: play its own sound.
  static inline RaceSignal<engine::GameObject*> checkpointSound;

  // ---- screen fader ----
  // Darken over duration/2, hold `delay`, brighten over duration/2 (real
  // time). The race times its own middle action; this is the picture only.
  static inline RaceSignal<float, float> fadeInOut;

  // ---- race progress, for anyone ----
  static inline RaceSignal<> racersSpawned;
  static inline RaceSignal<> raceStarted;
  static inline RaceSignal<Statistics*> racerFinished;
  static inline RaceSignal<Statistics*> racerKnockedOut;
  // A ghost copy of a racer was made, not yet awake: whoever put parts on
  // the racer that must not run on its ghost (the direction arrow) switches
  // them off here.
  static inline RaceSignal<engine::GameObject*> ghostMade;

  // Drops every handler (tests, end of a run).
  static void ClearAll();
};

inline constexpr engine::Vector4 kRaceInfoWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Vector4 kRaceInfoGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr engine::Vector4 kRaceInfoRed{1.0f, 0.0f, 0.0f, 1.0f};

// Registers the reset of the race events with the engine context (race_events.cpp);
// called from this header so that every program using them registers it.
bool RegisterRaceEventsReset();
[[maybe_unused]] inline const bool kRaceEventsResetRegistered = RegisterRaceEventsReset();
