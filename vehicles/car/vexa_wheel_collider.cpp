/*
 * Turns the car controller's step data into torque, steering and friction on one physics wheel,
 * and poses the visual wheel to match. RefreshGround must run before PhysicsStep in a physics
 * step, because traction control, anti-lock, friction and the effects all read the contact and
 * surface index it stores. The two friction curve fields are working copies, written back whole to
 * the physics wheel after they change. Update and the timed drag check run apart from that path.
 */
#include "vehicles/car/vexa_wheel_collider.h"

#include <string>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/scene/find.h"
#include "engine/scene/mesh.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "vehicles/car/behavior_presets.h"
#include "vehicles/car/vehicle_clips.h"
#include "vehicles/car/vexa_car_controller.h"
#include "vehicles/car/vexa_ground_materials.h"

using engine::Mathf::Clamp;

void Vexa_WheelCollider::Awake() {
  if (!_wheelCollider) {
    engine::WheelCollider* wc = GetComponent<engine::WheelCollider>();
    _wheelCollider = wc ? wc : gameObject()->AddComponent<engine::WheelCollider>();
  }
  if (!carController) carController = GetComponentInParent<Vexa_CarControllerV3>();
  if (!rigid) rigid = GetComponentInParent<engine::Rigidbody>();
  // Replaces whatever the two curve fields held, so Start shapes the physics wheel's own curves.
  if (const engine::WheelCollider* wc = wheelCollider()) {
    forwardFrictionCurve = wc->forwardFriction;
    sidewaysFrictionCurve = wc->sidewaysFriction;
  }
  *surfaceStale_ = true;
}

void Vexa_WheelCollider::Start() {
  Vexa_CarControllerV3* car = carController.Get();
  engine::WheelCollider* wc = wheelCollider();
  if (!car || !wc) return;
  const Vexa_Settings& settings = car->VexaSettingsInstance();
  ApplyWheelPreset(settings.behaviorType, forwardFrictionCurve, sidewaysFrictionCurve,
                   wc->forceAppPointDistance);
  wc->forwardFriction = forwardFrictionCurve;
  wc->sidewaysFriction = sidewaysFrictionCurve;
  if (const engine::Rigidbody* body = rigid.Get(); body && settings.useFixedWheelColliders)
    wc->mass = body->mass / 20.0f;
  // An existing object is looked for first, so a wheel that starts later uses the marks an earlier
  // wheel made.
  if (!settings.dontUseSkidmarks && !skidmarks) {
    skidmarks = engine::FindObjectOfType<engine::SkidMarks>();
    if (!skidmarks && settings.skidmarksManager) {
      engine::GameObject* go = engine::GameObject::Create("Skidmarks", *gameObject()->scene());
      skidmarks = go->AddComponent<engine::SkidMarks>();
    }
  }
  effects_->Create(*this, settings, Vexa_GroundMaterials::Instance());
  SetUpPivot();
  const engine::Scene* active = engine::SceneManager::GetActiveScene();
  if (!active || active->name() != "BikeMenu")
    InvokeRepeating(&Vexa_WheelCollider::SurfaceDragCheck, 0.5f, 0.5f);
}

// Puts the model under a new object at the centre of its mesh bounds, so that it turns about that
// centre even when its own origin lies elsewhere. Without a mesh the model's own position is used.
void Vexa_WheelCollider::SetUpPivot() {
  engine::Transform* model = wheelModel.Get();
  if (!model) return;
  engine::Vector3 centre = model->position();
  if (const auto* filter = model->gameObject()->GetComponentInChildren<engine::MeshFilter>(true);
      filter && filter->mesh) {
    centre = filter->transform()->TransformPoint(
        (filter->mesh->boundsMin + filter->mesh->boundsMax) * 0.5f);
  }
  engine::GameObject* pivot = engine::GameObject::Create("Pivot_" + model->gameObject()->name(),
                                                         *model->gameObject()->scene());
  pivot->transform()->SetParent(model->parent(), false);
  pivot->transform()->SetPositionAndRotation(centre, model->rotation());
  // Keeps the model's world pose. wheelModel then refers to the pivot, so a second call would wrap
  // the pivot in another one.
  model->SetParent(pivot->transform(), true);
  wheelModel = pivot->transform();
}

