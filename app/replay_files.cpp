/*
 * Saves a finished race's recording to a file and plays a loaded one back in a race scene. Saving
 * arms the managers, then ends the recording and gathers set-up, route fingerprint and each
 * racer's frames. Playback checks the fingerprint when armed, waits for the race to start, then
 * takes the cars from their drivers and feeds the recorded frames to ReplayManager. Both sides
 * share the fingerprint function and pair racers with tracks by position in the list.
 */
#include "app/replay_files.h"

#include "app/race_command.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/find.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "race/core/race_events.h"
#include "race/core/race_manager.h"
#include "race/core/racer_control.h"
#include "race/core/statistics.h"
#include "race/core/waypoint_circuit.h"
#include "race/replay/recording_file.h"
#include "race/replay/replay_manager.h"

// Checksums the x, y and z of each existing waypoint in route order, so a moved, added or
// reordered node gives a different input. Changing what is written here, or its order, would make
// recordings already saved fail the comparison in ReplayPlayer::Arm.
uint64_t LoadedRouteFingerprint() {
  recording_file::Writer w;
  if (const WaypointCircuit* circuit = engine::FindObjectOfType<WaypointCircuit>())
    for (const auto& node : circuit->Waypoints())
      if (node) {
        const engine::Vector3 p = node->position();
        w.F32(p.x);
        w.F32(p.y);
        w.F32(p.z);
      }
  return recording_file::Checksum(w.bytes());
}

// Sets flags on the live managers, so they must already exist; a missing one is passed over here,
// and EndAndSave later reports a missing ReplayManager.
void ReplaySaver::Arm() {
  if (RaceManager* race = RaceManager::instance.Get()) race->enableReplay = true;
  if (ReplayManager* replay = ReplayManager::instance.Get()) replay->recordPastTheFinish = true;
}

bool ReplaySaver::EndAndSave(const std::string& path, const RaceCommandOptions& o,
                             const std::string& trackName, std::string& error) {
  ReplayManager* replay = ReplayManager::instance.Get();
  if (!replay) {
    error = "this race scene records no replay";
    return false;
  }
  // Recording ends before the frame count and tracks are read below.
  replay->EndRecording();
  if (replay->TotalFrames < 1) {
    error = "nothing was recorded (the race never started)";
    return false;
  }
  ReplayRecording r;
  r.track = trackName;
  if (const engine::Scene* scene = engine::SceneManager::GetActiveScene()) r.scene = scene->name();
  r.routeFingerprint = LoadedRouteFingerprint();
  const RaceManager* race = RaceManager::instance.Get();
  r.raceType = race ? std::string(RaceTypeName(race->raceType)) : o.type;
  // The stored set-up is preferred because the options may hold only "use the career value": laps
  // and opponents default to -1 and difficulty to empty. The options serve as the fallback when a
  // key is absent.
  r.difficulty = engine::PlayerPrefs::GetString("AiDifficulty", o.difficulty);
  r.laps = engine::PlayerPrefs::GetInt("Laps", o.laps);
  r.opponents = engine::PlayerPrefs::GetInt("Opponents", o.opponents);
  r.vehicle = o.vehicle;
  r.seed = static_cast<uint64_t>(o.seed);
  for (const ReplayManager::Racer& recorded : replay->racers) {
    ReplayRacer out;
    // A racer whose object is gone keeps its frames with an empty name and vehicle, so the count
    // and order of the racers still hold.
    if (const engine::Transform* t = recorded.racer.Get())
      if (const Statistics* s = t->gameObject()->GetComponent<Statistics>()) {
        out.name = s->racerDetails.racerName;
        out.vehicle = s->racerDetails.vehicleName;
      }
    out.frames = recorded.vehicleState;
    r.racers.push_back(std::move(out));
  }
  return SaveReplay(path, r, error);
}

// Compares the route before changing anything, so a refusal leaves the race as it was. The start
// handler captures `this`, so the player must outlive that subscription.
bool ReplayPlayer::Arm(bool watched, int speed, std::string& error) {
  if (LoadedRouteFingerprint() != recording_.routeFingerprint) {
    error = "the replay was recorded on another layout of " + recording_.track;
    return false;
  }
  watched_ = watched;
  speed_ = speed;
  // The replay run itself records nothing.
  if (RaceManager* race = RaceManager::instance.Get()) race->enableReplay = false;
  // Dropped with the command's other handlers when it ends.
  RaceEvents::raceStarted.Subscribe(nullptr, [this] { Begin(); });
  return true;
}

// Runs when the race starts, and only once. A mismatch is kept in error_, which makes Done() true
// so that a waiting caller stops. The racer checks come before any change to the scene.
void ReplayPlayer::Begin() {
  if (started_ || !error_.empty()) return;
  ReplayManager* replay = ReplayManager::instance.Get();
  if (!replay) {
    error_ = "this race scene has no replay player";
    return;
  }
  // The racers in the order the race recorded them (its start's order).
  std::vector<engine::GameObject*> racers;
  for (Statistics* s : engine::FindObjectsOfType<Statistics>()) racers.push_back(s->gameObject());
  if (racers.size() != recording_.racers.size()) {
    error_ = "the replay holds " + std::to_string(recording_.racers.size()) +
             " racers, the race spawned " + std::to_string(racers.size());
    return;
  }
  std::vector<FrameTrack> tracks;
  for (size_t i = 0; i < racers.size(); ++i) {
    // Not null, since the list was built from objects found through their Statistics.
    const Statistics* s = racers[i]->GetComponent<Statistics>();
    if (s->racerDetails.vehicleName != recording_.racers[i].vehicle) {
      error_ = "racer " + std::to_string(i + 1) + " drives " + s->racerDetails.vehicleName +
               " here but " + recording_.racers[i].vehicle + " in the replay";
      return;
    }
    tracks.push_back(recording_.racers[i].frames);
  }
  // Nobody drives: the recording does.
  for (engine::GameObject* racer : racers)
    for (RacerControl* control : racer->GetComponents<RacerControl>())
      control->SetControlEnabled(false);
  replay->poseOnly = !watched_;
  // Nobody sees a headless replay: its screen is not laid out frame by frame.
  if (!watched_)
    for (engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>())
      canvas->SetEnabled(false);
  // racers[i] plays tracks[i], so both lists must keep the same order.
  replay->LoadRecording(racers, std::move(tracks));
  replay->PlayFromStart();
  // Faster: more physics steps per frame, each playing one recorded frame,
  // so the race's clocks and laps stay those of the recording.
  engine::Time::timeScale = static_cast<float>(speed_);
  started_ = true;
}

bool ReplayPlayer::Done() const {
  if (!error_.empty()) return true;
  const ReplayManager* replay = ReplayManager::instance.Get();
  if (!started_ || !replay) return false;
  // With 500 frames this turns true at frame 498, one before the last index.
  return replay->CurrentFrame >= replay->TotalFrames - 2;
}
