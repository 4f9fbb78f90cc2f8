#pragma once
// RaceManager.CreateGhostVehicle(racer): the translucent copy of the racer
// that replays the racer's kept lap (GhostVehicle).
//
// The previous ghost goes; the copy is made inside an inactive holder, at
// the first frame's pose, so that none of its components wake before it is
// a ghost: named "Ghost" and tagged "Untagged" (nothing finds it as the
// player), its parts on the layer "IgnoreCollision" (it touches no racer),
// its vehicle controller taking inputs from outside with `canControl` off
// (it never announces itself as the player's vehicle), its drivers off, its
// every renderer given a translucent copy of its material (the originals
// are shared with the player's car and the menu's), and its GhostVehicle
// turned into the ghost. Then it joins the scene, stored in the race
// manager's `activeGhostCar`.
#include "engine/render/material.h"

namespace engine {
class GameObject;
}
class RaceManager;

struct GhostLook {
  // With the race manager's `useGhostMaterial`: every renderer of the ghost
  // draws with this material. Unset, or without `useGhostMaterial`: each
  // renderer's own material, copied, translucent, alpha `ghostAlpha`.
  static inline engine::MaterialPtr ghostMaterial;
};

// The copy made, or null when the racer has no GhostVehicle.
engine::GameObject* CreateGhostVehicle(RaceManager& race, engine::GameObject& racer);
