/*
 * Turns a vehicle's JSON into a blueprint, and a blueprint into a car in the scene. Reading fills
 * a working copy section by section, with one JsonReader shared by all sections, so a single check
 * at the end decides whether the caller's blueprint is replaced. Building creates an inactive
 * root, hangs the body, collider, centre of mass and wheels on it, links the controller and the
 * wheels both ways, and activates the root last. Value ranges are applied while reading, not while
 * building.
 */
#include "vehicles/car/car_builder.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/builder/common/json_fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/contact_shadow.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "vehicles/car/vexa_car_controller.h"

namespace {

using content::Json;
using content::JsonFields;

// An absent curve returns early and keeps the values `c` came with; a curve that gives only some
// keys changes only those. Path(key) extends the parent's path, so messages name the nested field,
// as in "wheels.forwardFriction.stiffness".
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

// Writes straight into `b` field by field, which is acceptable because ReadCarBlueprint passes its
// working copy and drops it if anything failed.
void ReadBody(JsonFields& parent, std::string_view key, CarBodyLayout& b) {
  const Json* object = parent.Object(key);
  if (!object) return;
  JsonFields f(parent.reader(), *object, parent.Path(key));
  f.Read("mass", b.mass, 10.0f, 50000.0f);  // kg
  f.Read("drag", b.drag, 0.0f, 100.0f);
  f.Read("angularDrag", b.angularDrag, 0.0f, 100.0f);
  f.Read("size", b.size, 0.1f, 20.0f);
  f.Read("colliderCenter", b.colliderCenter, -10.0f, 10.0f);
  f.Read("centerOfMass", b.centerOfMass, -10.0f, 10.0f);
  f.Finish();
}

void ReadWheels(JsonFields& parent, std::string_view key, CarWheelLayout& w) {
  const Json* object = parent.Object(key);
  if (!object) return;
  JsonFields f(parent.reader(), *object, parent.Path(key));
  f.Read("radius", w.radius, 0.05f, 3.0f);
  f.Read("mass", w.mass, 0.1f, 2000.0f);
  f.Read("suspensionDistance", w.suspensionDistance, 0.0f, 2.0f);
  f.Read("spring", w.spring, 0.0f, 1e7f);
  f.Read("damper", w.damper, 0.0f, 1e6f);
  f.Read("targetPosition", w.targetPosition, 0.0f, 1.0f);
  f.Read("forceAppPointDistance", w.forceAppPointDistance, -2.0f, 2.0f);
  f.Read("wheelDampingRate", w.wheelDampingRate, 0.0f, 100.0f);
  f.Read("frontZ", w.frontZ, -10.0f, 10.0f);
  f.Read("rearZ", w.rearZ, -10.0f, 10.0f);
  // Not negative, unlike frontZ and rearZ: BuildVexaCar supplies the sign, placing the left wheels
  // at -halfTrack and the right ones at +halfTrack.
  f.Read("halfTrack", w.halfTrack, 0.0f, 5.0f);
  f.Read("mountY", w.mountY, -5.0f, 5.0f);
  ReadCurve(f, "forwardFriction", w.forwardFriction);
  ReadCurve(f, "sidewaysFriction", w.sidewaysFriction);
  // From here to camber the keys sit directly in the "wheels" object, although the values are
  // stored one level deeper, in `w.tuning`.
  f.Read("startSlipValue", w.tuning.startSlipValue, 0.0f, 10.0f);
  f.Read("skidSfxMaxVolume", w.tuning.skidSfxMaxVolume, 0.0f, 1.0f);
  f.Read("minForwardStiffness", w.tuning.minForwardStiffness, 0.0f, 10.0f);
  f.Read("maxForwardStiffness", w.tuning.maxForwardStiffness, 0.0f, 10.0f);
  f.Read("minSidewaysStiffness", w.tuning.minSidewaysStiffness, 0.0f, 10.0f);
  f.Read("maxSidewaysStiffness", w.tuning.maxSidewaysStiffness, 0.0f, 10.0f);
  f.Read("camber", w.tuning.camber, -30.0f, 30.0f);
  f.Finish();
}

// The layer is copied from the parent once, at creation, so a parent must have its own layer
// before it gets children. `at` is local to the parent.
engine::GameObject* Child(engine::Scene& scene, const char* name, engine::Transform* parent,
                          const engine::Vector3& at) {
  engine::GameObject* go = scene.CreateGameObject(name, parent);
  go->transform()->SetLocalPosition(at);
  go->SetLayer(parent->gameObject()->layer());
  return go;
}

}  // namespace

VexaCarBlueprint TestCarBlueprint() {
  VexaCarBlueprint bp;
  bp.name = "Test Car";
  bp.tuning._wheelTypeChoise = WheelType::AWD;
  bp.tuning.engineTorque = 3000.0f;
  return bp;
}

LoadStatus ReadCarBlueprint(const nlohmann::json& object, const std::string& file,
                            const std::string& path, VexaCarBlueprint& out) {
  // Starting from the caller's values is what lets absent keys keep them, and working on a copy is
  // what leaves `out` untouched on failure.
  VexaCarBlueprint b = out;
  content::JsonReader reader(file);
  JsonFields f(reader, object, path);
  f.Read("name", b.name);
  f.Read("tag", b.tag);
  // The tuning reader gets the same JsonReader, so its errors count in the check below too.
  if (const Json* t = f.Object("tuning")) ReadCarTuning(reader, *t, f.Path("tuning"), b.tuning);
  ReadBody(f, "body", b.body);
  ReadWheels(f, "wheels", b.wheels);
  f.Finish();
  // Checked once after all sections, rather than after each, so a problem in "body" does not stop
  // "wheels" from being read. `out` must not be written before this point.
  if (!reader.ok()) return LoadStatus::Of(reader);
  out = std::move(b);
  return LoadStatus::Ok();
}

