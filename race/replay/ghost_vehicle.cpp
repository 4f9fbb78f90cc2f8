/*
 * Records a vehicle once per physics step, keeps the best lap, and plays a lap back on the ghost
 * copy. The list `vehicleState` serves both roles: on the player it grows with the run, and on the
 * copy it is the lap being played. To make a ghost, the list must hold the wanted lap while the
 * vehicle is copied, and is cleared afterwards for the next recording.
 */
#include "race/replay/ghost_vehicle.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_manager.h"
#include "race/core/progress_tracker.h"
#include "race/core/race_manager.h"
#include "race/core/race_vehicle.h"
#include "race/core/racer_control.h"
#include "race/core/statistics.h"
#include "race/replay/ghost_file.h"

void GhostVehicle::Start() {
  vehicle_->Bind(gameObject());
  CurrentFrame = 0;
}

void GhostVehicle::SetRecording(bool on) {
  record = on;
  if (on) LoadBestLapFromDisk();
}

// Leaves the best lap in `vehicleState` either way, ready for the ghost. With 62.5 s kept, a run
// of 63.0 s is replaced by the kept frames, while 61.8 s becomes the new best. An equal time keeps
// the older lap.
void GhostVehicle::CacheValues() {
  // The lap just run is the one the line has just stored as the previous lap.
  const Statistics* stats = GetComponent<Statistics>();
  const float lapTime = stats ? stats->prevLapCounter : 0.0f;
  // A lap kept from an earlier race that is still faster stays the best.
  if (cachedLapTime > 0.0f && !vehicleStateCache.empty() && lapTime >= cachedLapTime) {
    UseCachedValues();
    return;
  }
  vehicleStateCache = vehicleState;
  cachedLapTime = lapTime;
  if (keepBestLapOnDisk) SaveBestLapToDisk();
}

void GhostVehicle::UseCachedValues() {
  if (!vehicleStateCache.empty()) vehicleState = vehicleStateCache;
}

// Empties the running recording but not the cache, so the best lap survives from lap to lap.
void GhostVehicle::ClearValues() { vehicleState.clear(); }

void GhostVehicle::FixedUpdate() {
  if (record) {
    VehicleState frame;
    if (vehicle_->Capture(frame)) vehicleState.push_back(frame);
  }
  if (!play) return;
  ++CurrentFrame;
  // With 5 frames, 1, 2 and 3 are applied and the step that reaches 4 ends the ghost. The size is
  // cast before subtracting: an empty list gives -1 and ends at once, where an unsigned size would
  // wrap round.
  if (CurrentFrame < static_cast<int>(vehicleState.size()) - 1) {
    vehicle_->Apply(vehicleState[static_cast<size_t>(CurrentFrame)], true, true);
  } else {
    play = false;
    engine::Destroy(gameObject());
  }
}

void GhostVehicle::StartGhost() {
  record = false;
  play = true;
  CurrentFrame = 0;
  engine::GameObject* root = gameObject();
  std::vector<engine::GameObject*> all{root};
  // The list grows while it is walked, level by level through the hierarchy. An index is used
  // because push_back may move the elements.
  for (size_t i = 0; i < all.size(); ++i)
    for (engine::Transform* child : all[i]->transform()->children())
      all.push_back(child->gameObject());
  for (engine::GameObject* part : all) {
    // Removed before they start: the ghost never joins laps or standings.
    if (Statistics* stats = part->GetComponent<Statistics>()) engine::Destroy(stats);
    if (ProgressTracker* tracker = part->GetComponent<ProgressTracker>()) engine::Destroy(tracker);
    for (engine::AudioSource* source : part->GetComponents<engine::AudioSource>())
      source->mute = true;
    // The root is spared, since switching it off would stop the ghost itself.
    if (part != root && part->GetComponent<engine::ParticleSystem>()) part->SetActive(false);
  }
  if (RaceVehicle* vehicle = root->GetComponent<RaceVehicle>()) vehicle->MuteSounds();
  // Playback must drive this copy's own body and controller, not those of the racer it was made
  // from.
  vehicle_->Bind(root);
}

std::string GhostVehicle::TrackName() const {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}

std::string GhostVehicle::VehicleName() const {
  const Statistics* stats = GetComponent<Statistics>();
  return stats ? stats->racerDetails.vehicleName : std::string();
}

void GhostVehicle::LoadBestLapFromDisk() {
  // The flag is set before loading, so a missing or rejected file is not tried again each time
  // recording is switched on.
  if (!keepBestLapOnDisk || *diskChecked_) return;
  *diskChecked_ = true;
  std::optional<GhostLap> lap = LoadGhostLap(TrackName(), VehicleName());
  if (!lap) return;
  engine::Log::Info("Racing the best lap kept for " + lap->vehicle + " on " + lap->track + ": " +
                    RaceManager::FormatTime(lap->lapTime));
  vehicleStateCache = std::move(lap->frames);
  cachedLapTime = lap->lapTime;
  // The kept lap is raced from the first lap on.
  UseCachedValues();
  // The copy takes its frames from `vehicleState`, so the kept lap is put there just before this
  // call and cleared right after, leaving the list empty for the run now starting.
  if (RaceManager* race = RaceManager::instance.Get()) race->CreateGhostVehicle(gameObject());
  ClearValues();
}

void GhostVehicle::SaveBestLapToDisk() const {
  GhostLap lap;
  lap.track = TrackName();
  lap.vehicle = VehicleName();
  lap.lapTime = cachedLapTime;
  lap.frames = vehicleStateCache;
  SaveGhostLap(lap);
}
