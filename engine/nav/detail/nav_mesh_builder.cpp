/*
 * Builds a navigation mesh by laying a square grid over the geometry's x/z bounds, sorting
 * triangles into its tiles, and building the occupied tiles in parallel. The calling thread then
 * gathers the results in grid order, sizes a Detour mesh to them and adds them one by one. Labels
 * and polygon bounds come last because they read the finished mesh. A null result with report.ok
 * true means there was nothing to walk on, while a failure is logged and leaves ok false.
 */
#include "engine/nav/detail/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/nav/detail/tile_builder.h"

namespace engine::nav_detail {
namespace {

// Past this many tiles the grid is certainly a mistake (a stray vertex far
// away); 4M tiles of 25 m cover 50 km × 50 km.
constexpr long long kMaxGridTiles = 1LL << 22;

// The origin is the corner with the lowest x and z, and `size` is the side of a square tile in
// world units. Width counts tiles along x, height along z.
struct TileGrid {
  float originX = 0.0f, originZ = 0.0f;
  int width = 0, height = 0;
  float size = 0.0f;
};

// Triangle indices per tile, for each tile the triangle (with the border)
// overlaps in x and z.
std::vector<std::vector<int>> BinTriangles(const SourceGeometry& g, const TileGrid& grid,
                                           float border) {
  // Row by row: tile (x, z) is at z * width + x, the same index BuildNavMesh uses to read the
  // bins.
  std::vector<std::vector<int>> bins(static_cast<size_t>(grid.width) *
                                     static_cast<size_t>(grid.height));
  for (int t = 0; t < g.triangleCount(); ++t) {
    // Only the bounding rectangle is compared, so a slanted triangle can also land in a tile it
    // does not touch.
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    for (int k = 0; k < 3; ++k) {
      const float* v =
          &g.vertices[static_cast<size_t>(g.triangles[static_cast<size_t>(t) * 3 + k]) * 3];
      minX = std::min(minX, v[0]);
      maxX = std::max(maxX, v[0]);
      minZ = std::min(minZ, v[2]);
      maxZ = std::max(maxZ, v[2]);
    }
    // The clamp catches cells pushed outside by the border and points on the far edge: with 4
    // tiles of 25 from origin 0, 100 gives cell 4, which becomes 3.
    const auto cell = [&](float v, float origin, int count) {
      return std::clamp(static_cast<int>(std::floor((v - origin) / grid.size)), 0, count - 1);
    };
    // Widening by the border puts a triangle near a seam in both tiles. With tiles of 25 and a
    // border of 1, one spanning 24.5 to 24.8 reaches from cell 0 (23.5) to cell 1 (25.8).
    const int x0 = cell(minX - border, grid.originX, grid.width);
    const int x1 = cell(maxX + border, grid.originX, grid.width);
    const int z0 = cell(minZ - border, grid.originZ, grid.height);
    const int z1 = cell(maxZ + border, grid.originZ, grid.height);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) bins[static_cast<size_t>(z) * grid.width + x].push_back(t);
  }
  return bins;
}

size_t WorkerCount(int asked, size_t jobs) {
  // Zero or less means automatic: one per hardware thread, at most 8. hardware_concurrency may
  // return 0 when unknown, hence the lower bound of 1. An explicit request is not held to 8.
  size_t count = asked > 0 ? static_cast<size_t>(asked)
                           : std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), 8);
  // Small scenes are not worth a thread start.
  return std::clamp<size_t>(std::min(count, jobs / 4), 1, count);
}

// Runs `work` on `count` threads (this one included) and waits for all.
// When no thread can be started, this thread does all the work.
void RunOnWorkers(size_t count, const std::function<void()>& work) {
  std::vector<std::thread> workers;
  for (size_t i = 1; i < count; ++i) {
    try {
      // Each thread runs its own copy of `work`, so anything the workers share must be captured by
      // reference.
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      // Threads already started carry on, and the shared queue spreads the remaining jobs over
      // them and this thread.
      break;
    }
  }
  work();
  // The caller reads the results without locks, which is sound only once every worker has been
  // joined.
  for (std::thread& t : workers) t.join();
}

}  // namespace

