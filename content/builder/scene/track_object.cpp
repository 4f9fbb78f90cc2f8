/*
 * Turns a built track into one hierarchy of scene objects under a single root. BuildLevelObject
 * works through the surfaces, decor, path, grid, checkpoints and remaining triggers, and the small
 * helpers above it each make one kind of child: drawn mesh, solid mesh, trigger box or bare
 * marker. A child starts on its parent's layer, so the helpers that need another layer set it
 * after creation. Child order carries meaning for the path, the grid and the checkpoints, so those
 * loops must keep the order of their marker lists. The returned LevelObject points at objects
 * owned by the scene.
 */
#include "content/builder/scene/track_object.h"

#include <algorithm>
#include <cstdio>

#include "content/builder/scene/scene_parts.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/layers.h"
#include "race/core/checkpoint.h"
#include "race/core/finish_point.h"
#include "race/core/waypoint_circuit.h"
#include "vehicles/ai/vexa_ai_brake_zone.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

// One material for everything drawn with vertex colours.
const engine::MaterialPtr& PaintedMaterial() {
  // Created on the first call and shared from then on, so changing it would change every mesh
  // drawn through Drawn.
  static const engine::MaterialPtr material = VertexColourMaterial("Track", 0.05f);
  return material;
}

// Takes the object's name from the mesh, so the mesh must not be null; optional meshes are tested
// by the caller first.
GameObject* Drawn(engine::Scene& scene, GameObject* parent, const engine::MeshPtr& mesh) {
  GameObject* go = Child(scene, mesh->name, parent);
  go->AddComponent<engine::MeshFilter>()->mesh = mesh;
  go->AddComponent<engine::MeshRenderer>(PaintedMaterial());
  return go;
}

// A static collider with the named surface, on the "Ground" layer unless
// another is given.
void Solid(GameObject* go, const engine::MeshPtr& mesh, const std::string& surface,
           int layer = engine::Layers::Ground) {
  // Replaces the layer that Child copied from the parent.
  go->SetLayer(layer);
  auto* collider = go->AddComponent<engine::MeshCollider>();
  collider->mesh = mesh;
  collider->material = engine::PhysicMaterial::Get(surface);
}

// An invisible box that reports overlaps instead of blocking cars. The object carries the pose and
// the collider only the size, so the box turns with the track's direction.
GameObject* Trigger(engine::Scene& scene, GameObject* parent, const std::string& name,
                    const TriggerBox& box) {
  GameObject* go = Child(scene, name, parent);
  go->SetLayer(engine::Layers::Ground);
  go->transform()->SetPositionAndRotation(box.center, box.rotation);
  auto* collider = go->AddComponent<engine::BoxCollider>();
  collider->isTrigger = true;
  collider->size = box.size;
  return go;
}

GameObject* Marker(engine::Scene& scene, GameObject* parent, const std::string& name,
                   const MarkerPose& pose) {
  GameObject* go = Child(scene, name, parent);
  go->transform()->SetPositionAndRotation(pose.position, pose.rotation);
  return go;
}

// Pads to at least three digits: 7 gives "007" and 1000 gives "1000". The buffer holds seven
// characters and the terminator, and snprintf cuts off anything longer.
std::string Numbered(int i) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", i);
  return buf;
}

// Adds one emitter on each side of the start line, found at distance 0 of the layout, and hands
// both to the finish point.
void Sparkles(engine::Scene& scene, GameObject* gantry, const TrackLayout& layout,
              FinishPoint* finish) {
  const Station line = layout.At(0.0f);
  for (float side : {-1.0f, 1.0f}) {
    GameObject* go = Child(scene, side < 0 ? "Sparkles Left" : "Sparkles Right", gantry);
    // With a line width of 12, the emitters stand 5.4 to either side of the centre and 7 above it.
    go->transform()->SetPosition(line.center + line.right * (side * line.width * 0.45f) +
                                 engine::Vec3::up * 7.0f);
    // Points the emitter's forward axis straight up. The track direction serves as the up hint,
    // since world up would be parallel to the view direction and leave the roll undefined.
    go->transform()->SetRotation(engine::Quat::LookRotation(engine::Vec3::up, line.forward));
    auto* fx = go->AddComponent<engine::ParticleSystem>();
    // Emission is already on, so activating the object is enough to start the sparkles.
    fx->emitting = true;
    fx->rate = 60.0f;
    fx->lifetime = 2.5f;
    fx->startSpeed = 6.0f;
    fx->spread = 0.6f;
    fx->startSize = 0.25f;
    fx->endSize = 0.15f;
    fx->startColor =
        side < 0 ? engine::Color{1.0f, 0.85f, 0.2f, 1.0f} : engine::Color{0.3f, 0.7f, 1.0f, 1.0f};
    fx->endColor = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
    fx->gravity = 4.0f;
    go->SetActive(false);  // the player's win switches them on
    finish->sparklesParticles.emplace_back(go);
  }
}

