/*
 * Keeps one process-wide list for each kind of drawable component. Each list is a function-local
 * static, built on the first call, so a caller that runs during static initialisation still gets a
 * constructed list, and later calls return the same one by reference.
 */
#include "engine/render/render_registry.h"

namespace engine {

ComponentList<Camera>& RenderRegistry::CameraList() {
  static ComponentList<Camera> list;
  return list;
}
ComponentList<Light>& RenderRegistry::LightList() {
  static ComponentList<Light> list;
  return list;
}
ComponentList<MeshRenderer>& RenderRegistry::MeshRenderers() {
  static ComponentList<MeshRenderer> list;
  return list;
}
ComponentList<ParticleSystem>& RenderRegistry::ParticleSystems() {
  static ComponentList<ParticleSystem> list;
  return list;
}
ComponentList<SkidMarks>& RenderRegistry::SkidMarkLists() {
  static ComponentList<SkidMarks> list;
  return list;
}
ComponentList<TextMesh>& RenderRegistry::TextMeshes() {
  static ComponentList<TextMesh> list;
  return list;
}
ComponentList<ContactShadow>& RenderRegistry::ContactShadows() {
  static ComponentList<ContactShadow> list;
  return list;
}

}  // namespace engine
