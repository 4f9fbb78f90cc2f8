#pragma once
// One wheel of a race vehicle. It owns the physics wheel (engine::WheelCollider)
// on its object; each physics step, driven by its vehicle controller after
// the controller's own step, it turns the controller's effective inputs into
// motor torque (by layout, through traction control, the speed limit and
// the gear's torque curve), steer angle (front wheels) and brake torque
// (pedal, handbrake on the rear wheels, anti-lock, stability braking), then
// sets the tyre friction of the surface under it and runs its skid marks,
// skid sound and surface particles (WheelEffects).
//
// When it starts it shapes its friction curves by the settings' behaviour
// preset, sets its mass to the body's / 20 (fixed wheel colliders), finds or
// makes the scene's skid marks, makes its particles and skid sound, puts its
// visual model under a pivot, and checks every 0.5 s whether it stands on
// grass (body drag 0.2, else 0.05; the gearbox rewrites drag every step while
// the car is controllable).
//
// Each frame the pivot is put where the physics wheel is, turned by its
// steering and spin, when the vehicle's visuals are posed (engine::Renderer::VisualsRun).
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/skid_marks.h"
#include "engine/scene/behaviour.h"
#include "vehicles/car/car_step.h"
#include "vehicles/car/wheel_drive_rules.h"
#include "vehicles/car/wheel_effects.h"

class Vexa_CarControllerV3;
namespace engine {
class Rigidbody;
}

// Authored per wheel; the defaults are a new wheel's.
struct VexaWheelTuning {
  float startSlipValue = 0.25f;  // slip above which marks, sound and traction control start
  float skidSfxMaxVolume = 0.4f;
  float minForwardStiffness = 0.75f, maxForwardStiffness = 1.0f;  // drift preset bounds
  float minSidewaysStiffness = 0.75f, maxSidewaysStiffness = 1.0f;
  float camber = 0.0f;  // degrees, visual
};

class Vexa_WheelCollider final : public engine::Behaviour, public VexaWheelTuning {
  ENGINE_COMPONENT(Vexa_WheelCollider)
 public:
  engine::Ref<Vexa_CarControllerV3> carController;  // the vehicle above (found when unset)
  engine::Ref<engine::Rigidbody> rigid;
  engine::Ref<engine::WheelCollider> _wheelCollider;  // on this object
  engine::Ref<engine::Transform> wheelModel;          // visual; replaced by its pivot at start
  float wheelRotation = 0.0f;                         // degrees, visual spin
  float wheelRPMToSpeed = 0.0f;  // rpm × radius / 2.9 × body scale: km/h-like surface speed
  engine::Ref<engine::SkidMarks> skidmarks;
  int lastSkidmark = -1;  // segment to continue, -1 when no mark is being drawn
  float wheelSlipAmountForward = 0.0f, wheelSlipAmountSideways = 0.0f;
  float totalSlip = 0.0f;  // smoothed sum of both slip magnitudes
  // The curves this wheel gives its physics wheel (authored, then shaped).
  engine::WheelFrictionCurve forwardFrictionCurve, sidewaysFrictionCurve;
  engine::ClipPtr audioClip;                     // skid clip of the current surface
  float tractionHelpedSidewaysStiffness = 1.0f;  // written by the traction helper

  engine::WheelCollider* wheelCollider() const { return _wheelCollider.Get(); }

  // Ground contact as of the last world step; the controller refreshes it at
  // the start of its physics step.
  void RefreshGround();
  bool isGrounded() const { return *grounded_; }
  const engine::WheelHit& groundHit() const { return *hit_; }
  int surfaceIndex() const { return *surfaceIndex_; }
  WheelEffects& effects() { return *effects_; }
  const WheelEffects& effects() const { return *effects_; }

  // Drive, brakes, steering, ground friction and effects for this physics
  // step; the controller calls it with the wheel's place on the car. The
  // wheel reads its vehicle only through `step` (its state and tuning) and
  // answers what its assists did.
  WheelAssistReport PhysicsStep(const CarStep& step, WheelCorner corner, Axle axle);
  // The surface-drag check, every 0.5 s.
  void SurfaceDragCheck();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Drive(const CarStep& step, engine::WheelCollider& wc, Axle axle, WheelCorner corner,
             WheelAssistReport& report);
  void ApplyMotorTorque(const CarStep& step, engine::WheelCollider& wc, float torque,
                        WheelAssistReport& report);
  void ApplyBrakeTorque(const CarStep& step, engine::WheelCollider& wc, float torque,
                        WheelAssistReport& report);
  void ApplyGroundFriction(const CarStep& step, engine::WheelCollider& wc, bool front, bool rear);
  void SetUpPivot();

  engine::NotCopied<engine::WheelHit> hit_;
  engine::NotCopied<bool> grounded_;
  engine::NotCopied<int> surfaceIndex_;
  engine::NotCopied<engine::PhysicMaterialPtr> lastMaterial_;  // kept alive: compared by address
  engine::NotCopied<uint64_t> lastTableVersion_;
  engine::NotCopied<bool> surfaceStale_;  // look the surface up again at the next refresh
  engine::NotCopied<WheelEffects> effects_;
};
