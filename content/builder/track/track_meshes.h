#pragma once
// The track's meshes, bent along the layout, in world space. Road, kerbs,
// grass margins and barriers come in sections of about kSectionLength so
// the colliders built from them stay small; the rest is for the eye only.
#include <string>
#include <vector>

#include "content/builder/track/track_layout.h"
#include "content/builder/track/track_markers.h"
#include "engine/scene/mesh.h"

namespace content {

inline constexpr float kSectionLength = 200.0f;
// How far the margins sit below the road's plane, and the kerbs' rise.
inline constexpr float kMarginDrop = 0.02f;
inline constexpr float kKerbRise = 0.05f;
// The unseen fence on top of every barrier, part of its collider only (m).
inline constexpr float kFenceHeight = 1.5f;

struct TrackSection {
  int index = 0;
  float startS = 0.0f, endS = 0.0f;
  engine::MeshPtr road;             // drivable; collider and navigation source
  engine::MeshPtr kerbs;            // drivable; null where the section has no corner
  engine::MeshPtr margins;          // grass on both sides; collider
  engine::MeshPtr barriers;         // walls on both sides, as drawn
  engine::MeshPtr barrierCollider;  // the walls with their unseen fence on top
};

struct TrackMeshes {
  std::vector<TrackSection> sections;
  engine::MeshPtr markings;  // edge lines, chequered start line, grid boxes
  engine::MeshPtr walls;     // retaining walls under raised road, bridge decks
  engine::MeshPtr gantry;    // the start/finish gantry over the line
  engine::MeshPtr ground;    // the flat land under the track; collider
  float groundHeight = 0.0f;
};

// Lateral offsets from the centre line, metres.
struct CrossSection {
  float roadHalf = 6.0f;
  float barrierInner = 12.0f;  // margin's outer edge
  float barrierOuter = 12.6f;
};
CrossSection CrossSectionAt(const TrackLayout& layout, const Station& st);
// Whether kerbs line the road at this station.
bool HasKerbs(const TrackLayout& layout, const Station& st);

TrackMeshes BuildTrackMeshes(const TrackLayout& layout, const TrackMarkers& markers);

}  // namespace content
