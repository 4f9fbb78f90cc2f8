/*
 * Builds a car's lamps twice over at the same places: dark lenses that are always drawn, and a
 * switchable group with glowing lenses and two spotlights. Places derives the positions from the
 * car's collision boxes, so the lamps follow the body shape, and Lenses makes either version from
 * them. CarLamps on the root receives the group, which starts inactive.
 */
#include "content/builder/scene/vehicle_lamps.h"

#include "content/builder/common/mesh_builder.h"
#include "content/builder/scene/scene_parts.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "menu/environment/car_lamps.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

// Lens centres in the car's local space; head[0] is the left one, at negative x.
struct LampPlaces {
  Vector3 head[2];
  Vector3 tail;
};

LampPlaces Places(const FormulaCarMeshes& m) {
  const LocalBox& c = m.chassis;
  const float front = c.center.z + c.size.z * 0.5f;
  // Insets each headlight 0.14 from the side: a chassis 1.4 wide puts them at -0.56 and 0.56.
  const float x = c.size.x * 0.5f - 0.14f;
  const LocalBox& t = m.tail;
  return {{Vector3(-x, c.center.y + 0.04f, front), Vector3(x, c.center.y + 0.04f, front)},
          Vector3(0.0f, t.center.y + 0.05f, t.center.z - t.size.z * 0.5f)};
}

GameObject* Lenses(engine::Scene& scene, const std::string& name, GameObject* parent,
                   const LampPlaces& at, float grow, engine::Color head, engine::Color tail,
                   bool glowing) {
  MeshBuilder b;
  const engine::Quaternion none = engine::Quat::identity;
  for (const Vector3& p : at.head) b.Box(p, none, Vector3(0.22f, 0.10f, 0.05f) * grow, head);
  b.Box(at.tail, none, Vector3(0.20f, 0.08f, 0.05f) * grow, tail);
  GameObject* go = Child(scene, name, parent);
  go->AddComponent<engine::MeshFilter>()->mesh = b.Finish(name);
  auto material = VertexColourMaterial(name, glowing ? 0.0f : 0.6f);
  material->unlit = glowing;
  go->AddComponent<engine::MeshRenderer>(material);
  return go;
}

}  // namespace

void AddVehicleLamps(engine::Scene& scene, GameObject* root, const FormulaCarMeshes& meshes) {
  const LampPlaces at = Places(meshes);
  GameObject* lamps = Child(scene, "Lamps", root);
  Lenses(scene, "Lamp Lenses", lamps, at, 1.0f, Rgb(150, 156, 164), Rgb(90, 20, 24), false);
  GameObject* lit = Child(scene, "Lamps Lit", lamps);
  Lenses(scene, "Lamp Glow", lit, at, 1.15f, engine::Color{1.0f, 0.97f, 0.88f, 1.0f},
         engine::Color{1.0f, 0.08f, 0.06f, 1.0f}, true);
  for (int i = 0; i < 2; ++i) {
    GameObject* go = Child(scene, i == 0 ? "Headlight Left" : "Headlight Right", lit);
    // Moves the light 0.1 forward, clear of the glow box, which reaches about 0.03 ahead of its
    // centre.
    go->transform()->SetLocalPosition(at.head[i] + Vector3(0.0f, 0.05f, 0.1f));
    // Aimed a little down, so the beam meets the road some 15 m ahead.
    go->transform()->SetLocalRotation(engine::Quat::Euler(2.5f, i == 0 ? -2.0f : 2.0f, 0.0f));
    auto* light = go->AddComponent<engine::Light>();
    light->type = engine::LightType::Spot;
    light->range = 48.0f;
    light->spotAngle = 46.0f;
    light->spotInnerFraction = 0.45f;
    light->intensity = 2.6f;
    light->color = {1.0f, 0.95f, 0.84f, 1.0f};
  }
  lit->SetActive(false);
  // Sits on the root rather than in the group, so it stays active while the lamps are off.
  root->AddComponent<CarLamps>()->lit = lit;
}

}  // namespace content
