#include "content/builder/scene/vehicle_template.h"

#include "content/builder/scene/kit_vehicle_template.h"
#include "content/builder/scene/scene_parts.h"
#include "content/builder/scene/vehicle_lamps.h"
#include "content/builder/vehicle/formula_car_mesh.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/layers.h"
#include "race/core/progress_tracker.h"
#include "race/core/statistics.h"
#include "vehicles/ai/vexa_ai_car_controller.h"
#include "vehicles/car/car_builder.h"
#include "vehicles/car/vexa_car_controller.h"

namespace content {
namespace {

// Length (m) of the opponents' two obstacle rays 7 degrees off straight ahead.
constexpr int kOpponentTightRayLength = 6;

using engine::GameObject;

// Everything not painted is drawn with its vertex colours.
const engine::MaterialPtr& DetailMaterial() {
  // One material for the details and tyres of all cars; paint and rims have their own, so
  // recolouring a car leaves this one alone.
  static const engine::MaterialPtr material = VertexColourMaterial("Formula car details", 0.35f);
  return material;
}

GameObject* Drawn(engine::Scene& scene, const std::string& name, GameObject* parent,
                  const engine::MeshPtr& mesh, const engine::MaterialPtr& material) {
  GameObject* go = Child(scene, name, parent);
  go->AddComponent<engine::MeshFilter>()->mesh = mesh;
  go->AddComponent<engine::MeshRenderer>(material);
  return go;
}

void Box(engine::Scene& scene, const std::string& name, GameObject* root, const LocalBox& box) {
  // Each box sits on its own child at the root's origin, with the offset held in the collider's
  // centre.
  auto* c = Child(scene, name, root)->AddComponent<engine::BoxCollider>();
  c->center = box.center;
  c->size = box.size;
}

}  // namespace

VehicleMaterials VehicleMaterials::Stock(const FormulaCarLook& look, const std::string& name) {
  // Every call makes two new materials, so repainting one vehicle or role cannot change another.
  VehicleMaterials m{engine::MakeMaterial(look.body), engine::MakeMaterial(look.rims)};
  m.body->name = name + " Body";
  m.body->specular = 0.5f;
  m.body->smoothness = 0.7f;
  m.rims->name = name + " Rims";
  m.rims->specular = 0.6f;
  return m;
}

std::optional<LoadError> CheckVehicleBlueprint(const CatalogueVehicle& vehicle) {
  if (vehicle.data.isKitVehicle()) return CheckKitBlueprint(vehicle);
  VexaCarBlueprint bp;
  if (LoadStatus s = ReadCarBlueprint(vehicle.data.vehicle, vehicle.data.file, "vehicle", bp); !s)
    return *s.error;
  return std::nullopt;
}

Loaded<GameObject*> BuildVehicleTemplate(engine::Scene& scene, const CatalogueVehicle& vehicle,
                                         VehicleRole role, const VehicleMaterials& materials) {
  const VehicleData& data = vehicle.data;
  if (data.isKitVehicle())
    return BuildKitVehicleTemplate(scene, vehicle, role == VehicleRole::Player, materials);
  VexaCarBlueprint bp;
  if (LoadStatus s = ReadCarBlueprint(data.vehicle, data.file, "vehicle", bp); !s) return *s.error;
  bp.name = data.name;
  bp.tag = role == VehicleRole::Player ? "Player" : "Untagged";

  FormulaCarShape shape;
  shape.frontZ = bp.wheels.frontZ;
  shape.rearZ = bp.wheels.rearZ;
  shape.halfTrack = bp.wheels.halfTrack;
  shape.wheelRadius = bp.wheels.radius;
  // The wheel's centre at rest: the spring holds it at its target position.
  shape.wheelCentreY =
      bp.wheels.mountY - bp.wheels.suspensionDistance * (1.0f - bp.wheels.targetPosition);
  shape.look = data.look;
  const FormulaCarMeshes meshes = BuildFormulaCarMeshes(shape);
  // The main collider is the tub with its sidepods, between the axles.
  bp.body.size = meshes.chassis.size;
  bp.body.colliderCenter = meshes.chassis.center;

  GameObject* root = BuildVexaCar(scene, bp);
  auto* car = root->GetComponent<Vexa_CarControllerV3>();
  car->canControl = false;  // held on the grid until the race starts

  Box(scene, "TailCollider", root, meshes.tail);
  Box(scene, "NoseCollider", root, meshes.nose);
  Box(scene, "FrontWingCollider", root, meshes.frontWing);
  Box(scene, "RearWingCollider", root, meshes.rearWing);
  Box(scene, "FrontAxleCollider", root, meshes.frontAxle);
  Box(scene, "RearAxleCollider", root, meshes.rearAxle);

  GameObject* model = Child(scene, "Model", root);
  Drawn(scene, "Paint", model, meshes.paint, materials.body);
  Drawn(scene, "Details", model, meshes.body, DetailMaterial());
  car->chassis = model;
  AddVehicleLamps(scene, model, meshes);

  GameObject* wheelModels = Child(scene, "WheelModels", root);
  struct Place {
    const char* name;
    float x, z;
    bool front;
    engine::Ref<engine::Transform>* slot;
  };
  const Place places[] = {
      {"FrontLeft", -shape.halfTrack, shape.frontZ, true, &car->FrontLeftWheelTransform},
      {"FrontRight", shape.halfTrack, shape.frontZ, true, &car->FrontRightWheelTransform},
      {"RearLeft", -shape.halfTrack, shape.rearZ, false, &car->RearLeftWheelTransform},
      {"RearRight", shape.halfTrack, shape.rearZ, false, &car->RearRightWheelTransform}};
  for (const Place& p : places) {
    GameObject* wheel = Drawn(scene, std::string("WheelModel ") + p.name, wheelModels,
                              p.front ? meshes.frontWheel : meshes.rearWheel, DetailMaterial());
    wheel->transform()->SetLocalPosition({p.x, shape.wheelCentreY, p.z});
    Drawn(scene, "Rim", wheel, p.front ? meshes.frontRim : meshes.rearRim, materials.rims);
    *p.slot = wheel->transform();
  }

  auto* stats = root->AddComponent<Statistics>();
  stats->racerDetails.vehicleName = data.name;
  root->AddComponent<ProgressTracker>();
  if (role == VehicleRole::Opponent) {
    auto* driver = root->AddComponent<Vexa_AICarController>();
    // The track's drivable surfaces and land are all on "Ground"; rays
    // looking for cars and barriers need not test them.
    driver->obstacleLayers =
        engine::Layers::AllLayers & ~engine::Layers::Mask(engine::Layers::Ground);
    // Short tight rays: over the component's 20 m they turned a follower
    // away from every car straight ahead, and the steering braked it, so it
    // dropped back into line for laps (docs/ai.md, "Race quality").
    driver->tightRayLength = kOpponentTightRayLength;
  }
  return root;
}

}  // namespace content
