/*
 * Builds the race screen and the scene objects that go with it, all in code, and hands them back
 * in one RaceUIBuild. The screen's root is kept inactive while its panels, fade picture and
 * localized labels are put together, and is switched on once RaceUI's references are filled. The
 * name tag, the waypoint arrow and the two map pointers are made afterwards and stay inactive, as
 * templates for others to use. Race managers already in the scene then receive the pointer
 * templates, so they have to exist before the build.
 */
#include "race_ui/race_ui_builder.h"

#include "engine/locale/localized_text.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/game_object.h"
#include "engine/scene/mesh.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "race/core/race_manager.h"
#include "race_ui/hud_theme.h"
#include "race_ui/hud_widgets.h"
#include "race_ui/race_ui.h"
#include "race_ui/race_ui_sections.h"
#include "race_ui/racer_name.h"
#include "race_ui/racer_pointer.h"
#include "vehicles/input/touch_panel_builder.h"

using engine::GameObject;

namespace {

// The name tag: rank over name over distance, turned to the camera.
GameObject* RacerNameTemplate(engine::Scene& scene, const HudTheme& th) {
  GameObject* root = scene.CreateGameObject("Racer Name");
  root->SetActive(false);
  auto* tag = root->AddComponent<RacerName>();
  auto line = [&](const char* name, float y, float size, const engine::Color& c, bool bold) {
    GameObject* go = scene.CreateGameObject(name, root->transform());
    go->transform()->SetLocalPosition({0.0f, y, 0.0f});
    auto* mesh = go->AddComponent<engine::TextMesh>();
    mesh->fontSize = 60;
    // With the font size at 60 this makes the product of both ten times the wanted size: 0.5 gives
    // about 0.083, and 60 times that is 5. A change of fontSize needs a new divisor.
    mesh->characterSize = size / 6.0f;
    mesh->color = c;
    mesh->bold = bold;
    mesh->faceCamera = true;
    return mesh;
  };
  tag->racerPosition = line("Position", 0.62f, 0.5f, th.accent, true);
  tag->racerName = line("Name", 0.12f, 0.42f, th.text, true);
  tag->racerDistance = line("Distance", -0.3f, 0.3f, th.textSoft, false);
  return root;
}

// A flat arrow (tip along +z) a little thick, drawn unlit in the race's
// yellow, both faces.
engine::MeshPtr ArrowMesh() {
  auto mesh = std::make_shared<engine::Mesh>();
  // The outlines lie in the x/z plane: a triangle for the head and a rectangle for the shaft,
  // which reaches 0.01 into the head so that no gap shows. Each must be convex, because its faces
  // are cut as a fan from the first corner.
  const std::vector<std::vector<engine::Vector2>> pieces = {
      {{0.0f, 0.9f}, {0.55f, 0.15f}, {-0.55f, 0.15f}},
      {{-0.2f, 0.16f}, {0.2f, 0.16f}, {0.2f, -0.7f}, {-0.2f, -0.7f}}};
  // Half the thickness, since the corners go to both +h and -h: the arrow is 0.12 thick before
  // scaling.
  const float h = 0.06f;
  auto add = [&](engine::Vector3 v) {
    mesh->vertices.push_back(v);
    return static_cast<uint32_t>(mesh->vertices.size() - 1);
  };
  // Adds the triangle in both winding orders, so it is seen from either side and the order of the
  // corners does not matter.
  auto both = [&](uint32_t a, uint32_t b, uint32_t c) {
    mesh->indices.insert(mesh->indices.end(), {a, b, c, a, c, b});
  };
  for (const auto& poly : pieces) {
    std::vector<uint32_t> top, bottom;
    for (const engine::Vector2& p : poly) {
      top.push_back(add({p.x, h, p.y}));
      bottom.push_back(add({p.x, -h, p.y}));
    }
    // A fan over n corners gives n - 2 triangles: the rectangle becomes 0,1,2 and 0,2,3, and the
    // head is a single one.
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
      both(top[0], top[i], top[i + 1]);
      both(bottom[0], bottom[i], bottom[i + 1]);
    }
    for (size_t i = 0; i < poly.size(); ++i) {
      // The remainder joins the last corner to the first, which closes the rim. Each edge becomes
      // a quad of two triangles between top and bottom.
      const size_t j = (i + 1) % poly.size();
      both(top[i], top[j], bottom[j]);
      both(top[i], bottom[j], bottom[i]);
    }
  }
  mesh->RecalculateBounds();
  return mesh;
}

