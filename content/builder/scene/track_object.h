#pragma once
// A built track turned into scene objects: one level object (the root the
// shell level controller keeps or removes) holding
//   "Surfaces"   road, kerb, margin and barrier sections: mesh, renderer,
//                static mesh collider with the surface's physics material,
//                on the "Ground" layer (barriers on "Default", so obstacle
//                rays can leave the ground out); road and kerbs are also
//                the navigation mesh's drivable source;
//   "Ground"     the land under the track, on the "Ground" layer;
//   "Decor"      markings, retaining walls, scenery ("Vegetation",
//                "Grandstands", "Backdrop", "Mountain Range" inactive), the
//                lamp posts with "Lamp Glow" and "Lamp Lights" (point
//                lights; both inactive until an environment lights them),
//                and the start/finish gantry carrying the FinishPoint with
//                its victory sparkles;
//   "Path"       WaypointCircuit; its children "000", "001", ... are the
//                path nodes in driving order;
//   "Spawnpoints" SpawnpointContainer; its children the grid, pole first;
//   "Checkpoints" CheckpointContainer; time checkpoints and speed traps,
//                trigger boxes with a Checkpoint, in lap order;
//   "FinishLine" the trigger tagged "FinishLine";
//   "BrakeZones" Vexa_AIBrakeZonesContainer; trigger boxes with a
//                Vexa_AIBrakeZone;
//   "NitroTriggers" trigger boxes tagged "NitroTrigger";
//   "TimeTrialStart" where the time-trial player starts.
// Triggers live on the "Ground" layer, so racers on "IgnoreCollision"
// (just respawned) still count laps and checkpoints.
#include <string>

#include "content/builder/track/built_track.h"
#include "engine/scene/scene.h"

namespace content {

struct LevelObject {
  engine::GameObject* root = nullptr;
  engine::Transform* timeTrialStart = nullptr;
  engine::GameObject* path = nullptr;
  engine::GameObject* spawnpoints = nullptr;
  engine::GameObject* checkpoints = nullptr;
  engine::GameObject* finishLine = nullptr;
};

LevelObject BuildLevelObject(engine::Scene& scene, const BuiltTrack& track,
                             const std::string& name);

}  // namespace content