LoadStatus LoadCarBlueprint(const std::string& text, const std::string& file,
                            VexaCarBlueprint& out) {
  content::Loaded<Json> json = content::ParseJsonText(text, file);
  if (!json) return LoadStatus::Fail(json.error());
  // The empty path marks the blueprint as the top level of the file, so field paths start at
  // "body" or "wheels" with no prefix.
  return ReadCarBlueprint(json.value(), file, "", out);
}

engine::GameObject* BuildVexaCar(engine::Scene& scene, const VexaCarBlueprint& bp,
                                 const engine::Vector3& position,
                                 const engine::Quaternion& rotation, bool active) {
  engine::GameObject* root = scene.CreateGameObject(bp.name);
  // Must come before any component is added: on an active root the controller could wake while its
  // wheel, body and COM references are still unset.
  root->SetActive(false);
  root->SetTag(bp.tag);
  // Set before the first Child call, because the body, COM, wheel container and wheels all take
  // their layer down from here.
  root->SetLayer(engine::Layers::Vehicle);
  root->transform()->SetPositionAndRotation(position, rotation);

  auto* body = root->AddComponent<engine::Rigidbody>();
  body->mass = bp.body.mass;
  body->drag = bp.body.drag;
  body->angularDrag = bp.body.angularDrag;

  auto* box = Child(scene, "Body", root->transform(), engine::Vec3::zero)
                  ->AddComponent<engine::BoxCollider>();
  box->center = bp.body.colliderCenter;
  box->size = bp.body.size;
  engine::GameObject* com = Child(scene, "COM", root->transform(), bp.body.centerOfMass);

  engine::GameObject* wheels = Child(scene, "Wheels", root->transform(), engine::Vec3::zero);
  const CarWheelLayout& w = bp.wheels;
  struct Place {
    const char* name;
    float x, z;
  };
  // The order has to match the made[0] to made[3] assignments on the controller below. The
  // "Wheels" parent has a zero offset, so these are root positions too: with the default layout
  // FrontLeft lands at (-0.78, 0.55, 1.35).
  const Place places[] = {{"FrontLeft", -w.halfTrack, w.frontZ},
                          {"FrontRight", w.halfTrack, w.frontZ},
                          {"RearLeft", -w.halfTrack, w.rearZ},
                          {"RearRight", w.halfTrack, w.rearZ}};
  Vexa_WheelCollider* made[4] = {};
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* go =
        Child(scene, places[i].name, wheels->transform(), {places[i].x, w.mountY, places[i].z});
    auto* wc = go->AddComponent<engine::WheelCollider>();
    wc->radius = w.radius;
    wc->mass = w.mass;
    wc->suspensionDistance = w.suspensionDistance;
    wc->suspensionSpring = {w.spring, w.damper, w.targetPosition};
    wc->forceAppPointDistance = w.forceAppPointDistance;
    wc->wheelDampingRate = w.wheelDampingRate;
    wc->forwardFriction = w.forwardFriction;
    wc->sidewaysFriction = w.sidewaysFriction;
    auto* vw = go->AddComponent<Vexa_WheelCollider>();
    // Assigns only the VexaWheelTuning base part of the component; the references and curves that
    // follow are set separately.
    static_cast<VexaWheelTuning&>(*vw) = w.tuning;
    vw->_wheelCollider = wc;
    vw->rigid = body;
    // The same curves already given to the physics wheel, so both components start from equal
    // friction.
    vw->forwardFrictionCurve = w.forwardFriction;
    vw->sidewaysFrictionCurve = w.sidewaysFriction;
    made[i] = vw;
  }

  auto* car = root->AddComponent<Vexa_CarControllerV3>();
  car->SetTuning(bp.tuning);
  car->rigid = body;
  car->COM = com->transform();
  car->FrontLeftWheelCollider = made[0];
  car->FrontRightWheelCollider = made[1];
  car->RearLeftWheelCollider = made[2];
  car->RearRightWheelCollider = made[3];
  // The wheels exist before the controller, so their link back to it can only be filled in here,
  // still ahead of activation.
  for (Vexa_WheelCollider* vw : made) vw->carController = car;

  // The dark patch under the car on the road; fades as the car leaves it.
  auto* shadow = root->AddComponent<engine::ContactShadow>();
  shadow->size = {bp.body.size.x, bp.body.size.z};
  // Estimates how far the road lies below the root's origin: the wheel hangs under its mount by
  // the suspension travel left at targetPosition, plus the radius. The defaults give 0.34 + 0.2 ×
  // 0.5 - 0.55 = -0.11, which is raised to 0; with mountY at 0.3 the result would be 0.14.
  shadow->groundOffset =
      std::max(0.0f, w.radius + w.suspensionDistance * (1.0f - w.targetPosition) - w.mountY);

  // Everything is linked by now, so waking is allowed. With `active` false the car is returned
  // inactive and the caller has to activate it.
  if (active) root->SetActive(true);
  return root;
}
