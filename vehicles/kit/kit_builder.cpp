/*
 * Turns a blueprint into a complete vehicle object tree, and fills blueprints from JSON. A caller
 * starts from one of the two default blueprints, may lay a file's values over it with
 * ReadKitBlueprint, and passes the result to BuildKitVehicle. The builder assembles root, body,
 * wheels, effects and sounds while the root is inactive, connects them to the car or motorbike
 * controller, and activates the root last, because the controller reads its references and tuning
 * when it wakes.
 */
#include "vehicles/kit/kit_builder.h"

#include <algorithm>

#include "content/builder/common/json_fields.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/contact_shadow.h"
#include "engine/render/particle_system.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "vehicles/kit/bike_control.h"
#include "vehicles/kit/car_controller.h"
#include "vehicles/kit/motorbike_controller.h"
#include "vehicles/kit/wheels.h"

namespace {

using content::Json;
using content::JsonFields;

// The layer is copied from the parent at creation, so a parent needs its final layer before its
// children are made.
engine::GameObject* Child(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                          const engine::Vector3& local) {
  engine::GameObject* go = scene.CreateGameObject(name, parent->transform());
  go->SetLayer(parent->layer());
  go->transform()->SetLocalPosition(local);
  return go;
}

// An absent curve returns early and keeps the values already in `c`; a present one may give just
// some of the keys. Errors go to the parent's reader, so they surface in the caller's final check.
void ReadCurve(JsonFields& parent, std::string_view key, engine::WheelFrictionCurve& c) {
  const Json* object = parent.Object(key);
  if (!object) return;
  JsonFields f(parent.reader(), *object, parent.Path(key));
  f.Read("extremumSlip", c.extremumSlip, 0.0f, 10.0f);
  f.Read("extremumValue", c.extremumValue, 0.0f, 10.0f);
  f.Read("asymptoteSlip", c.asymptoteSlip, 0.0f, 10.0f);
  f.Read("asymptoteValue", c.asymptoteValue, 0.0f, 10.0f);
  f.Read("stiffness", c.stiffness, 0.0f, 10.0f);
  f.Finish();
}

// Every wheel of a vehicle gets the same dimensions and friction; only name and position differ.
// The Wheels component is pointed at its collider here.
engine::WheelCollider* MakeWheel(engine::Scene& scene, const std::string& name,
                                 engine::GameObject* parent, const engine::Vector3& at,
                                 const KitWheelLayout& w) {
  engine::GameObject* go = Child(scene, name, parent, at);
  auto* wc = go->AddComponent<engine::WheelCollider>();
  wc->radius = w.radius;
  wc->suspensionDistance = w.suspensionDistance;
  wc->suspensionSpring.targetPosition = w.targetPosition;
  wc->forceAppPointDistance = w.forceAppPointDistance;
  wc->forwardFriction = w.forwardFriction;
  wc->sidewaysFriction = w.sidewaysFriction;
  go->AddComponent<Wheels>()->wheelCollider = wc;
  return wc;
}

// With playOnAwake off, activating the vehicle does not start the sound by itself; the controller
// decides when it plays.
engine::AudioSource* Source(engine::Scene& scene, const std::string& name,
                            engine::GameObject* root) {
  auto* s = Child(scene, name, root, engine::Vec3::zero)->AddComponent<engine::AudioSource>();
  s->playOnAwake = false;
  return s;
}

}  // namespace

// The member defaults of the blueprint structs already describe the car.
KitBlueprint KitCarBlueprint() { return {}; }

// Overrides what differs from the car. Fields not named here, such as targetPosition 0.5 and the
// two friction curves, keep the car's defaults.
KitBlueprint KitMotorbikeBlueprint() {
  KitBlueprint bp;
  bp.name = "Kit Motorbike";
  bp.kind = KitKind::Motorbike;
  bp.tuning = KitTuning::MotorbikeDefaults();
  bp.tuning.centerOfMass = {0.0f, 0.35f, 0.0f};
  bp.body.mass = 250.0f;
  bp.body.size = {0.5f, 0.8f, 1.9f};
  bp.body.colliderCenter = {0.0f, 0.75f, 0.0f};
  bp.wheels.radius = 0.32f;
  bp.wheels.suspensionDistance = 0.15f;
  bp.wheels.frontZ = 0.75f;
  bp.wheels.rearZ = -0.7f;
  bp.wheels.halfTrack = 0.0f;
  bp.wheels.mountY = 0.5f;
  return bp;
}

