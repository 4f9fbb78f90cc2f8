#pragma once
// Small pieces the scene builders share: a child object on its parent's
// layer, and a material that draws a mesh with its vertex colours.
#include <string>

#include "engine/render/material.h"
#include "engine/scene/scene.h"

namespace content {

inline engine::GameObject* Child(engine::Scene& scene, const std::string& name,
                                 engine::GameObject* parent) {
  engine::GameObject* go = scene.CreateGameObject(name, parent->transform());
  go->SetLayer(parent->layer());
  return go;
}

// White, so the vertex colours show as painted; `specular` 0..1.
inline engine::MaterialPtr VertexColourMaterial(const std::string& name, float specular) {
  auto m = engine::MakeMaterial(engine::Color::White());
  m->name = name;
  m->specular = specular;
  return m;
}

}  // namespace content
