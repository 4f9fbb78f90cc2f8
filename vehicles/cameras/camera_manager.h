#pragma once
// CameraManager: the one camera switcher of a race scene. Exactly one of its
// cameras renders at a time, and the scene's single audio listener rides on
// the one that does:
//   starting grid (after spawning) → countdown cameras (each countdown step)
//   → player camera (at "go") → finish camera (the player won) or the
//   replay camera (automatic replay, replay viewing).
// The race asks for these through RaceEvents::cameraCue, which the manager
// follows from its creation on; the map camera renders exactly while the
// race state is Racing.
//
// When created it becomes `instance`, makes the object "AudioListener" with
// the listener, destroys every other listener of its scene, and lists the
// starting-grid, player and cinematic cameras (each once, when set). Any
// camera may be missing: a missing one is skipped, and activating a missing
// camera leaves the others as they are. The listener may be destroyed by
// others (the tournament cut-scene); the manager then has none to move.
#include <functional>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"

class CountdownCameras;
class Vexa_CinematicCamera;

class CameraManager final : public engine::Behaviour {
  ENGINE_COMPONENT(CameraManager)
 public:
  static inline engine::Ref<CameraManager> instance;

  std::vector<engine::Ref<engine::Camera>> cameraList;
  engine::Ref<engine::AudioListener> audioListener;
  engine::Ref<engine::Camera> startingGridCamera, playerCamera, cinematicCamera;
  engine::Ref<engine::Camera> minimapCamera;
  engine::Ref<CountdownCameras> countdownCamerasContainer;
  engine::Ref<Vexa_CinematicCamera> finishPointCinematicCamera;

  // Whether a replay is playing, asked by the replay-camera switch. The
  // replay module installs it; unset, a race in the Replay state counts.
  static inline std::function<bool()> replayPlaying;
  static bool ReplayIsPlaying();

  void ActivateStartingGridCamera() { Activate(startingGridCamera.Get()); }
  // All listed cameras off; the countdown rig's next camera on, with the
  // listener under it. After the rig's last camera nothing more changes.
  void SwitchToNextCountdownCamera();
  void ActivatePlayerCamera() { Activate(playerCamera.Get()); }
  void ActivateCinematicCamera() { Activate(cinematicCamera.Get()); }
  // All listed cameras off, the finish camera on.
  void ActivateFinishPointCinematicCamera();
  // The replay screen's camera button: from the replay camera back to the
  // player camera; from the player camera (a race-kit chase camera) to its
  // next viewpoint, and past the last one back to the replay camera while a
  // replay plays.
  void SwicthBetweenReplayCameras();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Finish camera off, countdown cameras off, then `camera` on with the
  // listener under it and every other listed camera off. Null changes no
  // listed camera.
  void Activate(engine::Camera* camera);
  void List(engine::Camera* camera);
  void PutListenerUnder(engine::Camera* camera);
  void DeactivateFinishAndCountdown();
};