LoadStatus ReadKitBlueprint(const Json& object, const std::string& file, const std::string& path,
                            KitBlueprint& out) {
  // All reading goes into this copy, so a failure at any point leaves `out` untouched.
  KitBlueprint b = out;
  content::JsonReader reader(file);
  JsonFields f(reader, object, path);
  // Tuning reports through its own status and returns at once on failure; body and wheel errors
  // collect in `reader` and are checked once at the end.
  if (const Json* t = f.Object("tuning"))
    if (LoadStatus s = ReadKitTuning(*t, file, f.Path("tuning"), b.tuning); !s) return s;
  if (const Json* body = f.Object("body")) {
    JsonFields g(reader, *body, f.Path("body"));
    g.Read("mass", b.body.mass, 10.0f, 50000.0f);
    g.Read("drag", b.body.drag, 0.0f, 100.0f);
    g.Read("angularDrag", b.body.angularDrag, 0.0f, 100.0f);
    g.Read("size", b.body.size, 0.1f, 20.0f);
    g.Read("colliderCenter", b.body.colliderCenter, -10.0f, 10.0f);
    g.Finish();
  }
  if (const Json* wheels = f.Object("wheels")) {
    JsonFields g(reader, *wheels, f.Path("wheels"));
    KitWheelLayout& w = b.wheels;
    g.Read("radius", w.radius, 0.05f, 3.0f);
    g.Read("suspensionDistance", w.suspensionDistance, 0.0f, 2.0f);
    g.Read("targetPosition", w.targetPosition, 0.0f, 1.0f);
    g.Read("forceAppPointDistance", w.forceAppPointDistance, -2.0f, 2.0f);
    g.Read("frontZ", w.frontZ, -10.0f, 10.0f);
    g.Read("rearZ", w.rearZ, -10.0f, 10.0f);
    g.Read("halfTrack", w.halfTrack, 0.0f, 5.0f);
    g.Read("mountY", w.mountY, -5.0f, 5.0f);
    ReadCurve(g, "forwardFriction", w.forwardFriction);
    ReadCurve(g, "sidewaysFriction", w.sidewaysFriction);
    g.Finish();
  }
  f.Finish();
  if (!reader.ok()) return LoadStatus::Of(reader);
  // The one place `out` is written, reached when every section has been read without error.
  out = std::move(b);
  return LoadStatus::Ok();
}

