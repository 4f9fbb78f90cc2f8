/*
 * Turns the triangles near one tile into packed Detour data. MakeTileConfig first clamps the
 * settings and converts them to cells, once per build; BuildTile then runs the Recast stages in a
 * fixed order: height field, compact field, regions, contours, polygons, height detail, packing.
 * Each stage reads the result of an earlier one, and the unique_ptr deleters free the
 * intermediates on every return. A stage that fails sets an error naming the tile, while a tile
 * that runs out of surface returns true with no data.
 */
#include "engine/nav/detail/tile_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace engine::nav_detail {
namespace {

struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

std::string Where(const TileSpec& tile, const char* step) {
  return std::string(step) + " failed in tile (" + std::to_string(tile.x) + ", " +
         std::to_string(tile.y) + ")";
}

// Marks each triangle with its source's area, or as not walkable when it is
// steeper than the slope limit or faces down.
void MarkAreas(const SourceGeometry& geometry, const std::vector<int>& triangles, float maxSlope,
               std::vector<int>& tris, std::vector<unsigned char>& areas) {
  // The slope test compares the normal's upward part with the cosine of the limit, which saves an
  // arc cosine per triangle. At 45 degrees the limit is about 0.707, so a flat triangle (1.0)
  // passes and a wall (0.0) or a ceiling (-1.0) does not.
  const float minNormalY = std::cos(maxSlope * 3.14159265f / 180.0f);
  tris.resize(triangles.size() * 3);
  areas.resize(triangles.size());
  for (size_t i = 0; i < triangles.size(); ++i) {
    const int t = triangles[i];
    const int* idx = &geometry.triangles[static_cast<size_t>(t) * 3];
    for (int k = 0; k < 3; ++k) tris[i * 3 + k] = idx[k];
    const float* a = &geometry.vertices[static_cast<size_t>(idx[0]) * 3];
    const float* b = &geometry.vertices[static_cast<size_t>(idx[1]) * 3];
    const float* c = &geometry.vertices[static_cast<size_t>(idx[2]) * 3];
    float e0[3], e1[3], n[3];
    rcVsub(e0, b, a);
    rcVsub(e1, c, a);
    rcVcross(n, e0, e1);
    const float len = std::sqrt(rcVdot(n, n));
    // A triangle without area has no normal; testing the length first avoids dividing by zero and
    // marks it unwalkable. A slope exactly at the limit is refused as well.
    const bool walkable = len > 0.0f && n[1] / len > minNormalY;
    areas[i] = walkable ? geometry.areas[static_cast<size_t>(t)] : RC_NULL_AREA;
  }
}

}  // namespace

// Only the pointer is cleared in the source, which is enough to keep two objects from freeing the
// same block.
TileData::TileData(TileData&& other) noexcept
    : data(std::exchange(other.data, nullptr)), size(other.size), polygons(other.polygons) {}

TileData& TileData::operator=(TileData&& other) noexcept {
  if (this != &other) {
    if (data) dtFree(data);
    data = std::exchange(other.data, nullptr);
    size = other.size;
    polygons = other.polygons;
  }
  return *this;
}

TileData::~TileData() {
  if (data) dtFree(data);
}

// Hands the block to the caller, who must then free it or pass it on; the destructor no longer
// will. The size stays readable afterwards.
unsigned char* TileData::Release() { return std::exchange(data, nullptr); }

TileConfig MakeTileConfig(const NavMeshBuildSettings& settings) {
  TileConfig c;
  c.settings = settings;
  NavMeshBuildSettings& s = c.settings;
  // The cell sizes are clamped before the rest because they are the divisors below, and the agent
  // height is then held to at least one cell height.
  s.cellSize = std::max(s.cellSize, 0.05f);
  s.cellHeight = std::max(s.cellHeight, 0.02f);
  s.agentRadius = std::max(s.agentRadius, 0.0f);
  s.agentHeight = std::max(s.agentHeight, s.cellHeight);
  s.agentMaxClimb = std::max(s.agentMaxClimb, 0.0f);
  s.agentMaxSlope = std::clamp(s.agentMaxSlope, 0.0f, 90.0f);
  s.detailSampleDistance = std::max(s.detailSampleDistance, 1.0f);
  s.detailSampleMaxError = std::max(s.detailSampleMaxError, 0.0f);
  c.tileSize = std::clamp(s.tileSize, 16, 1024);
  // Rounding goes against the agent each time, so the mesh does not promise room or steps it
  // lacks. With cells of 0.25 m by 0.2 m, a height of 1.5 m gives 7.5, so 8 cells; a climb of 0.5
  // m gives 2.5, so 2; a radius of 0.6 m gives 2.4, so 3.
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  // The border must exceed the radius, since erosion eats that far inwards from the edge of the
  // voxelised area. A radius of 3 cells gives a border of 6.
  c.borderSize = c.walkableRadius + 3;
  c.tileWorldSize = static_cast<float>(c.tileSize) * s.cellSize;
  return c;
}

