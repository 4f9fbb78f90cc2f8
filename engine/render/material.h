#pragma once
// How a mesh's surface looks: a colour (with alpha), an optional texture,
// opaque or translucent, lit by the sun and ambient light or unlit. Shared
// between renderers through MaterialPtr: a vehicle's body material is one
// object for all its body parts, so swapping its texture repaints them all.
#include <memory>
#include <string>

#include "engine/math/vector.h"
#include "engine/render/texture.h"
#include "engine/scene/mesh.h"

namespace engine {

enum class RenderMode {
  Opaque,       // depth-written, drawn first
  Translucent,  // alpha-blended, drawn after the opaque ones, far to near
  Additive,     // glows: adds its colour (flames, lights), far to near
};

struct Material {
  std::string name;
  Color color = Color::White();
  TexturePtr mainTexture;            // null: plain colour
  Vector2 textureScale{1.0f, 1.0f};  // repeats of the texture across the UVs
  Vector2 textureOffset{0.0f, 0.0f};
  RenderMode renderMode = RenderMode::Opaque;
  bool unlit = false;               // colour as it is, no sun or ambient light
  bool vertexColors = true;         // multiply by the mesh's per-vertex colours
  bool doubleSided = false;         // draw back faces too
  float specular = 0.15f;           // 0..1 strength of the sun's highlight
  float smoothness = 0.5f;          // 0..1 (broad .. tight highlight)
  Color emission = Color::Black();  // added after lighting (lamps, brake lights)
  // Opaque fragments below this alpha are dropped (foliage, fences); 0 = off.
  float alphaCutoff = 0.0f;

  bool IsTransparent() const { return renderMode != RenderMode::Opaque; }
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(Color color, RenderMode mode = RenderMode::Opaque) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->renderMode = mode;
  return m;
}

}  // namespace engine