GameObject* Arrow(engine::Scene& scene, const HudTheme& th) {
  GameObject* arrow = scene.CreateGameObject("WaypointArrow");
  arrow->AddComponent<engine::MeshFilter>()->mesh = ArrowMesh();
  auto material = engine::MakeMaterial(th.accent);
  material->unlit = true;
  arrow->AddComponent<engine::MeshRenderer>(material);
  arrow->transform()->SetLocalScale({0.9f, 0.9f, 0.9f});
  arrow->SetActive(false);
  return arrow;
}

// A map marker: no picture of its own (the map draws its dot), so nothing
// floats in the sky of the chase camera.
GameObject* PointerTemplate(engine::Scene& scene, const char* name) {
  GameObject* go = scene.CreateGameObject(name);
  // Switched off before the pointer component is added, so the template itself never acts as a
  // marker.
  go->SetActive(false);
  go->AddComponent<RacerPointer>();
  return go;
}

}  // namespace

RaceUIBuild BuildRaceUI(engine::Scene& scene, const RaceUIOptions& options) {
  const HudTheme& th = options.theme ? *options.theme : HudTheme::Default();
  RaceUIBuild out;

  GameObject* controls = nullptr;
  // Without touch controls the reference given to RaceUI stays null, and its calls to show or hide
  // the canvas do nothing.
  if (options.touchControls) {
    controls = scene.CreateGameObject("Driving Controls");
    auto* canvas = controls->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 5;
    controls->AddComponent<engine::RectTransform>();
    BuildTouchPanel(*controls);
    controls->SetActive(false);  // shown when the race starts
  }

  GameObject* root = scene.CreateGameObject("Race UI");
  // RaceUI::Awake clears the rows and texts, so they must be in place before it runs. The root
  // therefore stays off until everything below is attached.
  root->SetActive(false);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->referenceResolution = th.referenceResolution;
  canvas->matchWidthOrHeight = th.matchWidthOrHeight;
  // Higher than the 5 of the driving controls, so the race panels are drawn over them.
  canvas->sortingOrder = 10;
  root->AddComponent<engine::RectTransform>();
  auto* ui = root->AddComponent<RaceUI>();
  ui->mskControlsCanvas = controls;
  hud::BuildRacePanel(*root, *ui, th, options);
  hud::BuildEndPanels(*root, *ui, th);
  // Added after the panels so that it covers them, and fully transparent at first so that it hides
  // nothing until a fade runs.
  engine::Image* fade =
      hud::Picture(*root, "Screen Fade", hud::Place{}, engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
  fade->GetComponent<engine::RectTransform>()->StretchToParent();
  ui->screenFade = fade;
  // The screen's fixed labels from the string tables, by widget name.
  engine::LocalizedText::BindTree(root, "race.");
  root->SetActive(true);

  out.ui = ui;
  out.racerNameTemplate = RacerNameTemplate(scene, th);
  out.arrow = Arrow(scene, th);
  out.playerPointerTemplate = PointerTemplate(scene, "Player Pointer");
  out.opponentPointerTemplate = PointerTemplate(scene, "Opponent Pointer");
  for (engine::Component* c : scene.liveComponents())
    if (auto* race = dynamic_cast<RaceManager*>(c)) {
      // Pointers that a manager already has are kept; the templates fill just the empty ones.
      if (!race->playerPointer) race->playerPointer = out.playerPointerTemplate;
      if (!race->opponentPointer) race->opponentPointer = out.opponentPointerTemplate;
    }
  return out;
}
