/*
 * Assembles the menu scene in code: the hall with its turntable, the orbiting camera, the sound
 * manager, then one MenuManager that the later steps fill. BuildGarage returns the drop point and
 * BuildCamera the orbit component, and both are handed to the manager before the catalogue is
 * loaded into it. The screens follow the catalogue because their swatches are made from the
 * manager's colour and rim lists. The optional link hooks run last, when the canvas already holds
 * its widgets. RegisterMenuScene stores the builder under the scene's name, so nothing is built
 * until the scene manager calls it.
 */
#include "menu/menu_scene.h"

#include "content/builder/scene/race_scene.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_theme.h"
#include "menu/menu_camera.h"
#include "menu/menu_catalogue.h"
#include "menu/menu_manager.h"
#include "race/sound/sound_manager.h"

namespace {

// Position and rotation are local to `parent`, or to the scene when it is null. The default
// quaternion is the identity, with w given first.
engine::GameObject* Solid(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                          engine::MeshPtr mesh, const engine::MaterialPtr& material,
                          engine::Vector3 position,
                          engine::Quaternion rotation = engine::Quaternion(1, 0, 0, 0)) {
  engine::GameObject* go = scene.CreateGameObject(name);
  if (parent) go->transform()->SetParent(parent->transform(), false);
  go->transform()->SetLocalPosition(position);
  go->transform()->SetLocalRotation(rotation);
  go->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
  go->AddComponent<engine::MeshRenderer>(material);
  return go;
}

// Makes a new material on each call. BuildGarage keeps some of them in variables and gives one to
// many objects, so a change to `wall`, for example, reaches the pillars too.
engine::MaterialPtr Surface(engine::Color color, float specular, float smoothness,
                            engine::Color emission = engine::Color::Black()) {
  auto m = engine::MakeMaterial(color);
  m->specular = specular;
  m->smoothness = smoothness;
  m->emission = emission;
  m->vertexColors = false;
  return m;
}

// The hall: a glossy floor, three walls with light strips, the turntable.
engine::GameObject* BuildGarage(engine::Scene& scene) {
  engine::RenderSettings& rs = engine::RenderSettings::Of(scene);
  rs.skybox = nullptr;
  rs.ambientLight = {0.36f, 0.38f, 0.44f, 1.0f};
  rs.fog = true;
  // The same colour as the camera's background in BuildCamera, so distant surfaces fade into the
  // backdrop. Change both together.
  rs.fogColor = {0.02f, 0.024f, 0.03f, 1.0f};
  rs.fogStartDistance = 12.0f;
  rs.fogEndDistance = 34.0f;

  engine::GameObject* sun = scene.CreateGameObject("Garage Light");
  sun->transform()->SetRotation(engine::Quat::Euler(58.0f, 150.0f, 0.0f));
  auto* light = sun->AddComponent<engine::Light>();
  light->color = {1.0f, 0.97f, 0.92f, 1.0f};
  light->intensity = 1.15f;

  engine::GameObject* hall = scene.CreateGameObject("Garage");
  const auto floor = Surface({0.07f, 0.075f, 0.085f, 1.0f}, 0.55f, 0.85f);
  Solid(scene, "Floor", hall, engine::Primitives::Plane(60.0f, 60.0f, 4), floor, {0, 0, 0});
  const auto wall = Surface({0.11f, 0.115f, 0.13f, 1.0f}, 0.1f, 0.3f);
  const auto strip = Surface({1, 1, 1, 1}, 0.0f, 0.0f, {0.75f, 0.85f, 1.0f, 1.0f});
  const auto warm = Surface({1, 1, 1, 1}, 0.0f, 0.0f, {1.0f, 0.42f, 0.12f, 1.0f});
  const float half = 11.0f, height = 7.0f;
  struct Wall {
    const char* name;
    engine::Vector3 at;
    engine::Vector3 size;
  };
  // `at` is the centre of the box, so half the height, 3.5, stands a wall on the floor.
  const Wall walls[] = {{"Back Wall", {0, height * 0.5f, half}, {2 * half, height, 0.4f}},
                        {"Front Wall", {0, height * 0.5f, -half}, {2 * half, height, 0.4f}},
                        {"Left Wall", {-half, height * 0.5f, 0}, {0.4f, height, 2 * half}},
                        {"Right Wall", {half, height * 0.5f, 0}, {0.4f, height, 2 * half}}};
  for (const Wall& w : walls) {
    Solid(scene, w.name, hall, engine::Primitives::Box(w.size), wall, w.at);
    // Two cool strips high up and one warm strip along the floor.
    const bool alongX = w.size.x > w.size.z;
    // Points from the wall to the middle of the hall, with y left out so that the strips keep
    // their height. For the back wall it is (0, 0, -0.25): the strip's centre lies at 10.75, just
    // in front of the wall's inner face at 11 - 0.2 = 10.8. A shorter offset would bury the strip
    // in the wall.
    const engine::Vector3 inward = -glm::normalize(engine::Vector3(w.at.x, 0.0f, w.at.z)) * 0.25f;
    const engine::Vector3 stripSize = alongX ? engine::Vector3(2 * half - 1.0f, 0.07f, 0.05f)
                                             : engine::Vector3(0.05f, 0.07f, 2 * half - 1.0f);
    for (float y : {4.6f, 5.0f})
      Solid(scene, std::string(w.name) + " Strip", hall, engine::Primitives::Box(stripSize), strip,
            engine::Vector3(w.at.x, y, w.at.z) + inward);
    Solid(scene, std::string(w.name) + " Floor Light", hall, engine::Primitives::Box(stripSize),
          warm, engine::Vector3(w.at.x, 0.12f, w.at.z) + inward);
  }
  // Pillars with upright light bars between the panels of the back wall.
  for (float x : {-7.0f, -3.5f, 3.5f, 7.0f}) {
    Solid(scene, "Pillar", hall, engine::Primitives::Box({0.6f, height, 0.6f}), wall,
          {x, height * 0.5f, half - 0.5f});
    // The pillar's front face is at 10.5 - 0.3 = 10.2 and the bar spans 10.155 to 10.205, so it
    // stands slightly proud. Being 1.6 shorter than the pillar, it leaves 0.8 bare at each end.
    Solid(scene, "Pillar Light", hall, engine::Primitives::Box({0.08f, height - 1.6f, 0.05f}),
          strip, {x, height * 0.5f, half - 0.82f});
  }

  // The turntable: a dark disc on an orange glowing ring.
  const engine::Quaternion upright = engine::Quat::Euler(0.0f, 0.0f, 90.0f);
  // The ring's radius is 0.15 larger than the turntable's, which leaves a glowing edge around the
  // disc at floor level.
  Solid(scene, "Turntable Ring", hall, engine::Primitives::Cylinder(3.35f, 0.06f, 64), warm,
        {0, 0.03f, 0}, upright);
  Solid(scene, "Turntable", hall, engine::Primitives::Cylinder(3.2f, 0.16f, 64),
        Surface({0.16f, 0.165f, 0.18f, 1.0f}, 0.45f, 0.7f), {0, 0.08f, 0}, upright);
  // Slightly thicker than the turntable on the same centre, so its top lies 0.005 higher and the
  // two faces don't coincide and flicker.
  Solid(scene, "Turntable Rim", hall, engine::Primitives::Cylinder(2.9f, 0.17f, 64),
        Surface({0.09f, 0.09f, 0.1f, 1.0f}, 0.3f, 0.6f), {0, 0.08f, 0}, upright);
  engine::GameObject* drop = scene.CreateGameObject("Drop Position");
  // The top of the highest disc: 0.08 + 0.17 / 2 = 0.165. If a disc's thickness changes, this
  // height must follow, or vehicles sink in or float.
  drop->transform()->SetPosition({0.0f, 0.165f, 0.0f});
  return drop;
}

MenuCamera* BuildCamera(engine::Scene& scene) {
  engine::GameObject* centre = scene.CreateGameObject("Showroom Centre");
  centre->transform()->SetPosition({0.0f, 0.55f, 0.0f});
  engine::GameObject* go = scene.CreateGameObject("Main Camera");
  go->SetTag("MainCamera");
  auto* cam = go->AddComponent<engine::Camera>();
  cam->fieldOfView = 40.0f;
  cam->clearFlags = engine::CameraClearFlags::SolidColor;
  cam->backgroundColor = {0.02f, 0.024f, 0.03f, 1.0f};
  cam->nearClipPlane = 0.1f;
  cam->farClipPlane = 120.0f;
  auto* orbit = go->AddComponent<MenuCamera>();
  orbit->target = centre->transform();
  // The starting distance and the starting pitch below both lie inside the limits set here: 8.2
  // within 4.5 to 12, and 13 within 2 to 45.
  orbit->distance = orbit->newDistance = 8.2f;
  orbit->distanceMin = 4.5f;
  orbit->distanceMax = 12.0f;
  orbit->yMinLimit = 2.0f;
  orbit->yMaxLimit = 45.0f;
  // A front three-quarter view, a little from above.
  orbit->x = orbit->velX = 215.0f;
  orbit->y = orbit->velY = 13.0f;
  // Placed at once, so the first frame is already framed.
  const engine::Quaternion r = engine::Quat::Euler(orbit->y, orbit->x, 0.0f);
  go->transform()->SetRotation(r);
  // Steps back from the centre along the camera's own view axis, so the rotation set above already
  // looks straight at the target.
  go->transform()->SetPosition(r * engine::Vector3(0, 0, -orbit->distance) +
                               centre->transform()->position());
  return orbit;
}

}  // namespace

