/*
 * Turns JSON into a car blueprint and a blueprint into a tree of scene objects. Text is parsed,
 * then each section is read into a copy that replaces the caller's blueprint only if everything
 * succeeded. The builder creates the root and body first, then the wheels, then the controller,
 * because each later part stores references to the earlier ones. Activation comes last.
 */
#include "vehicles/car/car_builder.h"

#include <nlohmann/json.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "vehicles/car/json_fields.h"
#include "vehicles/car/vexa_car_controller.h"

namespace {

// An absent key leaves the vector as it was. All three elements are checked before the write, so a
// bad array never leaves it half changed.
void ReadVector(JsonFieldReader& r, const nlohmann::json& object, std::string_view key,
                engine::Vector3& out) {
  // This lookup bypasses the reader's own Read, so the key has to be declared here or it would be
  // reported as unknown.
  r.Accept(key);
  auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
      !(*it)[2].is_number())
    return r.Fail(key, "expected [x, y, z]");
  out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// Reads a nested object with its own reader and hands its errors to the parent. The location grows
// with each level, as in "car.json: wheels: forwardFriction".
void ReadCurve(JsonFieldReader& parent, std::string_view key, engine::WheelFrictionCurve& c) {
  const nlohmann::json* object = parent.Object(key);
  if (!object) return;
  JsonFieldReader r(*object, parent.where() + ": " + std::string(key));
  r.Read("extremumSlip", c.extremumSlip);
  r.Read("extremumValue", c.extremumValue);
  r.Read("asymptoteSlip", c.asymptoteSlip);
  r.Read("asymptoteValue", c.asymptoteValue);
  r.Read("stiffness", c.stiffness);
  parent.Merge(r.Finish());
}

// Fields are written as they are read, even if a later one fails; this is harmless because
// ReadCarBlueprint passes in its working copy.
LoadStatus ReadBody(const nlohmann::json& object, const std::string& where, CarBodyLayout& b) {
  JsonFieldReader r(object, where);
  r.Read("mass", b.mass);
  r.Read("drag", b.drag);
  r.Read("angularDrag", b.angularDrag);
  ReadVector(r, object, "size", b.size);
  ReadVector(r, object, "colliderCenter", b.colliderCenter);
  ReadVector(r, object, "centerOfMass", b.centerOfMass);
  if (LoadStatus s = r.Finish(); !s) return s;
  // Written as a negated comparison so that NaN is refused along with zero and negative masses.
  if (!(b.mass > 0.0f)) return LoadStatus::Fail(where + ": key \"mass\": must be above 0");
  return LoadStatus::Ok();
}

LoadStatus ReadWheels(const nlohmann::json& object, const std::string& where, CarWheelLayout& w) {
  JsonFieldReader r(object, where);
  r.Read("radius", w.radius);
  r.Read("mass", w.mass);
  r.Read("suspensionDistance", w.suspensionDistance);
  r.Read("spring", w.spring);
  r.Read("damper", w.damper);
  r.Read("targetPosition", w.targetPosition);
  r.Read("forceAppPointDistance", w.forceAppPointDistance);
  r.Read("wheelDampingRate", w.wheelDampingRate);
  r.Read("frontZ", w.frontZ);
  r.Read("rearZ", w.rearZ);
  r.Read("halfTrack", w.halfTrack);
  r.Read("mountY", w.mountY);
  ReadCurve(r, "forwardFriction", w.forwardFriction);
  ReadCurve(r, "sidewaysFriction", w.sidewaysFriction);
  // The tuning keys sit directly in the "wheels" object, although they are stored in the nested
  // tuning struct.
  r.Read("startSlipValue", w.tuning.startSlipValue);
  r.Read("skidSfxMaxVolume", w.tuning.skidSfxMaxVolume);
  r.Read("minForwardStiffness", w.tuning.minForwardStiffness);
  r.Read("maxForwardStiffness", w.tuning.maxForwardStiffness);
  r.Read("minSidewaysStiffness", w.tuning.minSidewaysStiffness);
  r.Read("maxSidewaysStiffness", w.tuning.maxSidewaysStiffness);
  r.Read("camber", w.tuning.camber);
  if (LoadStatus s = r.Finish(); !s) return s;
  if (!(w.radius > 0.0f)) return LoadStatus::Fail(where + ": key \"radius\": must be above 0");
  // Zero travel is accepted, unlike a zero radius.
  if (w.suspensionDistance < 0.0f)
    return LoadStatus::Fail(where + ": key \"suspensionDistance\": must not be negative");
  return LoadStatus::Ok();
}

// Copies the parent's layer at the moment of creation, so a parent must have its layer set before
// children are added. This puts the whole car on the Vehicle layer, which the camera's Occluded
// test leaves out.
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

LoadStatus ReadCarBlueprint(const nlohmann::json& object, const std::string& where,
                            VexaCarBlueprint& out) {
  // Starting from the caller's values lets a file override just a few keys, and working on a copy
  // leaves the caller's blueprint untouched on failure.
  VexaCarBlueprint b = out;
  JsonFieldReader r(object, where);
  r.Read("name", b.name);
  r.Read("tag", b.tag);
  // A failed section does not stop the reading: its status is merged and the other sections are
  // still examined, so Finish decides over all of them.
  if (const nlohmann::json* t = r.Object("tuning")) r.Merge(ReadCarTuning(*t, where + ": tuning", b.tuning));
  if (const nlohmann::json* t = r.Object("body")) r.Merge(ReadBody(*t, where + ": body", b.body));
  if (const nlohmann::json* t = r.Object("wheels")) r.Merge(ReadWheels(*t, where + ": wheels", b.wheels));
  if (LoadStatus s = r.Finish(); !s) return s;
  out = std::move(b);
  return LoadStatus::Ok();
}

LoadStatus LoadCarBlueprint(const std::string& text, const std::string& where, VexaCarBlueprint& out) {
  nlohmann::json json;
  // A syntax error returns here, before the blueprint is touched.
  if (LoadStatus s = ParseJsonText(text, where, json); !s) return s;
  return ReadCarBlueprint(json, where, out);
}

// Returns the root. With active false the whole tree stays inactive, and it is left to the caller
// to wake it.
engine::GameObject* BuildVexaCar(engine::Scene& scene, const VexaCarBlueprint& bp,
                                 const engine::Vector3& position, const engine::Quaternion& rotation,
                                 bool active) {
  engine::GameObject* root = scene.CreateGameObject(bp.name);
  root->SetActive(false);
  root->SetTag(bp.tag);
  // Set before the first Child call, since children take their layer from here.
  root->SetLayer(engine::Layers::Vehicle);
  root->transform()->SetPositionAndRotation(position, rotation);

  auto* body = root->AddComponent<engine::Rigidbody>();
  body->mass = bp.body.mass;
  body->drag = bp.body.drag;
  body->angularDrag = bp.body.angularDrag;

  // The collider's offset goes into its center, so the "Body" object itself stays at the root's
  // origin.
  auto* box = Child(scene, "Body", root->transform(), engine::Vec3::zero)->AddComponent<engine::BoxCollider>();
  box->center = bp.body.colliderCenter;
  box->size = bp.body.size;
  engine::GameObject* com = Child(scene, "COM", root->transform(), bp.body.centerOfMass);

  engine::GameObject* wheels = Child(scene, "Wheels", root->transform(), engine::Vec3::zero);
  const CarWheelLayout& w = bp.wheels;
  struct Place {
    const char* name;
    float x, z;
  };
  // Negative x is left. With the default layout, FrontLeft stands at (-0.78, 0.55, 1.35). The
  // order of these rows fixes the meaning of the indices in the made array, which the controller's
  // wheel fields rely on below.
  const Place places[] = {{"FrontLeft", -w.halfTrack, w.frontZ},
                          {"FrontRight", w.halfTrack, w.frontZ},
                          {"RearLeft", -w.halfTrack, w.rearZ},
                          {"RearRight", w.halfTrack, w.rearZ}};
  Vexa_WheelCollider* made[4] = {};
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* go = Child(scene, places[i].name, wheels->transform(), {places[i].x, w.mountY, places[i].z});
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
    // Assigns only the tuning base of the component, leaving its scene links and other state
    // alone. The controller gets its tuning the same way.
    static_cast<VexaWheelTuning&>(*vw) = w.tuning;
    vw->_wheelCollider = wc;
    vw->rigid = body;
    // The component holds its own copies of the curves, equal at the start to those of the physics
    // wheel.
    vw->forwardFrictionCurve = w.forwardFriction;
    vw->sidewaysFrictionCurve = w.sidewaysFriction;
    made[i] = vw;
  }

  auto* car = root->AddComponent<Vexa_CarControllerV3>();
  static_cast<VexaCarTuning&>(*car) = bp.tuning;
  car->rigid = body;
  car->COM = com->transform();
  car->FrontLeftWheelCollider = made[0];
  car->FrontRightWheelCollider = made[1];
  car->RearLeftWheelCollider = made[2];
  car->RearRightWheelCollider = made[3];
  // Closes the loop between wheels and controller; it has to wait until the controller exists, and
  // to precede activation so that both sides are linked on waking.
  for (Vexa_WheelCollider* vw : made) vw->carController = car;

  if (active) root->SetActive(true);
  return root;
}
