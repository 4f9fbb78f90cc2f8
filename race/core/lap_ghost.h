#pragma once
// The ghost recording on a time-trial player's vehicle (GhostVehicle). The
// racer's statistics drive it at each lap line. Found with
// GetComponent<LapGhost>().
class LapGhost {
 public:
  virtual ~LapGhost() = default;
  // Keeps the lap just recorded as the best one.
  virtual void CacheValues() = 0;
  // Makes the kept best lap the one the next ghost replays.
  virtual void UseCachedValues() = 0;
  // Clears the recording for the next lap.
  virtual void ClearValues() = 0;
  // `record`: one frame each physics step from now on (the time trial's
  // timed run has started).
  virtual void SetRecording(bool on) = 0;
};
