#pragma once
// SurfaceManager: the scene's table of surfaces for the race-kit wheels
// (one per scene). A material surface applies where the collider under a
// wheel has a physics material of its name; a terrain surface where the
// terrain's texture under the wheel is its texture (the game's tracks have
// no terrain, so only material surfaces match today). Each entry says
// whether the surface is off the road (skid effects whenever the body moves
// faster than 5 m/s), which skid particle and sound it uses, whether skid
// marks are laid on it, and whether it is a penalty surface (drift points
// stop while the car is on it). The table is scene data: the race scene
// reads it from content/vehicles/kit_surfaces.json.
#include <string>
#include <string_view>
#include <vector>

#include "content/builder/common/json_reader.h"
#include "engine/scene/behaviour.h"
#include "vehicles/car/load_status.h"

enum class SurfaceType { OnRoad = 0, OffRoad = 1 };

struct KitSurface {
  std::string surfaceName;
  SurfaceType surfaceType = SurfaceType::OnRoad;
  std::string key;  // the physics material's name, or the terrain texture's
  engine::Ref<engine::GameObject> skidParticle;  // template, optional
  std::string skidSound;                         // clip name, optional
  bool allowSkidmark = true;
  bool isPenaltySurface = false;
};
using PhysicMaterialSurface = KitSurface;
using TerrainSurface = KitSurface;

class SurfaceManager final : public engine::Behaviour {
  ENGINE_COMPONENT(SurfaceManager)
 public:
  static inline engine::Ref<SurfaceManager> instance;

  std::vector<TerrainSurface> terrainSurfaceTypes;
  std::vector<PhysicMaterialSurface> physicMaterialSurface;

  // A material name as the wheel sees it, with a trailing " (Instance)"
  // (what a per-object copy of a shared material is called) removed.
  static std::string_view BaseMaterialName(std::string_view name);

  void Awake() override;
  void OnDestroy() override;
};

// Reads {"physicMaterialSurface": [{"surfaceName", "surfaceType": "OnRoad" |
// "OffRoad", "physicMaterial", "skidSound", "allowSkidmark",
// "isPenaltySurface"}, ...]} into `manager`; the skid particles are made by
// the caller. Errors name the file and the field.
LoadStatus ReadSurfaces(const content::Json& json, const std::string& file,
                        std::vector<PhysicMaterialSurface>& out);
// The shipped table, content/vehicles/kit_surfaces.json.
LoadStatus LoadShippedSurfaces(std::vector<PhysicMaterialSurface>& out);
