/*
 * Keeps one process-wide table of 32 layer names, built on first use, and translates between
 * names, indices and bit masks.
 */
#include "engine/scene/layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::Count>& Names() {
  static std::array<std::string, Layers::Count> names = [] {
    std::array<std::string, Layers::Count> n;
    n[Layers::Default] = "Default";
    n[1] = "TransparentFX";
    n[Layers::IgnoreRaycast] = "Ignore Raycast";
    n[Layers::Water] = "Water";
    n[Layers::UI] = "UI";
    n[Layers::Ground] = "Ground";
    n[Layers::IgnoreCollision] = "IgnoreCollision";
    n[Layers::Vehicle] = "Vehicle";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  const auto& names = Names();
  // Unnamed slots are skipped, so an empty name gives -1 rather than the first free slot; of
  // duplicate names the lowest index wins.
  for (int i = 0; i < Count; ++i)
    if (!names[static_cast<size_t>(i)].empty() && names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= Count) return {};
  return Names()[static_cast<size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < Count) Names()[static_cast<size_t>(layer)] = std::move(name);
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  // Water and UI give 1<<4 | 1<<5 = 48; an unknown name becomes -1, which Mask turns into 0.
  for (std::string_view n : names) mask |= Mask(NameToLayer(n));
  return mask;
}

}  // namespace engine