// The lamp posts (always there), their glowing lenses and their lights
// (both off until an environment lights them).
void LampObjects(engine::Scene& scene, GameObject* decor, const LampPosts& lamps) {
  // The list of lights decides for the whole set: when it is empty, no posts or lenses are drawn
  // either.
  if (lamps.lights.empty()) return;
  Drawn(scene, decor, lamps.posts);
  GameObject* glow = Child(scene, "Lamp Glow", decor);
  glow->AddComponent<engine::MeshFilter>()->mesh = lamps.glow;
  // Unlit, so the lenses look bright at night whatever light falls on them; one material serves
  // every track.
  static const engine::MaterialPtr lens = [] {
    auto m = engine::MakeMaterial(engine::Color::White());
    m->name = "Lamp Lens";
    m->unlit = true;
    return m;
  }();
  glow->AddComponent<engine::MeshRenderer>(lens);
  glow->SetActive(false);
  // All point lights share this parent, so one SetActive call switches them together. The glow is
  // a separate sibling and has to be switched as well.
  GameObject* lights = Child(scene, "Lamp Lights", decor);
  for (size_t i = 0; i < lamps.lights.size(); ++i) {
    const LampPoint& p = lamps.lights[i];
    GameObject* go = Child(scene, "Lamp " + std::to_string(i + 1), lights);
    go->transform()->SetPosition(p.position);
    auto* light = go->AddComponent<engine::Light>();
    light->type = engine::LightType::Point;
    light->range = p.range;
    light->intensity = p.intensity;
    light->color = p.color;
  }
  lights->SetActive(false);
}

}  // namespace

