#pragma once
// One navigation mesh tile: Recast voxelises the triangles that touch the
// tile (plus a border, so neighbouring tiles meet), makes polygons and packs
// them as Detour tile data.
#include <string>
#include <vector>

#include "engine/nav/detail/source_geometry.h"
#include "engine/nav/nav_mesh_build_settings.h"

namespace engine::nav_detail {

struct TileSpec {
  int x = 0, y = 0;      // tile coordinates (y counts along world z)
  float boundsMin[3]{};  // the tile's own box, without border
  float boundsMax[3]{};
};

// Owns the tile data until Detour takes it (dtNavMesh::addTile with
// DT_TILE_FREE_DATA); frees it otherwise.
struct TileData {
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
  TileData() = default;
  TileData(TileData&& other) noexcept;
  TileData& operator=(TileData&& other) noexcept;
  TileData(const TileData&) = delete;
  TileData& operator=(const TileData&) = delete;
  ~TileData();
  unsigned char* Release();
};

// Settings turned into voxel units, shared by every tile of one build.
struct TileConfig {
  NavMeshBuildSettings settings;
  int walkableHeight = 0;      // cells
  int walkableClimb = 0;       // cells
  int walkableRadius = 0;      // cells
  int borderSize = 0;          // cells added round each tile
  int tileSize = 0;            // cells
  float tileWorldSize = 0.0f;  // m
};
TileConfig MakeTileConfig(const NavMeshBuildSettings& settings);

// Builds one tile from the given triangles (indices into geometry's
// triangle list). An empty result (no data, true) means no walkable surface
// in the tile; false means Recast failed, with `error` saying where.
bool BuildTile(const SourceGeometry& geometry, const std::vector<int>& triangles,
               const TileConfig& config, const TileSpec& tile, TileData& out, std::string& error);

}  // namespace engine::nav_detail
