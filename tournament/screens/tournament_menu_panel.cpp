// The menu's tournament panel: the cards, the message line, start and back.
#include "engine/locale/localized_text.h"
#include "engine/ui/rect_transform.h"
#include "menu/menu_manager.h"
#include "menu/menu_ui_kit.h"
#include "tournament/manager/tournament_manager.h"
#include "tournament/screens/tournament_screens.h"
#include "tournament/screens/tournament_selection.h"

using engine::GameObject;
using engine::TextAnchor;
using namespace menu_ui;

namespace {

constexpr float kCardWidth = 330.0f, kCardHeight = 400.0f, kCardGap = 34.0f;

// Builds one card and appends its widgets to the selection. Cards must be added in tournament
// order: the button passes i as the tournament's index.
void Card(GameObject* row, TournamentSelection& selection, int i, int count) {
  // Centres the cards round the middle of the row. With three cards the step is 330 + 34 = 364,
  // giving x = -364, 0 and 364.
  const float x =
      (static_cast<float>(i) - (static_cast<float>(count) - 1.0f) * 0.5f) * (kCardWidth + kCardGap);
  GameObject* card = Rect(row, "Tournament Card " + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f},
                          {0.5f, 0.5f}, {x, 0.0f}, {kCardWidth, kCardHeight});
  engine::Ref<TournamentSelection> ref(&selection);
  TournamentSelectionCard c;
  c.tournamentSelectBtn = MakeButton(card, "", Palette::panelLight, [ref, i] {
    if (TournamentSelection* s = ref.Get()) s->SelectTournamentAtIndex(i);
  });
  // A bright frame round the selected card.
  GameObject* mark = Fill(card, "Selected " + std::to_string(i), {-6, -6, -6, -6});
  Paint(mark, Palette::accent, false);
  // As first sibling the frame lies behind the card face, which covers all of it but the 6 units
  // that stick out on each side.
  mark->transform()->SetSiblingIndex(0);
  GameObject* inner = Fill(card, "Card Face " + std::to_string(i), {0, 0, 0, 0});
  Paint(inner, Palette::panelLight, false);
  mark->SetActive(false);
  c.selectedMark = mark;
  c.title = Label(Rect(card, "Card Title Box", {0, 1}, {1, 1}, {0.5f, 1}, {0, -14}, {0, 48}),
                  "Card Title " + std::to_string(i), "", 34, TextAnchor::MiddleCenter,
                  Palette::gold, true);
  GameObject* trophy = Rect(card, "Trophy " + std::to_string(i), {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                            {0, -70}, {170, 170});
  c.prizeTrophy = Paint(trophy, engine::Color::White(), false);
  c.prizeTrophy->preserveAspect = true;
  // Builds a caption on the left and an empty value on the right, and returns the value's label
  // for the selection to fill.
  auto row2 = [&](const char* caption, const std::string& name, float y, engine::Color colour) {
    GameObject* line = Rect(card, name + " Row", {0, 0}, {1, 0}, {0.5f, 0}, {0, y}, {-40, 44});
    Label(line, name + " Caption", caption, 22, TextAnchor::MiddleLeft, Palette::dim);
    return Label(line, name, "", 28, TextAnchor::MiddleRight, colour, true);
  };
  c.entryFeeText = row2("报名费", "Entry Fee " + std::to_string(i), 84, Palette::text);
  c.rewardText = row2("奖金", "Prize " + std::to_string(i), 30, Palette::gold);
  selection.tournaments.push_back(c);
}

}  // namespace

// The manager comes first because the number of cards is read from its tournaments. When none
// loaded, the panel is still built, with its buttons but no cards.
void AddTournamentToMenu(engine::Scene& scene, GameObject& canvas, MenuManager& menu) {
  TournamentManager* manager = TournamentManager::Create(scene);
  GameObject* panel = Fill(&canvas, "Tournament Panel");
  Paint(panel, {0.02f, 0.03f, 0.05f, 0.94f});
  auto* selection = panel->AddComponent<TournamentSelection>();
  Label(Rect(panel, "Tournament Title Box", {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {0, 64}),
        "Tournament Title", "锦标赛", 46, TextAnchor::MiddleCenter, Palette::text, true);
  Label(Rect(panel, "Tournament Hint Box", {0, 1}, {1, 1}, {0.5f, 1}, {0, -86}, {0, 36}),
        "Tournament Hint", "八人淘汰赛: 四分之一决赛, 半决赛, 决赛", 22, TextAnchor::MiddleCenter,
        Palette::dim);
  GameObject* row = Rect(panel, "Tournament Cards", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                         {0, 10}, {1200, kCardHeight});
  const int count = static_cast<int>(manager->tournaments.size());
  for (int i = 0; i < count; ++i) Card(row, *selection, i, count);
  // The colour is red with zero alpha, so the message line is invisible until its alpha is raised.
  selection->infoText =
      Label(Rect(panel, "Tournament Info Box", {0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {0, 44}),
            "Tournament Info", "", 30, TextAnchor::MiddleCenter, {1, 0, 0, 0}, true);

  // The callbacks below keep Refs and test them on every call, because a callback can outlive the
  // panel or the menu it was made for.
  engine::Ref<TournamentSelection> sel(selection);
  engine::Ref<MenuManager> menuRef(&menu);
  engine::Ref<GameObject> panelRef(panel);
  GameObject* start =
      Rect(panel, "Tournament Start Button", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {150, 36}, {260, 70});
  MakeButton(
      start, "开始", Palette::accent,
      [sel, menuRef, panelRef] {
        // The fee is charged and the tournament started before anything else happens. Any result
        // but Started leaves the panel open. The mode is selected ahead of Play because Play
        // itself takes no argument.
        TournamentSelection* s = sel.Get();
        if (!s || s->StartSelectedTournament() != TournamentEntryResult::Started) return;
        MenuManager* m = menuRef.Get();
        if (!m) return;
        if (GameObject* p = panelRef.Get()) p->SetActive(false);
        m->SelectMode(2);
        m->Play();
      },
      30);
  GameObject* back =
      Rect(panel, "Tournament Back Button", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {-150, 36}, {260, 70});
  MakeButton(
      back, "返回", Palette::button,
      [menuRef, panelRef] {
        // Going back only swaps the two panels; the selected tournament is not touched.
        if (GameObject* p = panelRef.Get()) p->SetActive(false);
        if (MenuManager* m = menuRef.Get())
          if (GameObject* main = m->mainPanel.Get()) main->SetActive(true);
      },
      30);
  // The panel's fixed labels from the string tables, by widget name.
  engine::LocalizedText::BindTree(panel, "tournament.");
  // Built hidden: the panel appears only through openTournaments below.
  panel->SetActive(false);

  // This link is static, so each newly built menu replaces the previous one's function. If the
  // panel is gone it returns before hiding the main panel, so the player is not left with neither.
  MenuManager::openTournaments = [menuRef, panelRef] {
    GameObject* p = panelRef.Get();
    if (!p) return;
    if (MenuManager* m = menuRef.Get())
      if (GameObject* main = m->mainPanel.Get()) main->SetActive(false);
    p->SetActive(true);
  };
}