std::unique_ptr<NavMeshRuntime> BuildNavMesh(const SourceGeometry& geometry,
                                             const NavMeshBuildSettings& settings,
                                             NavMeshBuildReport& report) {
  // Set before any return, so that a failure path only has to return null for ok to stay false.
  report.tiles = report.polygons = report.components = 0;
  report.ok = false;
  if (geometry.empty()) {
    report.ok = true;
    return nullptr;
  }
  const TileConfig config = MakeTileConfig(settings);
  TileGrid grid;
  grid.size = config.tileWorldSize;
  grid.originX = geometry.boundsMin.x;
  grid.originZ = geometry.boundsMin.z;
  const double spanX = static_cast<double>(geometry.boundsMax.x) - geometry.boundsMin.x;
  const double spanZ = static_cast<double>(geometry.boundsMax.z) - geometry.boundsMin.z;
  // A span of 0 still gets one tile, and 60 over tiles of 25 gives 3. The counts stay in double
  // until the limit is checked, so neither their product nor the casts to int can overflow.
  const double tilesX = std::max(1.0, std::ceil(spanX / grid.size));
  const double tilesZ = std::max(1.0, std::ceil(spanZ / grid.size));
  if (tilesX * tilesZ > static_cast<double>(kMaxGridTiles)) {
    Log::Error("NavMesh: the drivable meshes span " +
               std::to_string(static_cast<long long>(spanX)) + " m x " +
               std::to_string(static_cast<long long>(spanZ)) +
               " m, too large for the tile grid; no navigation mesh");
    return nullptr;
  }
  grid.width = static_cast<int>(tilesX);
  grid.height = static_cast<int>(tilesZ);

  // borderSize is in cells, while the bins need world units: 8 cells of 0.25 make 2.
  const float border = static_cast<float>(config.borderSize) * config.settings.cellSize;
  const std::vector<std::vector<int>> bins = BinTriangles(geometry, grid, border);

  // Tiles are independent: build them on a few worker threads, each taking
  // the next tile in order, and add them to the mesh in tile order, so the
  // result does not depend on the threads.
  struct Job {
    TileSpec tile;
    // Points into `bins`, which must stay unchanged until the workers are done.
    const std::vector<int>* triangles;
    TileData data;
    std::string error;
    bool failed = false;
  };
  std::vector<Job> jobs;
  for (int z = 0; z < grid.height; ++z) {
    for (int x = 0; x < grid.width; ++x) {
      const std::vector<int>& tris = bins[static_cast<size_t>(z) * grid.width + x];
      if (tris.empty()) continue;
      Job job;
      job.tile.x = x;
      // A tile's y is its row along world z, not a height.
      job.tile.y = z;
      // These bounds leave out the border, although the triangle list includes it. Every tile
      // takes the full height range of the geometry.
      job.tile.boundsMin[0] = grid.originX + static_cast<float>(x) * grid.size;
      job.tile.boundsMin[1] = geometry.boundsMin.y;
      job.tile.boundsMin[2] = grid.originZ + static_cast<float>(z) * grid.size;
      job.tile.boundsMax[0] = job.tile.boundsMin[0] + grid.size;
      job.tile.boundsMax[1] = geometry.boundsMax.y;
      job.tile.boundsMax[2] = job.tile.boundsMin[2] + grid.size;
      job.triangles = &tris;
      jobs.push_back(std::move(job));
    }
  }
  std::atomic<size_t> next{0};
  const auto work = [&] {
    // fetch_add hands out each index once, so a job is written by one thread only and needs no
    // lock. `jobs` must not grow while this runs.
    for (size_t i = next.fetch_add(1); i < jobs.size(); i = next.fetch_add(1)) {
      Job& job = jobs[i];
      job.failed = !BuildTile(geometry, *job.triangles, config, job.tile, job.data, job.error);
    }
  };
  RunOnWorkers(WorkerCount(settings.buildThreads, jobs.size()), work);

  struct BuiltTile {
    int x, y;
    TileData data;
  };
  std::vector<BuiltTile> built;
  int maxTilePolys = 0;
  for (Job& job : jobs) {
    // Failures are logged here rather than in the workers, so the tile reported is the first in
    // grid order however the threads ran.
    if (job.failed) {
      Log::Error("NavMesh: " + job.error + "; no navigation mesh");
      return nullptr;
    }
    // A tile can succeed without data, when its triangles yield no polygon.
    if (!job.data.data) continue;
    maxTilePolys = std::max(maxTilePolys, job.data.polygons);
    report.polygons += job.data.polygons;
    built.push_back(BuiltTile{job.tile.x, job.tile.y, std::move(job.data)});
  }
  if (built.empty()) {
    report.ok = true;
    return nullptr;
  }

  // Size the polygon references to what was built: tile bits for the tiles
  // that hold polygons, polygon bits for the fullest tile.
  dtNavMeshParams params{};
  params.orig[0] = grid.originX;
  params.orig[1] = geometry.boundsMin.y;
  params.orig[2] = grid.originZ;
  params.tileWidth = grid.size;
  params.tileHeight = grid.size;
  // Powers of two, so that each index fills whole bits: 100 tiles become 128 (7 bits) and 300
  // polygons become 512 (9 bits), 16 bits together.
  params.maxTiles = static_cast<int>(dtNextPow2(static_cast<unsigned int>(built.size())));
  params.maxPolys = static_cast<int>(dtNextPow2(static_cast<unsigned int>(maxTilePolys)));
  const unsigned int bits = dtIlog2(static_cast<unsigned int>(params.maxTiles)) +
                            dtIlog2(static_cast<unsigned int>(params.maxPolys));
  // Detour wants at least 10 bits of a 32-bit reference for the salt that marks stale ones, which
  // leaves 22 for tile and polygon.
  if (bits > 22) {
    Log::Error("NavMesh: " + std::to_string(built.size()) + " tiles of up to " +
               std::to_string(maxTilePolys) +
               " polygons do not fit Detour's polygon references; use larger cells");
    return nullptr;
  }
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    dtFreeNavMesh(mesh);
    Log::Error("NavMesh: Detour could not set up the tiled mesh");
    return nullptr;
  }
  // The runtime owns the mesh from here on, so later returns free it through the runtime's
  // destructor. It sizes its search nodes by the polygon total, which is why the tiles are counted
  // first.
  auto runtime = std::make_unique<NavMeshRuntime>(mesh, report.polygons);
  if (!runtime->ok()) {
    Log::Error("NavMesh: Detour could not set up the query");
    return nullptr;
  }
  for (BuiltTile& tile : built) {
    const int size = tile.data.size;
    unsigned char* raw = tile.data.data;
    // With DT_TILE_FREE_DATA the mesh takes over the buffer, but only if the call succeeds. Until
    // then it still belongs to `tile`, so Release has to wait for the check.
    if (dtStatusFailed(mesh->addTile(raw, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      Log::Error("NavMesh: Detour refused tile (" + std::to_string(tile.x) + ", " +
                 std::to_string(tile.y) + ")");
      return nullptr;
    }
    tile.data.Release();  // the mesh frees it now
  }
  report.tiles = static_cast<int>(built.size());
  // Labelling follows links across tile borders, which are complete only when all tiles have been
  // added.
  report.components = runtime->LabelComponents();
  runtime->TakePolygonBounds();
  report.ok = true;
  return runtime;
}

}  // namespace engine::nav_detail
