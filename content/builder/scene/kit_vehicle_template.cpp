/*
 * Turns a catalogue entry for a race-kit car or motorbike into a template object. The entry's data
 * is read over a default blueprint, the kit builder makes the vehicle from it, and meshes shaped
 * from the same wheel layout are hung on the parts its controller points to. Race components and a
 * driver for the player or the computer finish the root. The check and the build share one reading
 * step, so they judge a file alike.
 */
#include "content/builder/scene/kit_vehicle_template.h"

#include "content/builder/scene/scene_parts.h"
#include "content/builder/scene/vehicle_template.h"
#include "content/builder/vehicle/kit_vehicle_meshes.h"
#include "engine/render/mesh_renderer.h"
#include "race/core/progress_tracker.h"
#include "race/core/statistics.h"
#include "vehicles/ai/computer_driver.h"
#include "vehicles/input/player_control.h"
#include "vehicles/kit/car_controller.h"
#include "vehicles/kit/kit_builder.h"
#include "vehicles/kit/motorbike_controller.h"

namespace content {
namespace {

using engine::GameObject;

// One material serves the details of all kit vehicles, so a change to it shows on each of them;
// paint and rims come from the vehicle's own set instead.
const engine::MaterialPtr& DetailMaterial() {
  static const engine::MaterialPtr material = VertexColourMaterial("Kit vehicle details", 0.35f);
  return material;
}

GameObject* Drawn(engine::Scene& scene, const std::string& name, GameObject* parent,
                  const engine::MeshPtr& mesh, const engine::MaterialPtr& material) {
  GameObject* go = Child(scene, name, parent);
  go->AddComponent<engine::MeshFilter>()->mesh = mesh;
  go->AddComponent<engine::MeshRenderer>(material);
  return go;
}

Loaded<KitBlueprint> ReadBlueprint(const VehicleData& data) {
  // The controller name picks the defaults that the file's values are read over. Any name but
  // "Motorbike_Controller" starts from the car.
  KitBlueprint bp =
      data.controller == "Motorbike_Controller" ? KitMotorbikeBlueprint() : KitCarBlueprint();
  if (LoadStatus s = ReadKitBlueprint(data.vehicle, data.file, "vehicle", bp); !s) return *s.error;
  return bp;
}

// The wheel model under its placeholder: tyre and rim.
void WheelModel(engine::Scene& scene, engine::Transform* slot, const engine::MeshPtr& tyre,
                const engine::MeshPtr& rim, const VehicleMaterials& materials) {
  if (!slot) return;
  Drawn(scene, "Tyre", slot->gameObject(), tyre, DetailMaterial());
  Drawn(scene, "Rim", slot->gameObject(), rim, materials.rims);
}

}  // namespace

std::optional<LoadError> CheckKitBlueprint(const CatalogueVehicle& vehicle) {
  Loaded<KitBlueprint> bp = ReadBlueprint(vehicle.data);
  if (!bp) return bp.error();
  return std::nullopt;
}

Loaded<GameObject*> BuildKitVehicleTemplate(engine::Scene& scene, const CatalogueVehicle& vehicle,
                                            bool player, const VehicleMaterials& materials) {
  const VehicleData& data = vehicle.data;
  Loaded<KitBlueprint> read = ReadBlueprint(data);
  // Returning here, before anything is created, leaves no half-built vehicle in the scene.
  if (!read) return read.error();
  KitBlueprint bp = read.value();
  bp.name = data.name;
  bp.tag = player ? "Player" : "Untagged";
  GameObject* root = BuildKitVehicle(scene, bp);  // the templates scene never wakes it
  const KitWheelLayout& w = bp.wheels;
  // The wheel's centre at rest sits at its target position.
  const float centreY = w.mountY - w.suspensionDistance * (1.0f - w.targetPosition);
  // The controller found on the built root decides which body is made, and its references say
  // where the parts go.
  if (auto* car = root->GetComponent<Car_Controller>()) {
    car->controllable = false;
    KitCarShape shape;
    shape.frontZ = w.frontZ;
    shape.rearZ = w.rearZ;
    shape.halfTrack = w.halfTrack;
    shape.wheelRadius = w.radius;
    shape.wheelCentreY = centreY;
    shape.look = data.look;
    const KitCarMeshes m = BuildKitCarMeshes(shape);
    GameObject* model = Child(scene, "Model", root);
    Drawn(scene, "Paint", model, m.paint, materials.body);
    Drawn(scene, "Details", model, m.details, DetailMaterial());
    // The lamps hang under the controller's own brake light group and not under "Model", so they
    // follow that group's state.
    Drawn(scene, "Lamps", car->brakelightGroup.Get(), m.brakeLights, DetailMaterial());
    // All four wheels share one tyre mesh and one rim mesh; a wheel without a placeholder is left
    // undrawn.
    for (const auto* slot : {&car->FL_Wheel, &car->FR_Wheel, &car->RL_Wheel, &car->RR_Wheel})
      WheelModel(scene, slot->Get(), m.wheel, m.rim, materials);
  } else if (auto* bike = root->GetComponent<Motorbike_Controller>()) {
    bike->controllable = false;
    MotorbikeShape shape;
    shape.frontZ = w.frontZ;
    shape.rearZ = w.rearZ;
    shape.wheelRadius = w.radius;
    shape.wheelCentreY = centreY;
    shape.look = data.look;
    const MotorbikeMeshes m = BuildMotorbikeMeshes(shape);
    // Paint, details and rider are children of the chassis so that they lean with it, while the
    // wheels hang from their own transforms.
    GameObject* chassis = bike->chassis.Get();
    Drawn(scene, "Paint", chassis, m.paint, materials.body);
    Drawn(scene, "Details", chassis, m.details, DetailMaterial());
    Drawn(scene, "Rider", chassis, m.rider, DetailMaterial());
    if (engine::Transform* bars = bike->handlebars.Get()) {
      // Placed from the front wheel: with centreY 0.3 and frontZ 0.7 the bars sit at height 0.92
      // and z 0.48.
      bars->SetLocalPosition({0.0f, centreY + 0.62f, w.frontZ - 0.22f});
      Drawn(scene, "Bars", bars->gameObject(), m.handlebars, DetailMaterial());
    }
    Drawn(scene, "Lamp", bike->brakelightGroup.Get(), m.brakeLight, DetailMaterial());
    WheelModel(scene, bike->frontWheelTransform.Get(), m.wheel, m.rim, materials);
    WheelModel(scene, bike->rearWheelTransform.Get(), m.wheel, m.rim, materials);
  }
  // The player drives through the race kit's input manager (keyboard,
  // game controller, touch buttons).
  if (player) root->AddComponent<PlayerControl>();
  auto* stats = root->AddComponent<Statistics>();
  stats->racerDetails.vehicleName = data.name;
  root->AddComponent<ProgressTracker>();
  if (!player) AddRaceKitDriver(*root);
  return root;
}

}  // namespace content
