// What the tournament adds to every race scene: the bracket screen, the
// contents of the race screen's two tournament result panels, and the stage
// of the won final.
#include "engine/audio/audio_listener.h"
#include "engine/locale/localized_text.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/scene/mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "menu/menu_ui_kit.h"
#include "race/core/race_manager.h"
#include "race_ui/race_ui.h"
#include "tournament/manager/tournament_data.h"
#include "tournament/screens/tournament_complete_screen.h"
#include "tournament/screens/tournament_screens.h"
#include "tournament/screens/tournament_tree.h"
#include "tournament/screens/tournament_win_cutscene.h"

using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using namespace menu_ui;

namespace {

// Size of a match box. The line coordinates in BuildBracket are worked out from its halves, 115
// and 64, so a change here means changing them too.
constexpr Vector2 kBox{230.0f, 128.0f};

// One match box: two rows (avatar, name, win badge) and the state line.
GameObject* MatchBox(GameObject* chart, const std::string& name, Vector2 at) {
  // Only the box is returned, so child names such as Racer_1_Avatar are the handle left for
  // reaching its widgets; renaming one can break a lookup.
  GameObject* box = Rect(chart, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, kBox);
  Paint(box, Palette::panelLight, false);
  for (int slot = 1; slot <= 2; ++slot) {
    const std::string n = std::to_string(slot);
    // Each row is 40 high: the first covers 8 to 48 below the top edge, the second 52 to 92. The
    // state line takes 96 to 124 of the box's 128.
    const float y = slot == 1 ? -8.0f : -52.0f;
    GameObject* avatar =
        Rect(box, "Racer_" + n + "_Avatar", {0, 1}, {0, 1}, {0, 1}, {8, y}, {40, 40});
    engine::Image* picture = Paint(avatar, engine::Color{1, 1, 1, 0}, false);  // shown once drawn
    picture->preserveAspect = true;
    // The name starts at 56 and is 230 - 110 = 120 wide, so it ends at 176, exactly where the win
    // badge begins (230 - 8 - 46).
    engine::Text* label =
        Label(Rect(box, "Racer_" + n + "_Name Box", {0, 1}, {1, 1}, {0, 1}, {56, y}, {-110, 40}),
              "Racer_" + n + "_Name", "", 22, TextAnchor::MiddleLeft, Palette::text, true);
    label->supportRichText = false;  // names are shown as typed
    GameObject* badge =
        Rect(box, "Racer_" + n + "_WinBadge", {1, 1}, {1, 1}, {1, 1}, {-8, y - 6}, {46, 28});
    // The extra 6 units centre the 28-high badge in its 40-high row.
    Paint(badge, Palette::gold, false);
    Label(badge, "Racer_" + n + "_WinBadge Label", "WIN", 16, TextAnchor::MiddleCenter,
          Palette::panel, true);
    badge->SetActive(false);
  }
  engine::Text* state =
      Label(Rect(box, "RaceState Box", {0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {-12, 28}), "RaceState",
            "", 18, TextAnchor::MiddleCenter, Palette::gold);
  state->supportRichText = false;
  return box;
}

// A thin line of the bracket drawing between two points of the chart.
void Line(GameObject* chart, Vector2 a, Vector2 b) {
  // The line is an unrotated rectangle at least 4 thick, so the points must share an x or a y; a
  // slanted pair would fill the whole area between them. From (-385, 150) to (-365, 150) it is 20
  // x 4, centred at (-375, 150). The order of the points does not matter.
  const Vector2 centre = (a + b) * 0.5f;
  const Vector2 size{std::max(4.0f, std::abs(b.x - a.x)), std::max(4.0f, std::abs(b.y - a.y))};
  Paint(Rect(chart, "Bracket Line", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre, size),
        Palette::dim, false);
}

void BuildBracket(engine::Scene& scene) {
  GameObject* canvasObject = scene.CreateGameObject("Tournament Canvas");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->referenceResolution = {1280.0f, 720.0f};
  canvas->sortingOrder = 20;
  canvasObject->AddComponent<engine::RectTransform>();
  // The tree sits on the canvas object and not on the panel, so it stays active while the panel is
  // hidden.
  auto* tree = canvasObject->AddComponent<TournamentTree>();

  GameObject* panel = Fill(canvasObject, "Tournament Bracket Panel");
  Paint(panel, {0.02f, 0.03f, 0.05f, 0.97f});
  Label(Rect(panel, "Bracket Title Box", {0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {0, 56}),
        "Bracket Title", "锦标赛", 40, TextAnchor::MiddleCenter, Palette::text, true);
  GameObject* chartObject = Fill(panel, "Bracket Chart", {0, 0, 0, 60});
  // The group covers the boxes, lines, trophy and prize. The title and the cancel button are
  // children of the panel, outside it, so fading the chart leaves them as they are.
  tree->chart = chartObject->AddComponent<engine::CanvasGroup>();

  // Box centres measured from the middle of the chart. Quarter-finals 0 and 1 are on the left and
  // lead to semi-final 0; 2 and 3 are on the right and lead to semi-final 1.
  const Vector2 qf[4] = {{-500, 150}, {-500, -150}, {500, 150}, {500, -150}};
  const Vector2 sf[2] = {{-250, 0}, {250, 0}};
  const Vector2 fin{0, -150};
  // Draws one side per pass, mirrored by the sign. A quarter-final's inner edge is at 500 - 115 =
  // 385; short stubs run to 365, the semi-final's outer edge, where an upright joins them. From
  // the semi-final's lower edge at -64 a line drops to -150 and runs in to the final's edge at
  // 115. The lines are created before the boxes, so the boxes cover what runs behind them.
  for (int i = 0; i < 2; ++i) {
    const float side = i == 0 ? -1.0f : 1.0f;
    Line(chartObject, {side * 385, 150}, {side * 365, 150});
    Line(chartObject, {side * 385, -150}, {side * 365, -150});
    Line(chartObject, {side * 365, 150}, {side * 365, -150});
    Line(chartObject, {side * 365, 0}, {side * 135, 0});
    Line(chartObject, {side * 250, -64}, {side * 250, -150});
    Line(chartObject, {side * 250, -150}, {side * 115, -150});
  }
  // Every box goes into its round's list and into the flat raceUiObjs. The flat order is fixed by
  // these steps: quarter-finals at 0 to 3, semi-finals at 4 and 5, the final at 6.
  for (int i = 0; i < 4; ++i) {
    GameObject* box = MatchBox(chartObject, "Match QF" + std::to_string(i), qf[i]);
    tree->quarterFinalRaceUiObjs.emplace_back(box);
    tree->raceUiObjs.emplace_back(box);
  }
  for (int i = 0; i < 2; ++i) {
    GameObject* box = MatchBox(chartObject, "Match SF" + std::to_string(i), sf[i]);
    tree->semiFinalRaceUiObjs.emplace_back(box);
    tree->raceUiObjs.emplace_back(box);
  }
  GameObject* final = MatchBox(chartObject, "Match Final", fin);
  tree->finalRaceUiObj = final;
  tree->raceUiObjs.emplace_back(final);

  GameObject* trophy = Rect(chartObject, "Bracket Trophy", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                            {0, 110}, {170, 170});
  tree->prizeTrophyImage = Paint(trophy, engine::Color::White(), false);
  tree->prizeTrophyImage->preserveAspect = true;
  tree->prizeCoinsText =
      Label(Rect(chartObject, "Bracket Prize Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 8},
                 {300, 40}),
            "Bracket Prize", "", 32, TextAnchor::MiddleCenter, Palette::gold, true);

  engine::Ref<TournamentTree> ref(tree);
  GameObject* cancel =
      Rect(panel, "Tournament Cancel Button", {1, 0}, {1, 0}, {1, 0}, {-24, 24}, {200, 56});
  MakeButton(
      cancel, "退出", Palette::button,
      [ref] {
        // The tournament is cancelled before the race is left. If the tree is already gone, the
        // button still exits.
        if (TournamentTree* t = ref.Get()) t->CancelTournament();
        if (RaceUI* ui = RaceUI::instance.Get()) ui->Exit();
      },
      24);
  // The bracket's fixed labels from the string tables, by widget name.
  engine::LocalizedText::BindTree(canvasObject, "tournament.");
  // Hidden until needed; the tree gets the panel so that it can show it.
  panel->SetActive(false);
  tree->panel = panel;
}

// One half of a result panel: avatar, name, win status and prize.
void Half(GameObject* panel, TournamentCompleteScreen& screen, int slot, bool final) {
  // The halves are 380 wide and centred at -230 and 230, so their inner edges are at -40 and 40.
  // The gap of 80 is the width of the "VS" box.
  const float x = slot == 1 ? -230.0f : 230.0f;
  const std::string n = std::to_string(slot);
  GameObject* half = Rect(panel, "Racer " + n, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                          {x, final ? -20.0f : 0.0f}, {380, 330});
  Paint(half, Palette::panelLight, false);
  GameObject* avatar =
      Rect(half, "Racer " + n + " Avatar", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {140, 140});
  engine::Image* image = Paint(avatar, engine::Color::White(), false);
  image->preserveAspect = true;
  engine::Text* name =
      Label(Rect(half, "Racer " + n + " Name Box", {0, 1}, {1, 1}, {0.5f, 1}, {0, -170}, {-20, 44}),
            "Racer " + n + " Name", "", 32, TextAnchor::MiddleCenter, Palette::text, true);
  name->supportRichText = false;
  engine::Text* status = Label(
      Rect(half, "Racer " + n + " Status Box", {0, 1}, {1, 1}, {0.5f, 1}, {0, -220}, {-20, 48}),
      "Racer " + n + " Status", "", 36, TextAnchor::MiddleCenter, Palette::gold, true);
  // Made for both panels, but it stays empty after an ordinary race: the screen's Fill returns
  // before the prizes when isRaceCompleteScreen is set.
  engine::Text* prize = Label(
      Rect(half, "Racer " + n + " Prize Box", {0, 1}, {1, 1}, {0.5f, 1}, {0, -272}, {-20, 40}),
      "Racer " + n + " Prize", "", 28, TextAnchor::MiddleCenter, Palette::text);
  if (slot == 1) {
    screen.racer1_avatar = image;
    screen.racer1_racerName = name;
    screen.racer1_winStatus = status;
    screen.racer1_prizeText = prize;
  } else {
    screen.racer2_avatar = image;
    screen.racer2_racerName = name;
    screen.racer2_winStatus = status;
    screen.racer2_prizeText = prize;
  }
}

// Adds the contents to a panel the race UI already owns; a missing panel is skipped. The screen
// component goes on the panel itself, so showing the panel is what triggers its OnEnable. The
// widgets must be wired before that, because the first showing fills them.
void FillResultPanel(GameObject* panel, bool final) {
  if (!panel) return;
  Paint(panel, {0.02f, 0.03f, 0.05f, 0.9f});
  auto* screen = panel->AddComponent<TournamentCompleteScreen>();
  screen->isRaceCompleteScreen = !final;
  Label(Rect(panel, "Result Title Box", {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {0, 56}),
        "Result Title", final ? "锦标赛冠军" : "比赛结果", 40, TextAnchor::MiddleCenter,
        Palette::text, true);
  Half(panel, *screen, 1, final);
  Half(panel, *screen, 2, final);
  // Moves down by the same 20 units as the halves on the final panel, so it stays level with them.
  Label(Rect(panel, "Versus Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
             {0, final ? -20.0f : 0.0f}, {80, 60}),
        "Versus", "VS", 40, TextAnchor::MiddleCenter, Palette::accent, true);
  // The panel for ordinary races ends here. Its winTrophy and winRemarks stay unset, and Fill does
  // not reach them in that mode.
  if (!final) return;
  GameObject* trophy =
      Rect(panel, "Win Trophy", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -70}, {120, 120});
  screen->winTrophy = Paint(trophy, engine::Color::White(), false);
  screen->winTrophy->preserveAspect = true;
  screen->winRemarks =
      Label(Rect(panel, "Win Remarks Box", {0, 0}, {1, 0}, {0.5f, 0}, {0, 110}, {0, 48}),
            "Win Remarks", "", 34, TextAnchor::MiddleCenter, Palette::gold, true);
  GameObject* exit =
      Rect(panel, "Tournament Exit Button", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {260, 64});
  MakeButton(
      exit, "返回菜单", Palette::accent,
      [] {
        if (RaceUI* ui = RaceUI::instance.Get()) ui->Exit();
      },
      26);
}

// The position is local to the parent, so the parts move with it. Parts given the same material
// share one object: changing its colour changes them all.
GameObject* Part(GameObject* parent, const std::string& name, engine::MeshPtr mesh,
                 engine::Vector3 at, engine::MaterialPtr material) {
  GameObject* go = GameObject::Create(name, *parent->scene());
  go->transform()->SetParent(parent->transform(), false);
  go->transform()->SetLocalPosition(at);
  go->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
  go->AddComponent<engine::MeshRenderer>(std::move(material));
  return go;
}

// A cup on a plinth, about a metre high, in the trophy's colours.
GameObject* Trophy(GameObject* stage, const TrophyData& data, int index) {
  GameObject* root = GameObject::Create("Trophy " + std::to_string(index), *stage->scene());
  root->transform()->SetParent(stage->transform(), false);
  root->transform()->SetLocalPosition({2.4f, 0.0f, 1.2f});
  auto metal = std::make_shared<engine::Material>();
  metal->color = data.metal;
  metal->specular = 0.9f;
  metal->smoothness = 0.85f;
  auto base = std::make_shared<engine::Material>();
  base->color = data.base;
  namespace P = engine::Primitives;
  Part(root, "Plinth", P::Box({0.7f, 0.3f, 0.7f}), {0, 0.15f, 0}, base);
  // Cylinders lie along X; stood up with a quarter turn about Z.
  const engine::Quaternion up = engine::Quat::Euler(0, 0, 90);
  Part(root, "Stem", P::Cylinder(0.07f, 0.4f), {0, 0.5f, 0}, metal)
      ->transform()
      ->SetLocalRotation(up);
  Part(root, "Foot", P::Cylinder(0.2f, 0.06f), {0, 0.33f, 0}, metal)
      ->transform()
      ->SetLocalRotation(up);
  Part(root, "Bowl", P::Sphere(0.3f), {0, 0.85f, 0}, metal);
  Part(root, "Rim", P::Cylinder(0.3f, 0.08f), {0, 1.08f, 0}, metal)
      ->transform()
      ->SetLocalRotation(up);
  Part(root, "Handle L", P::Sphere(0.09f), {-0.34f, 0.9f, 0}, metal);
  Part(root, "Handle R", P::Sphere(0.09f), {0.34f, 0.9f, 0}, metal);
  // All trophies stand on the same spot, so each starts hidden and only the one wanted should be
  // switched on.
  root->SetActive(false);
  return root;
}

// Camera, listener and trophies are children of the stage, so switching that one object turns the
// whole scene on or off.
void BuildCutscene(engine::Scene& scene, RaceManager& race) {
  GameObject* stage = scene.CreateGameObject("Tournament Win Cutscene");
  auto* cutscene = stage->AddComponent<TournamentWinCutscene>();
  GameObject* cameraObject = GameObject::Create("Cutscene Camera", scene);
  cameraObject->transform()->SetParent(stage->transform(), false);
  const engine::Vector3 eye{4.6f, 1.7f, 6.4f}, target{1.1f, 0.7f, 0.4f};
  cameraObject->transform()->SetLocalPosition(eye);
  // Looks from eye to target: the direction is (-3.5, -1, -6), slightly downwards. Both points are
  // local to the stage, so the view follows it.
  cameraObject->transform()->SetLocalRotation(engine::Quat::LookRotation(target - eye));
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  // The high depth places this camera's picture over those of cameras with a lower one.
  camera->depth = 100.0f;
  camera->fieldOfView = 45.0f;
  cameraObject->AddComponent<engine::AudioListener>();
  // Trophies are added in data order, the order UseData also gives the manager's tournaments, so
  // the same index means the same tournament in both. If the data does not load, the stage is
  // still built, without trophies.
  if (content::Loaded<TournamentData> data = LoadTournamentData())
    for (size_t i = 0; i < data.value().tournaments.size(); ++i)
      cutscene->trophies.emplace_back(
          Trophy(stage, data.value().tournaments[i].trophy, static_cast<int>(i)));
  // Switched off before the race gets it, so its camera and listener stay out of the race until
  // the stage is shown.
  stage->SetActive(false);
  race.tournamentWinCutscene = stage;
}

}  // namespace

// Needs the race UI's panels to exist already, as they are filled here and not created. The false
// and true tell the panel for each race from the one for the won final.
void AddTournamentToRaceScene(engine::Scene& scene, RaceUI& ui, RaceManager& race) {
  BuildBracket(scene);
  FillResultPanel(ui.tournamentRaceCompletePanel.Get(), false);
  FillResultPanel(ui.tournamentCompletePanel.Get(), true);
  BuildCutscene(scene, race);
}
