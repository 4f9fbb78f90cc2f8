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
  if (settings.behaviorType == BehaviorType::Drift && car->_wheelTypeChoise == WheelType::FWD) {
    engine::Log::Warning("Current behavior mode is ''Drift'', but your vehicle named " + car->name() +
                         " was FWD. You have to use RWD, AWD, or BIASED to rear wheels. Setting it "
                         "to *RWD* now. ");
    car->_wheelTypeChoise = WheelType::RWD;
  }
  if (const engine::Rigidbody* body = rigid.Get(); body && settings.useFixedWheelColliders)
    wc->mass = body->mass / 20.0f;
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

void Vexa_WheelCollider::SetUpPivot() {
  engine::Transform* model = wheelModel.Get();
  if (!model) return;
  engine::Vector3 centre = model->position();
  if (const auto* filter = model->gameObject()->GetComponentInChildren<engine::MeshFilter>(true);
      filter && filter->mesh) {
    centre = filter->transform()->TransformPoint((filter->mesh->boundsMin + filter->mesh->boundsMax) * 0.5f);
  }
  engine::GameObject* pivot = engine::GameObject::Create("Pivot_" + model->gameObject()->name(),
                                                         *model->gameObject()->scene());
  pivot->transform()->SetParent(model->parent(), false);
  pivot->transform()->SetPositionAndRotation(centre, model->rotation());
  model->SetParent(pivot->transform(), true);
  wheelModel = pivot->transform();
}

void Vexa_WheelCollider::RefreshGround() {
  engine::WheelCollider* wc = wheelCollider();
  *grounded_ = wc && wc->GetGroundHit(*hit_);
  if (!*grounded_) *hit_ = engine::WheelHit{};
  const Vexa_GroundMaterials& table = Vexa_GroundMaterials::Instance();
  const engine::PhysicMaterial* material = *grounded_ ? hit_->material.get() : nullptr;
  if (material == lastMaterial_->get() && table.version == *lastTableVersion_ && !*surfaceStale_) return;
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

void Vexa_WheelCollider::PhysicsStep(Vexa_CarControllerV3& car, const CarStep& step, WheelCorner corner,
                                     Axle axle) {
  engine::WheelCollider* wc = wheelCollider();
  if (!wc) return;
  wheelRPMToSpeed = wc->rpm() * wc->radius / 2.9f * step.body->transform()->lossyScale().y;
  Drive(car, step, *wc, axle, corner);
  ApplyGroundFriction(car, step, *wc, axle == Axle::Front, axle != Axle::Front);
  effects_->Step(*this, car, step);
}

void Vexa_WheelCollider::Drive(Vexa_CarControllerV3& car, const CarStep& step, engine::WheelCollider& wc,
                               Axle axle, WheelCorner corner) {
  if (const auto share = DriveShare(car._wheelTypeChoise, axle, car.biasedWheelTorque,
                                    car.applyEngineTorqueToExtraRearWheelColliders))
    ApplyMotorTorque(car, step, wc, car.engineTorque * *share);
  if (axle == Axle::Front)
    wc.steerAngle = Clamp(car.steerAngle * step.steer, -car.steerAngle, car.steerAngle);
  if (const auto pedal = PedalBrakeTorque(axle, car.brakeTorque, step.brake, car.input.handbrakeInput))
    ApplyBrakeTorque(car, wc, *pedal);
  if (car.ESP && car.input.handbrakeInput < 0.5f) {
    if (const auto esp = StabilityBrake(corner, car.underSteering, car.overSteering, car.frontSlip,
                                        car.rearSlip, car.brakeTorque, car.ESPStrength))
      ApplyBrakeTorque(car, wc, *esp);
  }
}

void Vexa_WheelCollider::ApplyMotorTorque(Vexa_CarControllerV3& car, const CarStep& step,
                                          engine::WheelCollider& wc, float torque) {
  if (car.TCS)
    torque = TractionControl(torque, wc.rpm(), hit_->forwardSlip, startSlipValue, car.TCSStrength,
                             car.engineTorque, car.TCSAct);
  MotorInputs in;
  in.engineRunning = car.engineRunning;
  in.speed = car.speed;
  in.maxspeed = car.maxspeed;
  in.clutchInput = car.clutchInput;
  in.effectiveBoost = step.boost;
  in.effectiveGas = step.gas;
  in.direction = car.direction;
  const int gear = car.currentGear;
  in.curveValue = gear >= 0 && gear < static_cast<int>(car.engineTorqueCurve.size())
                      ? car.engineTorqueCurve[gear].Evaluate(wheelRPMToSpeed * static_cast<float>(car.direction))
                      : 0.0f;
  wc.motorTorque = WheelMotorTorque(torque, in);
}

void Vexa_WheelCollider::ApplyBrakeTorque(Vexa_CarControllerV3& car, engine::WheelCollider& wc,
                                          float torque) {
  if (car.ABS && car.input.handbrakeInput <= 0.1f)
    torque = AntiLock(torque, hit_->forwardSlip, car.ABSThreshold, car.ABSAct);
  wc.brakeTorque = torque;
}

void Vexa_WheelCollider::ApplyGroundFriction(const Vexa_CarControllerV3& car, const CarStep& step,
                                             engine::WheelCollider& wc, bool front, bool rear) {
  const GroundFriction& surface = Vexa_GroundMaterials::Instance().Surface(*surfaceIndex_);
  forwardFrictionCurve.stiffness = surface.forwardStiffness;
  const float handbrakeGrip = rear && car.input.handbrakeInput > 0.75f ? 0.75f : 1.0f;
  sidewaysFrictionCurve.stiffness = surface.sidewaysStiffness * tractionHelpedSidewaysStiffness * handbrakeGrip;
  if (step.settings->behaviorType == BehaviorType::Drift) {
    const float sideways = car.transform()->InverseTransformDirection(step.velocity).x;
    const DriftStiffnessBounds bounds{minForwardStiffness, maxForwardStiffness, minSidewaysStiffness,
                                      maxSidewaysStiffness};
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
  if (wc->GetGroundHit(hit) && hit.material)
    grass = hit.material->name.find("Grass") != std::string::npos;
  body->drag = grass ? 0.2f : 0.05f;
}

void Vexa_WheelCollider::Update() {
  const engine::WheelCollider* wc = wheelCollider();
  if (!wc) return;
  wheelRotation = engine::Mathf::Repeat(wheelRotation + wc->rpm() / 60.0f * 360.0f * engine::Time::deltaTime, 360.0f);
  if (!engine::Renderer::VisualsRun()) return;
  engine::Transform* pivot = wheelModel.Get();
  if (!pivot) return;
  engine::Vector3 position;
  engine::Quaternion rotation;
  wc->GetWorldPose(position, rotation);
  if (camber != 0.0f) rotation = rotation * engine::Quat::AngleAxis(camber, engine::Vec3::forward);
  pivot->SetPositionAndRotation(position, rotation);
}