void Vexa_WheelCollider::RefreshGround() {
  engine::WheelCollider* wc = wheelCollider();
  *grounded_ = wc && wc->GetGroundHit(*hit_);
  // Clears the old contact so that an airborne wheel doesn't feed stale slip to later steps.
  if (!*grounded_) *hit_ = engine::WheelHit{};
  const Vexa_GroundMaterials& table = Vexa_GroundMaterials::Instance();
  const engine::PhysicMaterial* material = *grounded_ ? hit_->material.get() : nullptr;
  if (material == lastMaterial_->get() && table.version == *lastTableVersion_ && !*surfaceStale_)
    return;
  // Must be worked out before the flag and version below are overwritten.
  const bool sameTable = table.version == *lastTableVersion_ && !*surfaceStale_;
  *surfaceStale_ = false;
  *lastMaterial_ = *grounded_ ? hit_->material : nullptr;
  *lastTableVersion_ = table.version;
  const int index = table.SurfaceIndex(material);
  // Leaving the ground and landing on the same surface keeps its clip.
  if (sameTable && index == *surfaceIndex_) return;
  *surfaceIndex_ = index;
  audioClip = VehicleClips::Get(table.Surface(index).groundSound);
}

WheelAssistReport Vexa_WheelCollider::PhysicsStep(const CarStep& step, WheelCorner corner,
                                                  Axle axle) {
  WheelAssistReport report;
  engine::WheelCollider* wc = wheelCollider();
  if (!wc) return report;
  // Set before Drive, which looks up the torque curve with it. At 870 rpm, radius 0.35 and scale 1
  // it is 870 × 0.35 / 2.9 = 105.
  wheelRPMToSpeed = wc->rpm() * wc->radius / 2.9f * step.body->transform()->lossyScale().y;
  Drive(step, *wc, axle, corner, report);
  ApplyGroundFriction(step, *wc, axle == Axle::Front, axle != Axle::Front);
  effects_->Step(*this, step);
  return report;
}

void Vexa_WheelCollider::Drive(const CarStep& step, engine::WheelCollider& wc, Axle axle,
                               WheelCorner corner, WheelAssistReport& report) {
  const VexaCarTuning& t = *step.tuning;
  if (const auto share = DriveShare(t._wheelTypeChoise, axle, t.biasedWheelTorque,
                                    t.applyEngineTorqueToExtraRearWheelColliders))
    ApplyMotorTorque(step, wc, t.engineTorque * *share, report);
  if (axle == Axle::Front)
    wc.steerAngle = Clamp(step.steerAngle * step.steer, -step.steerAngle, step.steerAngle);
  if (const auto pedal = PedalBrakeTorque(axle, t.brakeTorque, step.brake, step.handbrake))
    ApplyBrakeTorque(step, wc, *pedal, report);
  // Comes after the pedal because ApplyBrakeTorque assigns the torque rather than adding to it: a
  // value from here replaces the pedal's.
  if (t.ESP && step.handbrake < 0.5f) {
    if (const auto esp =
            StabilityBrake(corner, step.underSteering, step.overSteering, step.frontSlip,
                           step.rearSlip, t.brakeTorque, t.ESPStrength))
      ApplyBrakeTorque(step, wc, *esp, report);
  }
}

void Vexa_WheelCollider::ApplyMotorTorque(const CarStep& step, engine::WheelCollider& wc,
                                          float torque, WheelAssistReport& report) {
  const VexaCarTuning& t = *step.tuning;
  if (t.TCS) {
    report.tcsRan = true;
    // Trims the torque before gas, clutch and boost scale it. At 300 rpm, with torque and
    // engineTorque 300, slip 0.5, start slip 0.25 and strength 1, the cut is 150 and 150 remains.
    torque = TractionControl(torque, wc.rpm(), hit_->forwardSlip, startSlipValue, t.TCSStrength,
                             t.engineTorque, report.tcsAct);
  }
  MotorInputs in;
  in.engineRunning = step.engineRunning;
  in.speed = step.speed;
  in.maxspeed = t.maxspeed;
  in.clutchInput = step.clutch;
  in.effectiveBoost = step.boost;
  in.effectiveGas = step.gas;
  in.direction = step.direction;
  // Multiplying by direction makes the curve input positive when reversing: -30 × -1 = 30. Having
  // no curve means no motor torque.
  in.curveValue =
      step.torqueCurve
          ? step.torqueCurve->Evaluate(wheelRPMToSpeed * static_cast<float>(step.direction))
          : 0.0f;
  wc.motorTorque = WheelMotorTorque(torque, in);
}

