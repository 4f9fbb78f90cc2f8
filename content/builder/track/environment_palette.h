#pragma once
// Colours and scenery kinds of each environment a track may name.
#include <string>

#include "engine/scene/mesh.h"

namespace content {

enum class TreeKind { Broadleaf, Conifer, Cactus, Palm };

struct EnvironmentPalette {
  engine::Color ground, margin, road, wall, rock, foliage, trunk, backdrop, backdropTop;
  TreeKind trees = TreeKind::Broadleaf;
  TreeKind secondTrees = TreeKind::Broadleaf;
  float treeShare = 0.7f;  // of scenery items that are trees rather than rocks
  float backdropHeight = 180.0f;
};

// The palette of a known environment name; "meadow" for any other.
const EnvironmentPalette& PaletteFor(const std::string& environment);

}  // namespace content
