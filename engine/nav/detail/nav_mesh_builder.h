#pragma once
// Turns the gathered triangles into a tiled Detour mesh: bins triangles into
// tiles, builds each tile that has any, sizes the mesh to the tiles that
// hold polygons, and labels the connected groups.
#include <memory>

#include "engine/nav/detail/nav_mesh_runtime.h"
#include "engine/nav/detail/source_geometry.h"
#include "engine/nav/nav_mesh_build_settings.h"

namespace engine::nav_detail {

// Null when no polygon came out (the report says why in the log) or when
// Recast or Detour failed (logged as an error). Fills the report's tiles,
// polygons, components and ok; sources and triangles come from `geometry`.
std::unique_ptr<NavMeshRuntime> BuildNavMesh(const SourceGeometry& geometry,
                                             const NavMeshBuildSettings& settings,
                                             NavMeshBuildReport& report);

}  // namespace engine::nav_detail