void Vexa_WheelCollider::ApplyBrakeTorque(const CarStep& step, engine::WheelCollider& wc,
                                          float torque, WheelAssistReport& report) {
  const VexaCarTuning& t = *step.tuning;
  // Above 0.1 handbrake the torque passes unreduced. Otherwise a torque of 1 or more counts as
  // full braking, so slip 0.4 against a threshold of 0.35 releases the brake.
  if (t.ABS && step.handbrake <= 0.1f) {
    report.absRan = true;
    torque = AntiLock(torque, hit_->forwardSlip, t.ABSThreshold, report.absAct);
  }
  wc.brakeTorque = torque;
}

void Vexa_WheelCollider::ApplyGroundFriction(const CarStep& step, engine::WheelCollider& wc,
                                             bool front, bool rear) {
  const GroundFriction& surface = Vexa_GroundMaterials::Instance().Surface(*surfaceIndex_);
  forwardFrictionCurve.stiffness = surface.forwardStiffness;
  // Stiffness is set afresh from the surface each step, so this factor doesn't build up while the
  // handbrake is held.
  const float handbrakeGrip = rear && step.handbrake > 0.75f ? 0.75f : 1.0f;
  sidewaysFrictionCurve.stiffness =
      surface.sidewaysStiffness * tractionHelpedSidewaysStiffness * handbrakeGrip;
  if (step.settings->behaviorType == BehaviorType::Drift) {
    const float sideways = step.sidewaysSpeed;
    const DriftStiffnessBounds bounds{minForwardStiffness, maxForwardStiffness,
                                      minSidewaysStiffness, maxSidewaysStiffness};
    // Changes the curves' extremum and asymptote values, not their stiffness. For a front wheel at
    // 2 m/s sideways with no forward slip and default bounds, s is 0.4, giving extremum 0.6 and
    // asymptote 0.55 in both curves.
    ApplyDriftFriction(front, sideways, hit_->forwardSlip, bounds, forwardFrictionCurve,
                       sidewaysFrictionCurve);
  }
  wc.forwardFriction = forwardFrictionCurve;
  wc.sidewaysFriction = sidewaysFrictionCurve;
  wc.wheelDampingRate = surface.damp;
}

void Vexa_WheelCollider::SurfaceDragCheck() {
  engine::Rigidbody* body = rigid.Get();
  const engine::WheelCollider* wc = wheelCollider();
  if (!body || !wc) return;
  engine::WheelHit hit;
  bool grass = false;
  // Queries the contact itself, since the timer runs apart from RefreshGround. The name match is
  // case-sensitive, and wheels sharing a body write the same drag, so the latest check stands.
  if (wc->GetGroundHit(hit) && hit.material)
    grass = hit.material->name.find("Grass") != std::string::npos;
  body->drag = grass ? 0.2f : 0.05f;
}

void Vexa_WheelCollider::Update() {
  const engine::WheelCollider* wc = wheelCollider();
  if (!wc) return;
  // At 600 rpm a 0.02 s frame adds 72 degrees. The angle is kept up even when visuals are off.
  wheelRotation = engine::Mathf::Repeat(
      wheelRotation + wc->rpm() / 60.0f * 360.0f * engine::Time::deltaTime, 360.0f);
  if (!engine::Renderer::VisualsRun()) return;
  engine::Transform* pivot = wheelModel.Get();
  if (!pivot) return;
  engine::Vector3 position;
  engine::Quaternion rotation;
  wc->GetWorldPose(position, rotation);
  if (camber != 0.0f) rotation = rotation * engine::Quat::AngleAxis(camber, engine::Vec3::forward);
  pivot->SetPositionAndRotation(position, rotation);
}