bool BuildTile(const SourceGeometry& geometry, const std::vector<int>& triangles,
               const TileConfig& config, const TileSpec& tile, TileData& out, std::string& error) {
  // Anything the caller's object still held is freed here, so an early return cannot leave an
  // older tile in it.
  out = TileData();
  if (triangles.empty()) return true;
  const NavMeshBuildSettings& s = config.settings;

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = config.walkableHeight;
  cfg.walkableClimb = config.walkableClimb;
  cfg.walkableRadius = config.walkableRadius;
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  // The region settings are side lengths, while Recast wants areas in cells: a size of 8 becomes
  // 64.
  cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
  cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = config.tileSize;
  cfg.borderSize = config.borderSize;
  // The grid covers the tile plus a border on both sides: 64 cells with a border of 6 make 76.
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;
  cfg.detailSampleDist = s.cellSize * s.detailSampleDistance;
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
  rcVcopy(cfg.bmin, tile.boundsMin);
  rcVcopy(cfg.bmax, tile.boundsMax);
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  // The box grows by the same border in x and z, so that it matches the grid's width and height; y
  // is the vertical axis and stays as given.
  cfg.bmin[0] -= border;
  cfg.bmin[2] -= border;
  cfg.bmax[0] += border;
  cfg.bmax[2] += border;

  // False turns off Recast's logging and timers; errors are reported through the return values
  // instead.
  rcContext ctx(false);
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  MarkAreas(geometry, triangles, s.agentMaxSlope, tris, areas);

  std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    error = Where(tile, "creating the height field");
    return false;
  }
  if (!rcRasterizeTriangles(
          &ctx, geometry.vertices.data(), static_cast<int>(geometry.vertices.size() / 3),
          tris.data(), areas.data(), static_cast<int>(areas.size()), *solid, cfg.walkableClimb)) {
    error = Where(tile, "rasterising");
    return false;
  }
  // The order matters: the first filter makes low obstacles walkable again and would undo the
  // ledge filter if it ran after it.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
  if (!chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    error = Where(tile, "compacting the height field");
    return false;
  }
  // The compact field holds its own copy of the spans, so the larger height field can go before
  // the next stages allocate.
  solid.reset();
  // Only walkable spans are counted, so zero means a tile with nothing to stand on, not a failure.
  if (chf->spanCount == 0) return true;
  // Pulls the surface back from walls and drops by the agent's radius, so that an agent's centre
  // may go anywhere on the polygons. It has to precede the regions, which are cut from what
  // remains.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
    error = Where(tile, "eroding the walkable area");
    return false;
  }

  // Stays false for a partition value outside the cases, which then ends in the error below. Only
  // the watershed split needs the distance field built first.
  bool regions = false;
  switch (s.partition) {
    case NavMeshPartition::Watershed:
      regions = rcBuildDistanceField(&ctx, *chf) &&
                rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavMeshPartition::Monotone:
      regions = rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea,
                                       cfg.mergeRegionArea);
      break;
    case NavMeshPartition::Layers:
      regions = rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea);
      break;
  }
  if (!regions) {
    error = Where(tile, "building regions");
    return false;
  }

  std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    error = Where(tile, "tracing contours");
    return false;
  }
  if (contours->nconts == 0) return true;

  std::unique_ptr<rcPolyMesh, PolyMeshFree> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
    error = Where(tile, "building polygons");
    return false;
  }
  std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    error = Where(tile, "building the height detail");
    return false;
  }
  if (poly->npolys == 0) return true;
  // Detour stores vertex indices in 16 bits and refuses this many; checking here gives an error
  // that says what to change.
  if (poly->nverts >= 0xffff) {
    error = Where(tile, "packing (too many vertices; use smaller tiles)");
    return false;
  }
  // Every walkable polygon can be used; areas keep the source's area.
  for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] != RC_NULL_AREA ? 1 : 0;

  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in metres, unlike the cell counts given to Recast above.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  params.tileX = tile.x;
  params.tileY = tile.y;
  params.tileLayer = 0;
  // Recast has already taken the border off these bounds while tracing the contours, so they are
  // the tile's own box.
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  // Detour allocates the block with its own allocator, which is why TileData frees it with dtFree.
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
    error = Where(tile, "packing the tile");
    out = TileData();
    return false;
  }
  out.polygons = poly->npolys;
  return true;
}

}  // namespace engine::nav_detail
