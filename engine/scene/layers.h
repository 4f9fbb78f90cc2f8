#pragma once
// Named layers 0..31. The built-in names are fixed; the physics module keeps
// the collision matrix between them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int Default = 0;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int Water = 4;
  static constexpr int UI = 5;
  static constexpr int Ground = 8;
  static constexpr int IgnoreCollision = 9;
  static constexpr int Vehicle = 10;
  static constexpr int Count = 32;

  // -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  static void SetName(int layer, std::string name);
  static uint32_t Mask(int layer) { return layer >= 0 && layer < Count ? (1u << layer) : 0u; }
  // Mask of the layers with the given names; unknown names are ignored.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
};

}  // namespace engine
