#pragma once
// The collision matrix as the world reads it (private to the physics
// module). Physics::IgnoreLayerCollision and friends edit it; every edit
// bumps the version so each world re-filters its pairs in its next step.
#include <cstdint>

#include "engine/scene/layers.h"

namespace engine::layer_matrix {

// Layers that colliders on `layer` touch (bit per layer).
uint32_t Row(int layer);
uint64_t Version();

// The layers of one collision object: the union of its colliders' layers.
struct LayerSet {
  uint32_t layers = 0;
  uint32_t touches = 0;  // union of the rows of `layers`
  // Static world: a body-less, solid collider on "Default". Parts on
  // "IgnoreCollision" still rest on it (barriers, bridges built on Default).
  bool staticDefault = false;
};

LayerSet MakeSet(uint32_t layers, bool staticDefault);
bool Touch(const LayerSet& a, const LayerSet& b);
// Single colliders: layer against layer, with the static world rule.
bool Touch(int layerA, bool staticDefaultA, int layerB, bool staticDefaultB);

}  // namespace engine::layer_matrix
