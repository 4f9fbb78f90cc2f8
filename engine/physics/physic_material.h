#pragma once
// Surface properties looked up by name. Ground friction of the vehicles goes
// through their own ground-material table keyed by these names.
#include <memory>
#include <string>

namespace engine {

struct PhysicMaterial {
  std::string name = "Default";
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;

  // A shared material by name, created with defaults on first use.
  static std::shared_ptr<PhysicMaterial> Get(const std::string& name);
};

using PhysicMaterialPtr = std::shared_ptr<PhysicMaterial>;

}  // namespace engine