LevelObject BuildLevelObject(engine::Scene& scene, const BuiltTrack& track,
                             const std::string& name) {
  const TrackData& data = track.layout.data();
  LevelObject level;
  level.root = scene.CreateGameObject(name);

  GameObject* surfaces = Child(scene, "Surfaces", level.root);
  for (const TrackSection& sec : track.meshes.sections) {
    GameObject* road = Drawn(scene, surfaces, sec.road);
    Solid(road, sec.road, data.roadSurface);
    road->AddComponent<engine::NavMeshSource>();
    // Kerbs are optional per section, and Drawn reads the mesh's name, so the test has to come
    // first.
    if (sec.kerbs) {
      GameObject* kerbs = Drawn(scene, surfaces, sec.kerbs);
      Solid(kerbs, sec.kerbs, data.kerbs.surface);
      kerbs->AddComponent<engine::NavMeshSource>();
    }
    // Margins can be driven on but get no NavMeshSource, which keeps them out of the drivable
    // source that road and kerbs form. Barriers collide with a mesh of their own, separate from
    // the drawn one.
    Solid(Drawn(scene, surfaces, sec.margins), sec.margins, data.margins.surface);
    // Barriers stand on "Default": the drivers' obstacle rays see them
    // without testing the road under every ray.
    Solid(Drawn(scene, surfaces, sec.barriers), sec.barrierCollider, data.barriers.surface,
          engine::Layers::Default);
  }
  // A barrier is slippery: a car that touches it slides along instead of
  // being tripped over it.
  const engine::PhysicMaterialPtr barrier = engine::PhysicMaterial::Get(data.barriers.surface);
  // The barrier colliders took their material in the loop above, so this relies on Get returning
  // the same object for the same name. Any other surface given that name would turn slippery too.
  barrier->dynamicFriction = barrier->staticFriction = 0.1f;
  Solid(Drawn(scene, level.root, track.meshes.ground), track.meshes.ground, data.margins.surface);

  GameObject* decor = Child(scene, "Decor", level.root);
  Drawn(scene, decor, track.meshes.markings);
  if (!track.meshes.walls->indices.empty()) Drawn(scene, decor, track.meshes.walls);
  for (const engine::MeshPtr& m :
       {track.scenery.vegetation, track.scenery.stands, track.scenery.backdrop})
    if (m && !m->indices.empty()) Drawn(scene, decor, m);
  // The mountain range shows only where the environment asks for it.
  if (const engine::MeshPtr& range = track.scenery.mountainRange; range && !range->indices.empty())
    Drawn(scene, decor, range)->SetActive(false);
  LampObjects(scene, decor, track.lamps);
  GameObject* gantry = Drawn(scene, decor, track.meshes.gantry);
  // The FinishPoint is added first, as an argument, so that Sparkles can register its two emitters
  // with it.
  Sparkles(scene, gantry, track.layout, gantry->AddComponent<FinishPoint>());

  const TrackMarkers& m = track.markers;
  level.path = Child(scene, "Path", level.root);
  // Nodes are created in list order and named from zero, so both child order and names follow the
  // driving direction.
  for (size_t i = 0; i < m.pathNodes.size(); ++i)
    Marker(scene, level.path, Numbered(static_cast<int>(i)), m.pathNodes[i]);
  level.path->AddComponent<WaypointCircuit>();

  level.spawnpoints = Child(scene, "Spawnpoints", level.root);
  level.spawnpoints->AddComponent<SpawnpointContainer>();
  for (size_t i = 0; i < m.grid.size(); ++i)
    Marker(scene, level.spawnpoints, "Spawnpoint " + std::to_string(i + 1), m.grid[i]);

  level.checkpoints = Child(scene, "Checkpoints", level.root);
  level.checkpoints->AddComponent<CheckpointContainer>();
  // A common form for both kinds of marker, so they can be sorted as one list. `box` points into
  // the track's markers, which outlive this vector.
  struct Placed {
    float s;
    const TriggerBox* box;
    CheckpointType type;
    float timeToAdd;
  };
  std::vector<Placed> placed;
  for (const TimeCheckpointMarker& c : m.timeCheckpoints)
    placed.push_back({c.box.s, &c.box, CheckpointType::TimeCheckpoint, c.timeToAdd});
  for (const TriggerBox& t : m.speedTraps)
    placed.push_back({t.s, &t, CheckpointType::Speedtrap, 0.0f});
  // Sorting by distance gives lap order. On equal distances the stable sort keeps time checkpoints
  // ahead of speed traps, as they were pushed first.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.s < b.s; });
  // Each kind is numbered on its own after sorting. Time checkpoints at 300 and 900 with a trap at
  // 600 become "TimeCheckpoint 1", "SpeedTrap 1", "TimeCheckpoint 2".
  int timeCount = 0, trapCount = 0;
  for (const Placed& p : placed) {
    const bool timed = p.type == CheckpointType::TimeCheckpoint;
    GameObject* go = Trigger(scene, level.checkpoints,
                             timed ? "TimeCheckpoint " + std::to_string(++timeCount)
                                   : "SpeedTrap " + std::to_string(++trapCount),
                             *p.box);
    auto* checkpoint = go->AddComponent<Checkpoint>();
    checkpoint->checkpointType = p.type;
    // Speed traps keep the component's own default; the 0 stored for them is not copied.
    if (timed) checkpoint->timeToAdd = p.timeToAdd;
  }

  // Placed under the root, so that the children of "Checkpoints" are checkpoints alone.
  level.finishLine = Trigger(scene, level.root, "FinishLine", m.finishLine);
  level.finishLine->SetTag("FinishLine");

  GameObject* zones = Child(scene, "BrakeZones", level.root);
  auto* container = zones->AddComponent<Vexa_AIBrakeZonesContainer>();
  for (size_t i = 0; i < m.brakeZones.size(); ++i) {
    GameObject* go =
        Trigger(scene, zones, "BrakeZone " + std::to_string(i + 1), m.brakeZones[i].box);
    go->AddComponent<Vexa_AIBrakeZone>()->targetSpeed = m.brakeZones[i].targetSpeed;
    // The container has its own list, so a new zone must be entered here as well as parented.
    container->brakeZones.emplace_back(go->transform());
  }

  GameObject* nitro = Child(scene, "NitroTriggers", level.root);
  for (size_t i = 0; i < m.nitroTriggers.size(); ++i)
    Trigger(scene, nitro, "NitroTrigger " + std::to_string(i + 1), m.nitroTriggers[i])
        ->SetTag("NitroTrigger");

  level.timeTrialStart = Marker(scene, level.root, "TimeTrialStart", m.timeTrialStart)->transform();
  return level;
}

}  // namespace content
