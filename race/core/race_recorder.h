#pragma once
// What the race needs of the replay recorder (ReplayManager) on the race
// manager's own object. Found with GetComponent<RaceRecorder>().
#include <vector>

namespace engine {
class GameObject;
}

class RaceRecorder {
 public:
  virtual ~RaceRecorder() = default;
  // GetRacersAndStartRecording: records these racers from now on.
  virtual void StartRecording(const std::vector<engine::GameObject*>& racers) = 0;
  // replayState = NONE; TotalFrames = GetTotalFrames().
  virtual void StopRecording() = 0;
  virtual int RecordedFrames() const = 0;
  // replayState = Playing.
  virtual void StartPlayback() = 0;
  // The racers recorded, in recording order.
  virtual std::vector<engine::GameObject*> RecordedRacers() const = 0;
};
