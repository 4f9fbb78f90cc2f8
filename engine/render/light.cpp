/*
 * Keeps the registry's list in step with enabling, and reads direction and position from the
 * transform on each call.
 */
#include "engine/render/light.h"

#include "engine/render/render_registry.h"
#include "engine/scene/game_object.h"

namespace engine {

Vector3 Light::direction() const { return Vec3::Normalized(transform()->forward()); }
Vector3 Light::position() const { return transform()->position(); }

void Light::OnEnable() { RenderRegistry::LightList().Add(this); }
void Light::OnDisable() { RenderRegistry::LightList().Remove(this); }

}  // namespace engine
