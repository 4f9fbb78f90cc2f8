#pragma once
// Body lean of a vehicle's visual chassis: it pitches under acceleration and
// braking and rolls in corners, by the controller's `chassisVerticalLean` and
// `chassisHorizontalLean` degrees per 10 m/s² of the body's acceleration.
// Added by the controller to its `chassis` object when missing. The lean
// angles follow the body every frame; the chassis is turned by them when the
// vehicle's visuals are posed (engine::Renderer::VisualsRun).
#include "engine/math/quaternion.h"
#include "engine/scene/behaviour.h"

class Vexa_CarControllerV3;

class Vexa_Chassis final : public engine::Behaviour {
  ENGINE_COMPONENT(Vexa_Chassis)
 public:
  void Start() override;
  void Update() override;

  float pitch() const { return *pitch_; }
  float roll() const { return *roll_; }

 private:
  engine::NotCopied<engine::Quaternion> rest_;
  engine::NotCopied<engine::Vector3> lastVelocity_;
  engine::NotCopied<float> pitch_, roll_;
};
