#pragma once
// Draws the object's mesh (its MeshFilter) with a material. The material is
// shared (sharedMaterial, possibly with other renderers); material() gives
// this renderer a copy of its own on first use, which Instantiate copies too.
#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/scene/behaviour.h"

namespace engine {

class MeshRenderer final : public Behaviour {
  ENGINE_COMPONENT(MeshRenderer)
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other);
  explicit MeshRenderer(MaterialPtr material) : sharedMaterial(std::move(material)) {}

  MaterialPtr sharedMaterial;  // null: plain white, lit, opaque
  // Among translucent renderers at the same distance, higher draws later.
  int sortingOrder = 0;
  // Whether an opaque mesh darkens what lies behind it from the sun (at the
  // graphics levels with sun shadows).
  bool castShadows = true;

  Material& material();
  // The material the renderer draws with (a default one when unset).
  const Material& drawMaterial() const;

  // World-space box of the mesh; false when the object has no mesh.
  bool GetWorldBounds(Bounds& out) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // The copy material() made for this renderer.
  std::weak_ptr<Material> owned_;
  bool Owns() const;
};

}  // namespace engine
