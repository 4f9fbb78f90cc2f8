#pragma once
// The drawable components that are enabled on active objects, kept by their
// OnEnable/OnDisable so the renderer need not search the scenes each frame.
// Handles, so a destroyed component reads null until it leaves the list.
#include <algorithm>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Camera;
class ContactShadow;
class Light;
class MeshRenderer;
class ParticleSystem;
class SkidMarks;
class TextMesh;

template <class T>
class ComponentList {
 public:
  void Add(T* c) {
    Ref<T> ref(c);
    if (std::find(items_.begin(), items_.end(), ref) == items_.end()) items_.push_back(ref);
  }
  void Remove(T* c) {
    Ref<T> ref(c);
    items_.erase(std::remove(items_.begin(), items_.end(), ref), items_.end());
  }
  const std::vector<Ref<T>>& items() const { return items_; }
  void Clear() { items_.clear(); }

 private:
  std::vector<Ref<T>> items_;
};

class RenderRegistry {
 public:
  static ComponentList<Camera>& CameraList();
  static ComponentList<Light>& LightList();
  static ComponentList<MeshRenderer>& MeshRenderers();
  static ComponentList<ParticleSystem>& ParticleSystems();
  static ComponentList<SkidMarks>& SkidMarkLists();
  static ComponentList<TextMesh>& TextMeshes();
  static ComponentList<ContactShadow>& ContactShadows();

  static const std::vector<Ref<Camera>>& Cameras() { return CameraList().items(); }
  static const std::vector<Ref<Light>>& Lights() { return LightList().items(); }
};

}  // namespace engine
