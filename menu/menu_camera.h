#pragma once
// The garage camera: orbits `target` when the player drags (one finger, or
// the secondary mouse button held; also the right stick of a controller),
// zooms with the scroll wheel, and eases towards the wanted angles and
// distance. Nothing happens without a target. Angles in degrees, distances
// in metres.
#include "engine/scene/behaviour.h"
#include "engine/scene/transform.h"

class MenuCamera final : public engine::Behaviour {
  ENGINE_COMPONENT(MenuCamera)
 public:
  engine::Ref<engine::Transform> target;
  float zoomMultiplier = 8.0f;
  float xSpeed = 120.0f, ySpeed = 120.0f;
  float yMinLimit = -20.0f, yMaxLimit = 80.0f;
  float distanceMin = 0.5f, distanceMax = 15.0f;
  float newDistance = 5.0f;
  bool orbit = false;
  bool allowTouchOrbit = true;
  bool canOrbit = true;
  bool holdOrbit = false;  // set while the player drags the car itself
  float distance = 5.0f;
  float x = 0.0f, y = 0.0f;
  float velX = 0.0f, velY = 0.0f;
  // Shifts the view sideways and up (metres, camera space) so the car
  // stands clear of a screen's side card; eased like the orbit.
  engine::Vector3 framing{0.0f};
  engine::Vector3 framingGoal{0.0f};

  // The UI under the pointer stops the orbit (a drag on a button is not a
  // drag of the garage).
  void MouseOverRectTransform(bool over) { canOrbit = !over; }
  void SetValues(float xVal, float yVal) {
    velX = xVal;
    velY = yVal;
  }

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  static float ClampAngle(float angle, float lo, float hi);
};