void BuildMenuScene(engine::Scene& scene) {
  engine::GameObject* drop = BuildGarage(scene);
  MenuCamera* camera = BuildCamera(scene);
  scene.CreateGameObject("SoundManager")->AddComponent<SoundManager>()->UseBuiltInSounds();

  engine::GameObject* managerObject = scene.CreateGameObject("MenuManager");
  auto* menu = managerObject->AddComponent<MenuManager>();
  menu->dropPosition = drop->transform();
  menu->menuCamera = camera;
  engine::GameObject* showroom = scene.CreateGameObject("Showroom");
  showroom->transform()->SetPosition(drop->transform()->position());
  FillMenuCatalogue(*menu, *showroom);

  engine::GameObject* canvasObject = scene.CreateGameObject("Menu Canvas");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  // The whole layout stays on screen from 4:3 to 21:9; the extra room goes
  // to the sides or to the top and bottom.
  canvas->referenceResolution = engine::UiTheme::Current().referenceResolution;
  canvas->screenMatchMode = engine::ScreenMatchMode::Expand;
  canvasObject->AddComponent<engine::RectTransform>();
  BuildMenuScreens(*canvasObject, *menu);
  // Each hook is tested first because calling an empty std::function throws.
  if (MenuSceneLinks::addSceneParts) MenuSceneLinks::addSceneParts(scene, *canvasObject, *menu);
  if (MenuSceneLinks::addShellParts) MenuSceneLinks::addShellParts(scene, *canvasObject, *menu);
}

void RegisterMenuScene() {
  engine::SceneManager::RegisterScene(kMenuSceneName,
                                      [](engine::Scene& scene) { BuildMenuScene(scene); });
  content::RegisterRaceScenes();
}
