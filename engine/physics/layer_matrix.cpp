/*
 * Keeps the table of which layers touch, one row of bits per layer, and answers the pair tests
 * from it. M() holds the single table, which the layer_matrix functions read and the Physics
 * functions edit. Every edit raises the version, so a reader can tell that a LayerSet built
 * earlier may be out of date.
 */
#include "engine/physics/layer_matrix.h"

#include <array>

#include "engine/core/engine_context.h"
#include "engine/physics/physics.h"

namespace engine {
namespace {

struct Matrix {
  std::array<uint32_t, Layers::Count> rows{};
  uint64_t version = 1;
  Matrix() { Reset(); }
  void Reset() {
    // Ground and IgnoreCollision get each other's bit back after the loop, so the matrix stays
    // symmetric.
    const uint32_t ignoreBit = Layers::Mask(Layers::IgnoreCollision);
    for (int i = 0; i < Layers::Count; ++i) rows[static_cast<size_t>(i)] = ~ignoreBit;
    rows[Layers::IgnoreCollision] = Layers::Mask(Layers::Ground);
    rows[Layers::Ground] |= ignoreBit;
    ++version;
  }
};

Matrix& M() {
  static Matrix m;
  // A context that starts or ends puts the default collision matrix back.
  static const bool registered = [] {
    EngineContext::RegisterService(&m, [] { m.Reset(); });
    return true;
  }();
  (void)registered;
  return m;
}

bool Valid(int layer) { return layer >= 0 && layer < Layers::Count; }

}  // namespace

namespace layer_matrix {

uint32_t Row(int layer) { return Valid(layer) ? M().rows[static_cast<size_t>(layer)] : 0u; }
uint64_t Version() { return M().version; }

LayerSet MakeSet(uint32_t layers, bool staticDefault) {
  LayerSet s;
  s.layers = layers;
  s.staticDefault = staticDefault;
  // Copies the rows as they are now: layers 2 and 5 give row 2 | row 5, and later edits do not
  // reach the set.
  for (int i = 0; i < Layers::Count; ++i)
    if (layers & (1u << i)) s.touches |= M().rows[static_cast<size_t>(i)];
  return s;
}

bool Touch(const LayerSet& a, const LayerSet& b) {
  // One direction is enough, since both halves of the matrix are edited together.
  if (a.touches & b.layers) return true;
  const uint32_t ignoreBit = Layers::Mask(Layers::IgnoreCollision);
  return (a.staticDefault && (b.layers & ignoreBit)) || (b.staticDefault && (a.layers & ignoreBit));
}

bool Touch(int layerA, bool staticDefaultA, int layerB, bool staticDefaultB) {
  if (Row(layerA) & Layers::Mask(layerB)) return true;
  return (staticDefaultA && layerB == Layers::IgnoreCollision) ||
         (staticDefaultB && layerA == Layers::IgnoreCollision);
}

}  // namespace layer_matrix

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!Valid(layerA) || !Valid(layerB)) return;
  Matrix& m = M();
  // Ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
  const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  auto& rowA = m.rows[static_cast<size_t>(layerA)];
  auto& rowB = m.rows[static_cast<size_t>(layerB)];
  if (ignore) {
    rowA &= ~bitB;
    rowB &= ~bitA;
  } else {
    rowA |= bitB;
    rowB |= bitA;
  }
  ++m.version;
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  if (!Valid(layerA) || !Valid(layerB)) return false;
  return (M().rows[static_cast<size_t>(layerA)] & (1u << layerB)) == 0;
}

void Physics::ResetLayerCollisionMatrix() { M().Reset(); }

}  // namespace engine
