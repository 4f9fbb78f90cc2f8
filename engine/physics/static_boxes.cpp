/*
 * Sorts the boxes gathered by Add into the flat x-z grid that Cast and Overlap read. The finite
 * boxes set its extent and cell size; a counting pass then gives each cell its range in one shared
 * entry array, and a second pass fills it. A box added later is found only after another Build.
 */
#include "engine/physics/static_boxes.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

void StaticBoxes::Build() {
  cells_.clear();
  entries_.clear();
  wide_.clear();
  wideLayers_ = 0;
  cellsX_ = cellsZ_ = 0;
  stamp_ = 0;
  // NewQuery raises stamp_ before using it, so a zero stamp means not met yet.
  for (Box& b : boxes_) b.stamp = 0;
  // Over the finite boxes only; one that is not finite is tested by every
  // query (its own test sorts it out).
  float x0 = 1e30f, z0 = 1e30f, x1 = -1e30f, z1 = -1e30f;
  auto finite = [](const Box& b) {
    return std::isfinite(b.lo.x()) && std::isfinite(b.lo.z()) && std::isfinite(b.hi.x()) &&
           std::isfinite(b.hi.z());
  };
  for (const Box& b : boxes_) {
    if (!finite(b)) continue;
    x0 = std::min(x0, b.lo.x());
    z0 = std::min(z0, b.lo.z());
    x1 = std::max(x1, b.hi.x());
    z1 = std::max(z1, b.hi.z());
  }
  // With no finite box this fails, cellsX_ stays 0 and every box goes to the wide list.
  if (x0 <= x1 && z0 <= z1) {
    const double area = static_cast<double>(x1 - x0) * static_cast<double>(z1 - z0);
    // A 4096 m square gives 4096 / 256 * 1.01 = 16.16 m cells; a 1000 m square falls back to
    // kMinCell.
    cell_ = std::max(kMinCell, static_cast<float>(std::sqrt(area / kMaxCells)) * 1.01f);
    invCell_ = 1.0f / cell_;
    originX_ = x0;
    originZ_ = z0;
    cellsX_ = std::max(1, static_cast<int>(std::ceil((x1 - x0) * invCell_)));
    cellsZ_ = std::max(1, static_cast<int>(std::ceil((z1 - z0) * invCell_)));
  }
  const size_t cells = static_cast<size_t>(cellsX_) * static_cast<size_t>(cellsZ_);
  // Counted first, then placed: each cell's boxes in the order they came.
  std::vector<uint32_t> count(cells + 1, 0);
  std::vector<uint8_t> wide(boxes_.size(), 0);
  auto forCells = [&](const Box& b, auto&& f) {
    for (int z = CellZ(b.lo.z()); z <= CellZ(b.hi.z()); ++z)
      for (int x = CellX(b.lo.x()); x <= CellX(b.hi.x()); ++x)
        f(static_cast<size_t>(z) * static_cast<size_t>(cellsX_) + static_cast<size_t>(x));
  };
  for (uint32_t i = 0; i < boxes_.size(); ++i) {
    const Box& b = boxes_[i];
    // An empty grid is ruled out first, since CellX and CellZ clamp to cellsX_ - 1 and cellsZ_ -
    // 1.
    if (cells == 0 || !finite(b) ||
        static_cast<int64_t>(CellX(b.hi.x()) - CellX(b.lo.x()) + 1) *
                (CellZ(b.hi.z()) - CellZ(b.lo.z()) + 1) >
            kMaxSpan) {
      wide[i] = 1;
      wide_.push_back(i);
      wideLayers_ |= b.layers;
      continue;
    }
    forCells(b, [&](size_t c) { ++count[c]; });
  }
  cells_.assign(cells + 1, Cell{0, 0});
  uint32_t total = 0;
  for (size_t c = 0; c < cells; ++c) {
    cells_[c].first = total;
    total += count[c];
    // From here count is the fill point: counts 2, 0, 3 give starts 0, 2, 2 and total 5.
    count[c] = cells_[c].first;
  }
  cells_[cells].first = total;
  entries_.resize(total);
  for (uint32_t i = 0; i < boxes_.size(); ++i) {
    if (wide[i]) continue;
    forCells(boxes_[i], [&](size_t c) {
      entries_[count[c]++] = i;
      cells_[c].layers |= boxes_[i].layers;
    });
  }
}

}  // namespace engine::physics_detail
