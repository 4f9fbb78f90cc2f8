#include "race/replay/replay_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/skid_marks.h"
#include "engine/scene/find.h"
#include "engine/time/time.h"
#include "race/core/race_events.h"
#include "race/core/race_manager.h"

void ReplayManager::Awake() {
  instance = this;
  replayState = ReplayState::NONE;
}

void ReplayManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void ReplayManager::FixedUpdate() {
  if (replayState == ReplayState::Recording) {
    RecordFrame();
  } else if (replayState == ReplayState::Playing) {
    PlayFrame();
  }
}

// ---- recording ----

void ReplayManager::GetRacersAndStartRecording(const std::vector<engine::GameObject*>& allRacers) {
  size_t n = allRacers.size();
  if (n > static_cast<size_t>(kMaxRacers)) {
    engine::Log::Warning("The replay records the first " + std::to_string(kMaxRacers) + " of " +
                         std::to_string(n) + " racers.");
    n = static_cast<size_t>(kMaxRacers);
  }
  racers.resize(n);
  for (size_t i = 0; i < n; ++i) {
    Racer& r = racers[i];
    engine::GameObject* object = allRacers[i];
    r.racer = object ? object->transform() : nullptr;
    r.vehicleState.clear();
    r.vehicle->Bind(object);
  }
  CurrentFrame = 0;
  TotalFrames = 0;
  ReplayPercent = 0.0f;
  replayState = ReplayState::Recording;
}

void ReplayManager::RecordFrame() {
  VehicleState frame;
  for (Racer& r : racers)
    if (r.vehicle->Capture(frame)) r.vehicleState.push_back(frame);
}

void ReplayManager::StopRecording() {
  if (replayState != ReplayState::Recording) return;  // a replay playing goes on
  TotalFrames = GetTotalFrames();
  if (recordPastTheFinish) return;
  replayState = ReplayState::NONE;
}

void ReplayManager::EndRecording() {
  if (replayState != ReplayState::Recording) return;
  replayState = ReplayState::NONE;
  TotalFrames = GetTotalFrames();
}

int ReplayManager::GetTotalFrames() const {
  // The longest record: a first racer that recorded nothing (no vehicle
  // controller) must not hide everybody else's race.
  size_t most = 0;
  for (const Racer& r : racers) most = std::max(most, r.vehicleState.size());
  return static_cast<int>(most);
}

size_t ReplayManager::MemoryBytes() const {
  size_t bytes = racers.capacity() * sizeof(Racer);
  for (const Racer& r : racers) bytes += r.vehicleState.MemoryBytes();
  return bytes;
}

std::vector<engine::GameObject*> ReplayManager::RecordedRacers() const {
  std::vector<engine::GameObject*> out;
  for (const Racer& r : racers)
    if (engine::Transform* t = r.racer.Get()) out.push_back(t->gameObject());
  return out;
}

void ReplayManager::LoadRecording(const std::vector<engine::GameObject*>& racerObjects,
                                  std::vector<FrameTrack> tracks) {
  const size_t n = std::min({racerObjects.size(), tracks.size(), static_cast<size_t>(kMaxRacers)});
  racers.resize(n);
  for (size_t i = 0; i < n; ++i) {
    racers[i].racer = racerObjects[i] ? racerObjects[i]->transform() : nullptr;
    racers[i].vehicle->Bind(racerObjects[i]);
    racers[i].vehicleState = std::move(tracks[i]);
  }
  replayState = ReplayState::NONE;
  CurrentFrame = 0;
  TotalFrames = GetTotalFrames();
  ReplayPercent = 0.0f;
}

// ---- playback ----

void ReplayManager::ViewReplay() {
  if (TotalFrames < 1) return;
  RaceEvents::cameraCue.Emit(RaceCameraCue::Cinematic);
  RaceManager* race = RaceManager::instance.Get();
  if (race)
    for (engine::GameObject* racer : RecordedRacers()) race->DisableRacerInput(racer);
  if (race) race->SwitchRaceState(RaceState::Replay);
  StartPlayback();
}

void ReplayManager::StartPlayback() {
  replayState = ReplayState::Playing;
  // From the beginning: the marks of the race are not the replay's.
  if (CurrentFrame <= 2) ClearSkidmarks();
}

void ReplayManager::PlayFromStart() {
  // The first step plays frame 0: a kinematic body is where the step finds
  // it, as the recorded body was at the start of the same step (a moving
  // body shows where it goes, one frame on).
  CurrentFrame = poseOnly ? -1 : 0;
  PlaybackSpeed = 1;
  replayState = ReplayState::Playing;
  if (poseOnly)
    for (Racer& r : racers) r.vehicle->SetControllerRunning(false);
}

void ReplayManager::PlayFrame() {
  CurrentFrame += PlaybackSpeed;
  if (CurrentFrame <= 2) {
    // A rewind stops at the start and the replay runs on forward.
    AdjustPlaybackSpeed(1);
    CurrentFrame = std::max(CurrentFrame, 0);
  }
  const int frames = GetTotalFrames();
  if (CurrentFrame >= frames - 1) {
    RestartReplay();  // the end (or a fast step past it) loops
  } else {
    const bool normalSpeed = PlaybackSpeed == 1 && !poseOnly;
    const size_t at = static_cast<size_t>(CurrentFrame);
    for (const Racer& r : racers)
      // A racer with a shorter record (it recorded nothing) is skipped.
      if (at + 1 < r.vehicleState.size()) r.vehicle->Apply(r.vehicleState[at], normalSpeed, false);
  }
  ReplayPercent =
      TotalFrames > 0 ? static_cast<float>(CurrentFrame) / static_cast<float>(TotalFrames) : 0.0f;
}

// ---- the replay panel ----

void ReplayManager::AdjustPlaybackSpeed(int s) {
  PlaybackSpeed = PlaybackSpeed == s ? 1 : s;
  if (engine::Time::timeScale < 1.0f) engine::Time::timeScale = 1.0f;
}

void ReplayManager::PauseReplay() {
  if (PlaybackSpeed == 0) {
    PlaybackSpeed = 1;
    engine::Time::timeScale = 1.0f;
  } else {
    PlaybackSpeed = 0;
    engine::Time::timeScale = 0.0f;
  }
}

void ReplayManager::RestartReplay() {
  RaceEvents::screenFadeOut.Emit(0.3f);
  ClearSkidmarks();
  CurrentFrame = 0;
}

void ReplayManager::ExitReplay() {
  if (RaceManager* race = RaceManager::instance.Get()) race->SwitchRaceState(RaceState::Complete);
  AdjustPlaybackSpeed(1);
}

void ReplayManager::ClearSkidmarks() {
  for (engine::SkidMarks* marks : engine::FindObjectsOfType<engine::SkidMarks>()) marks->Clear();
}
