#pragma once
// How the navigation mesh is voxelised and cut into tiles. The defaults suit
// the race tracks (closed ribbons 10–16 m wide, 0.6–3 km long) with cars as
// agents of radius 1 m and height 1 m, and build a 3 km track well inside
// the scene-load budget (see bench/nav/).

namespace engine {

// How the walkable voxels are split into regions before polygons are made.
// Watershed gives the best polygons and is the slowest; Monotone is the
// fastest and makes long thin polygons; Layers is in between.
enum class NavMeshPartition { Watershed, Monotone, Layers };

struct NavMeshBuildSettings {
  float cellSize = 0.4f;        // m, horizontal voxel size (0.3–0.5 for tracks)
  float cellHeight = 0.2f;      // m, vertical voxel size
  float agentRadius = 1.0f;     // m; the surface nearer than this to an edge is left out
  float agentHeight = 1.0f;     // m of free height needed above the surface
  float agentMaxClimb = 0.5f;   // m, the step an agent goes up (kerbs)
  float agentMaxSlope = 45.0f;  // degrees; steeper triangles are not walkable
  int tileSize = 64;            // cells per tile side, 16..1024
  float edgeMaxLength = 12.0f;  // m, longest polygon edge along a border
  float edgeMaxError = 1.3f;    // cells, how far a border may stray from the voxels
  int regionMinSize = 8;        // cells (side of a square); smaller islands are dropped
  int regionMergeSize = 20;     // cells (side of a square); smaller regions are merged
  // Height detail: sample spacing in cells (at least 1; this Recast build
  // crashes when asked for none) and the largest height error in cells.
  float detailSampleDistance = 6.0f;
  float detailSampleMaxError = 1.0f;
  NavMeshPartition partition = NavMeshPartition::Watershed;
  // Threads that build tiles side by side during Build() (which returns
  // when all are done); 0 picks up to 8 by the machine, 1 builds on the
  // calling thread only. The mesh is the same whatever the count.
  int buildThreads = 0;
};

// What the last build did, for logs, tests and the benchmark.
struct NavMeshBuildReport {
  int sources = 0;    // objects with a NavMeshSource and a usable mesh
  int triangles = 0;  // triangles gathered from them
  int tiles = 0;      // tiles that hold polygons
  int polygons = 0;
  int components = 0;  // groups of polygons connected to each other
  double milliseconds = 0.0;
  bool ok = false;  // the build ran to the end (an empty mesh is ok)
};

}  // namespace engine
