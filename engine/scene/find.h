/*
 * Both templates scan the live component list of each running scene with the same filters; one
 * gathers all matches and sorts them by serial, the other keeps only the match with the lowest
 * serial.
 */
#pragma once
// Look-ups across the running scenes (persistent and active), in creation
// order. Inactive objects are skipped unless asked.
#include <algorithm>
#include <vector>

#include "engine/scene/scene_manager.h"

namespace engine {

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Scene* scene : SceneManager::RunningScenes()) {
    for (Component* c : scene->liveComponents()) {
      // TearDown nulls a component's slot and the scene compacts the list later, so holes can
      // appear here.
      if (!c || c->IsDestroying()) continue;
      if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
      if (T* t = ComponentCast<T>(c)) out.push_back(t);
    }
  }
  // An object moved between scenes is appended to its new list, so scan order alone can differ
  // from serial order.
  std::stable_sort(out.begin(), out.end(),
                   [](const T* a, const T* b) { return a->serial() < b->serial(); });
  return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* best = nullptr;
  for (Scene* scene : SceneManager::RunningScenes()) {
    for (Component* c : scene->liveComponents()) {
      if (!c || c->IsDestroying()) continue;
      if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
      if (T* t = ComponentCast<T>(c); t && (!best || t->serial() < best->serial())) best = t;
    }
  }
  return best;
}

}  // namespace engine
