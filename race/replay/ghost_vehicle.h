#pragma once
// The best-lap ghost of a time trial (GhostVehicle).
//
// On the player's vehicle it records the lap in progress, one frame per
// physics step once `record` is on (the timed run has started), and keeps
// the best lap in `vehicleStateCache`. At each lap line the racer's
// Statistics keeps or restores the best lap, has the race make the ghost (a
// copy of the vehicle carrying the lists) and clears the recording.
//
// On the copy (after StartGhost) it plays the frames back, one per physics
// step: frames 1 to n − 2 of an n-frame lap, then the copy destroys itself.
//
// With `keepBestLapOnDisk` the best lap of the track and vehicle is also
// kept in the data directory (ghost_file.h): it is raced from the first lap
// of the next time trial, and replaced only by a faster lap.
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "race/core/lap_ghost.h"
#include "race/replay/recorded_vehicle.h"
#include "race/replay/vehicle_state.h"

class GhostVehicle final : public engine::Behaviour, public LapGhost {
  ENGINE_COMPONENT(GhostVehicle)
 public:
  std::vector<VehicleState> vehicleState;       // recorded (player) or played (ghost)
  std::vector<VehicleState> vehicleStateCache;  // the best lap so far
  bool record = false;
  bool play = false;
  int CurrentFrame = 0;
  // Seconds of the lap in the cache; 0 while none is kept.
  float cachedLapTime = 0.0f;
  bool keepBestLapOnDisk = false;

  // LapGhost, called at the lap line.
  void CacheValues() override;
  void UseCachedValues() override;
  void ClearValues() override;
  void SetRecording(bool on) override;

  // Turns this copy into the ghost: no laps, no standings, no sound, no
  // particles, no driver; it plays its frames from now on.
  void StartGhost();

  void Start() override;
  void FixedUpdate() override;

 private:
  void LoadBestLapFromDisk();
  void SaveBestLapToDisk() const;
  std::string TrackName() const;
  std::string VehicleName() const;

  engine::NotCopied<RecordedVehicle> vehicle_;
  engine::NotCopied<bool> diskChecked_;
};