engine::GameObject* BuildKitVehicle(engine::Scene& scene, const KitBlueprint& bp,
                                    const engine::Vector3& position,
                                    const engine::Quaternion& rotation, bool active) {
  engine::GameObject* root = scene.CreateGameObject(bp.name);
  // Stays inactive until the last step: Car_Controller::Awake copies its wheel references once, so
  // waking it as it is added would fill its lists with nulls and FixedUpdate would return early on
  // every step.
  root->SetActive(false);
  root->SetTag(bp.tag);
  // Set before any child exists, since Child copies the layer from its parent.
  root->SetLayer(engine::Layers::Vehicle);
  root->transform()->SetPositionAndRotation(position, rotation);

  auto* body = root->AddComponent<engine::Rigidbody>();
  body->mass = bp.body.mass;
  body->drag = bp.body.drag;
  body->angularDrag = bp.body.angularDrag;
  auto* box = Child(scene, "Body", root, engine::Vec3::zero)->AddComponent<engine::BoxCollider>();
  box->center = bp.body.colliderCenter;
  box->size = bp.body.size;

  engine::GameObject* wheels = Child(scene, "Wheels", root, engine::Vec3::zero);
  engine::GameObject* models = Child(scene, "WheelModels", root, engine::Vec3::zero);
  engine::GameObject* lights = Child(scene, "BrakeLights", root, engine::Vec3::zero);
  // Sits 0.6 behind the rear axle: z = -1.3 - 0.6 = -1.9 for the default car.
  engine::GameObject* nitro = Child(scene, "Nitro", root, {0.0f, 0.5f, bp.wheels.rearZ - 0.6f});
  auto* flame =
      Child(scene, "NitroFlame", nitro, engine::Vec3::zero)->AddComponent<engine::ParticleSystem>();
  flame->startColor = engine::Color{0.3f, 0.6f, 1.0f, 1.0f};
  flame->additive = true;
  flame->startSize = 0.3f;
  flame->endSize = 0.05f;
  flame->lifetime = 0.25f;
  flame->startSpeed = -4.0f;
  engine::AudioSource* engineSound = Source(scene, "EngineSound", root);
  engine::AudioSource* nitroSound = Source(scene, "NitroSound", root);

  const KitWheelLayout& w = bp.wheels;
  KitVehicle* vehicle = nullptr;
  if (bp.kind == KitKind::Car) {
    engine::WheelCollider* c[4];
    const char* names[4] = {"FL", "FR", "RL", "RR"};
    // xs, zs and names share the index order FL, FR, RL, RR that the assignments below rely on.
    // The default car's FL is at x -0.8, z 1.3 and its RR at x 0.8, z -1.3.
    const float xs[4] = {-w.halfTrack, w.halfTrack, -w.halfTrack, w.halfTrack};
    const float zs[4] = {w.frontZ, w.frontZ, w.rearZ, w.rearZ};
    engine::Transform* m[4];
    for (int i = 0; i < 4; ++i) {
      c[i] = MakeWheel(scene, names[i], wheels, {xs[i], w.mountY, zs[i]}, w);
      // Models hang under their own parent, not under the colliders, and start at the mount point;
      // Car_Controller::Update then places them from each collider's pose.
      m[i] = Child(scene, std::string("WheelModel ") + names[i], models, {xs[i], w.mountY, zs[i]})
                 ->transform();
    }
    auto* car = root->AddComponent<Car_Controller>();
    car->FL_WheelCollider = c[0];
    car->FR_WheelCollider = c[1];
    car->RL_WheelCollider = c[2];
    car->RR_WheelCollider = c[3];
    car->FL_Wheel = m[0];
    car->FR_Wheel = m[1];
    car->RL_Wheel = m[2];
    car->RR_Wheel = m[3];
    vehicle = car;
  } else {
    engine::WheelCollider* front = MakeWheel(scene, "Front", wheels, {0.0f, w.mountY, w.frontZ}, w);
    engine::WheelCollider* rear = MakeWheel(scene, "Rear", wheels, {0.0f, w.mountY, w.rearZ}, w);
    engine::GameObject* chassis = Child(scene, "Chassis", root, engine::Vec3::zero);
    // A child of the chassis, so it moves with the lean. The default bike has it at y 0.5 + 0.55 =
    // 1.05, z 0.75 - 0.25 = 0.5.
    engine::GameObject* bars =
        Child(scene, "Handlebars", chassis, {0.0f, w.mountY + 0.55f, w.frontZ - 0.25f});
    root->AddComponent<BikeControl>();
    auto* bike = root->AddComponent<Motorbike_Controller>();
    bike->frontWheelCollider = front;
    bike->rearWheelCollider = rear;
    bike->frontWheelTransform =
        Child(scene, "WheelModel Front", models, {0.0f, w.mountY, w.frontZ})->transform();
    bike->rearWheelTransform =
        Child(scene, "WheelModel Rear", models, {0.0f, w.mountY, w.rearZ})->transform();
    bike->chassis = chassis;
    bike->handlebars = bars->transform();
    vehicle = bike;
  }
  // Has to come before activation: Awake takes the propulsion and the common set-up from the
  // tuning.
  vehicle->SetTuning(bp.tuning);
  vehicle->rigid = body;
  vehicle->brakelightGroup = lights;
  vehicle->nitroGroup = nitro;
  vehicle->engineAudioSource = engineSound;
  vehicle->nitroAudioSource = nitroSound;
  lights->SetActive(false);

  // The dark patch under the vehicle on the road (a narrow one for a bike).
  auto* shadow = root->AddComponent<engine::ContactShadow>();
  shadow->size = {bp.body.size.x, bp.body.size.z};
  // Estimates how far the tyre's lowest point lies below the root when the spring is at its
  // target. The default car gives 0.34 + 0.2 * 0.5 - 0.55 = -0.11, which is raised to 0; a mountY
  // of 0.3 would give 0.14.
  shadow->groundOffset =
      std::max(0.0f, w.radius + w.suspensionDistance * (1.0f - w.targetPosition) - w.mountY);

  // With `active` false the caller receives a sleeping vehicle and can still change it before
  // activating it.
  if (active) root->SetActive(true);
  return root;
}
