#pragma once
// Grip, damping, particles and skid sound per ground surface, looked up by
// the physics material name of the collider under a wheel. Entry 0 is the
// default surface (a wheel in the air, or a material not in the table).
// One shared table per process, read on first use from
// content/vehicles/ground_materials.json; a scene may replace it.
#include <optional>
#include <string>
#include <vector>

#include "vehicles/car/emitter_look.h"
#include "vehicles/car/load_status.h"

namespace engine {
struct PhysicMaterial;
}

struct GroundFriction {
  std::string groundMaterial;     // physics material name (a collider without one has "Default")
  float forwardStiffness = 1.0f;  // multiplies the forward friction curve
  float sidewaysStiffness = 1.0f;
  float slip = 0.25f;                          // total slip above which the surface particles emit
  float damp = 1.0f;                           // wheel damping rate on this surface
  std::optional<EmitterLook> groundParticles;  // absent: no particles
  std::string groundSound;                     // skid clip name; "" plays none
};

struct Vexa_GroundMaterials {
  std::vector<GroundFriction> frictions;
  // Terrain texture sampling: our tracks carry no terrain splat map, so a
  // collider with `terrainPhysicMaterial` uses entry 0 (see docs/vehicles.md).
  bool useTerrainSplatMapForGroundFrictions = false;
  std::string terrainPhysicMaterial;
  // Bumped by every replacement, so wheels can cache their look-up.
  uint64_t version = 0;

  // Index of the last entry whose material is the given one (the ground
  // hit's material); 0 when none matches, for null, or for an empty table.
  int SurfaceIndex(const engine::PhysicMaterial* material) const;
  // Entry `index`, or a neutral default surface for an empty table.
  const GroundFriction& Surface(int index) const;

  // The process-wide table, loaded on first use (inline: every wheel reads
  // it each step).
  static Vexa_GroundMaterials& Instance() { return current_ ? *current_ : Load(); }
  static void SetInstance(const Vexa_GroundMaterials& table);
  static void Reset();

 private:
  static Vexa_GroundMaterials& Load();
  // The table in use; null until loaded or set.
  static inline Vexa_GroundMaterials* current_ = nullptr;
};

LoadStatus LoadGroundMaterials(const std::string& text, const std::string& file,
                               Vexa_GroundMaterials& out);
