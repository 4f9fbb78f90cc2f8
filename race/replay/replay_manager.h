#pragma once
// The race replay (ReplayManager), on the race manager's object.
//
// From the race's start (GetRacersAndStartRecording, at most 100 racers) to
// its end (StopRecording) it records every racer, one frame per physics
// step. Afterwards ViewReplay plays the whole race again: the cinematic
// camera, every racer's drivers off, the race state Replay. Each physics
// step the frame counter moves by `PlaybackSpeed` frames (1, the fast 2 and
// 4, the rewind −2, 0 while paused) and each racer is put in its frame: at
// normal speed as a moving physics body, at any other speed as a kinematic
// one jumping from pose to pose. A rewind stops at the start at normal
// speed; the end loops back to the start after a fade. `ReplayPercent`
// (0..1) is for the replay panel's progress bar.
//
// Only vehicles with a vehicle controller are recorded (pose, velocities,
// the four inputs); played back, their controller takes the recorded
// inputs from outside. One instance per race scene: `instance`.
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "race/core/race_recorder.h"
#include "race/replay/frame_track.h"
#include "race/replay/recorded_vehicle.h"

enum class ReplayState { Recording = 0, Playing = 1, NONE = 2 };

class ReplayManager final : public engine::Behaviour, public RaceRecorder {
  ENGINE_COMPONENT(ReplayManager)
 public:
  static inline engine::Ref<ReplayManager> instance;
  static constexpr int kMaxRacers = 100;

  struct Racer {
    engine::Ref<engine::Transform> racer;
    FrameTrack vehicleState;
    engine::NotCopied<RecordedVehicle> vehicle;
  };

  ReplayState replayState = ReplayState::NONE;
  std::vector<Racer> racers = std::vector<Racer>(kMaxRacers);
  int CurrentFrame = 0;
  int TotalFrames = 0;
  float ReplayPercent = 0.0f;  // CurrentFrame / TotalFrames
  int PlaybackSpeed = 1;       // frames per physics step; 0 while paused
  // Played back without anyone watching (the headless replay command): the
  // bodies are placed kinematically at every speed and the vehicle
  // controllers' own steps are off, since nobody sees wheels or lights.
  bool poseOnly = false;
  // The race command keeps recording past the player's finish, to the last
  // racer's: the race's StopRecording then only notes TotalFrames, and
  // EndRecording stops.
  bool recordPastTheFinish = false;

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;

  void GetRacersAndStartRecording(const std::vector<engine::GameObject*>& allRacers);
  void StopRecording() override;
  void EndRecording();
  int GetTotalFrames() const;
  void ViewReplay();
  void PauseReplay();
  void AdjustPlaybackSpeed(int s);
  void RestartReplay();
  void ExitReplay();

  // A recording made elsewhere (a replay file), bound to these racers in
  // order; frames of racers beyond the list are dropped. Playback then
  // starts with ViewReplay or PlayFromStart.
  void LoadRecording(const std::vector<engine::GameObject*>& racerObjects,
                     std::vector<FrameTrack> tracks);
  // Playback from the first frame (set `poseOnly` first) without the
  // replay's camera, state or driver changes: the race around it goes on as it would (the replay
  // command lets the race's own laps and standings follow the replay).
  void PlayFromStart();
  // Bytes held by the recorded frames.
  size_t MemoryBytes() const;

  // RaceRecorder.
  void StartRecording(const std::vector<engine::GameObject*>& r) override {
    GetRacersAndStartRecording(r);
  }
  int RecordedFrames() const override { return TotalFrames; }
  void StartPlayback() override;
  std::vector<engine::GameObject*> RecordedRacers() const override;

 private:
  void RecordFrame();
  void PlayFrame();
  void ClearSkidmarks();
};
