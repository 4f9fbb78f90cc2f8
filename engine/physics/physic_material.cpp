/*
 * Hands out one shared material per exact name; the registry keeps its own reference, so each
 * lives until exit and edits reach its other holders.
 */
#include "engine/physics/physic_material.h"

#include <map>

namespace engine {

std::shared_ptr<PhysicMaterial> PhysicMaterial::Get(const std::string& name) {
  static std::map<std::string, std::shared_ptr<PhysicMaterial>, std::less<>> registry;
  auto it = registry.find(name);
  if (it != registry.end()) return it->second;
  auto material = std::make_shared<PhysicMaterial>();
  material->name = name;
  registry.emplace(name, material);
  return material;
}

}  // namespace engine
