// The race screen's dialogs: the starting grid, pause, results (race and
// drift), fail, the replay bar and the tournament panels' places.
#include <string>
#include <tuple>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "race_ui/delayed_counter.h"
#include "race_ui/hud_sprites.h"
#include "race_ui/hud_theme.h"
#include "race_ui/hud_widgets.h"
#include "race_ui/race_ui.h"
#include "race_ui/race_ui_sections.h"

using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using hud::Place;

namespace hud {
namespace {

// Anchors are fractions of the parent with y = 1 at the top, so things hung from the top take
// negative y offsets and things on the bottom positive ones.
constexpr Vector2 kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f}, kMiddle{0.5f, 0.5f}, kTopLeft{0.0f, 1.0f};

// A dimmed screen with a box in the middle; returns the box.
GameObject* Dialog(GameObject& canvas, const char* panelName, Vector2 size, const HudTheme& th,
                   engine::Ref<GameObject>& field) {
  GameObject* panel = Fill(canvas, panelName);
  auto* dim = panel->AddComponent<engine::Image>();
  dim->color = th.dim;
  dim->raycastTarget = true;  // the race behind takes no clicks
  // RaceUI gets the whole panel, not the box, so switching it shows or hides the dimming together
  // with the contents. It starts hidden.
  field = panel;
  panel->SetActive(false);
  return Picture(*panel, "Box", Place{kMiddle, {0.0f, 0.0f}, size}, th.panelStrong)->gameObject();
}

engine::Text* Title(GameObject& box, const std::string& name, const std::string& text, float y,
                    float size, const engine::Color& c, float width) {
  // The label's height follows the font size with 12 units to spare: size 38 gives a height of 50.
  engine::Text* t = Label(box, name, Place{kTop, {0.0f, y}, {width, size + 12.0f}}, size,
                          TextAnchor::MiddleCenter, c, text);
  t->fontStyle = engine::FontStyle::Bold;
  return t;
}

// A row of buttons along the box's bottom, left to right; returns them.
template <class F>
std::vector<engine::Button*> Buttons(
    GameObject& box, RaceUI& ui, const HudTheme& th, float y,
    std::initializer_list<std::tuple<const char*, const char*, bool, F>> list) {
  // Filled in the order of the list, so a caller can pick out one button by its index.
  std::vector<engine::Button*> made;
  const float w = th.buttonSizeBox.x, gap = 18.0f;
  const float total =
      static_cast<float>(list.size()) * w + static_cast<float>(list.size() - 1) * gap;
  // x is the centre of a button, as the pivot below is 0.5 across. With three buttons 200 wide,
  // the total is 636 and the centres are -218, 0 and 218, which keeps the row centred for any
  // number of buttons.
  float x = -total * 0.5f + w * 0.5f;
  // The click handlers outlive this call, so they hold a Ref and test it at each click instead of
  // keeping the reference passed in.
  const engine::Ref<RaceUI> self(&ui);
  for (const auto& entry : list) {
    // Copied out of the entry, because the list is gone by the time a button is clicked.
    const F action = std::get<3>(entry);
    made.push_back(MakeButton(box, std::get<0>(entry),
                              Place{kBottom, {x, y}, th.buttonSizeBox, {0.5f, 0.0f}},
                              std::get<1>(entry), th, std::get<2>(entry), [self, action] {
                                if (RaceUI* u = self.Get()) (u->*action)();
                              }));
    x += w + gap;
  }
  return made;
}
using Action = void (RaceUI::*)();

// Builds the list shown before the start. The box grows with the row count: 8 rows make it 120 +
// 240 + 80 = 440 high, which leaves room for the title above and the button below.
void Grid(GameObject& canvas, RaceUI& ui, const HudTheme& th) {
  GameObject* box =
      Dialog(canvas, "Starting Grid Panel", {640.0f, 120.0f + 30.0f * th.gridRows + 80.0f}, th,
             ui.startingGridPanel);
  Title(*box, "GridTitle", "STARTING GRID", -16.0f, 38.0f, th.accent, 600.0f);
  for (int k = 0; k < th.gridRows; ++k) {
    // Rows are 30 apart and 28 high, so 2 units stay free between them. The first is 76 below the
    // box's top and row 2 is at -136.
    GameObject* row =
        Node(*box, "Grid Row " + std::to_string(k),
             Place{kTopLeft, {30.0f, -76.0f - 30.0f * static_cast<float>(k)}, {580.0f, 28.0f}});
    RacerInfoUI info;
    info.position = Label(*row, "Position", Place{{0.0f, 0.5f}, {0.0f, 0.0f}, {40.0f, 28.0f}},
                          th.bodySize, TextAnchor::MiddleRight, th.accent);
    info.name = Label(*row, "Name", Place{{0.0f, 0.5f}, {60.0f, 0.0f}, {260.0f, 28.0f}},
                      th.bodySize, TextAnchor::MiddleLeft, th.text);
    info.vehicleName = Label(*row, "Vehicle", Place{{0.0f, 0.5f}, {330.0f, 0.0f}, {250.0f, 28.0f}},
                             th.bodySize, TextAnchor::MiddleLeft, th.textSoft);
    // Pushed from top to bottom, so index k in startingGrid is the k-th line on screen. The row
    // count is fixed here by the theme.
    ui.startingGrid.push_back(info);
  }
  const engine::Ref<RaceUI> self(&ui);
  // StartCountDown is called with an argument, so it gets its own lambda; the Action type used
  // with Buttons only fits methods without parameters.
  ui.startButton = MakeButton(*box, "Start Button",
                              Place{kBottom, {0.0f, 22.0f}, th.buttonSizeBox, {0.5f, 0.0f}},
                              "START", th, true, [self] {
                                if (RaceUI* u = self.Get()) u->StartCountDown(3.0f);
                              });
}

void Pause(GameObject& canvas, RaceUI& ui, const HudTheme& th) {
  GameObject* box = Dialog(canvas, "Pause Panel", {520.0f, 330.0f}, th, ui.pausePanel);
  Title(*box, "PauseTitle", "PAUSED", -24.0f, th.titleSize, th.accent, 480.0f);
  Label(*box, "PauseHint", Place{kTop, {0.0f, -100.0f}, {480.0f, 30.0f}}, 20.0f,
        TextAnchor::MiddleCenter, th.textSoft, "Esc, Start or B: back to the race");
  const engine::Ref<RaceUI> self(&ui);
  // Made directly because Buttons gives each of its buttons the theme's size, while this one is
  // 440 wide. It stands above the row below, whose lower edge is at 28, so a theme button height
  // of more than 76 would run into it.
  ui.resumeButton = MakeButton(*box, "Resume Button",
                               Place{kBottom, {0.0f, 104.0f}, {440.0f, 56.0f}, {0.5f, 0.0f}},
                               "RESUME", th, true, [self] {
                                 if (RaceUI* u = self.Get()) u->PauseResume();
                               });
  // The action type has to be spelled out, since the compiler cannot deduce it from nested braces.
  Buttons<Action>(*box, ui, th, 28.0f,
                  {{"Pause Restart Button", "RESTART", false, &RaceUI::Restart},
                   {"Pause Exit Button", "EXIT", false, &RaceUI::Exit}});
}

// Builds the table for ordinary races inside the results box. It is left active, while the drift
// table in the same place starts hidden, so whoever shows the drift results has to switch both.
void ResultsTable(GameObject& box, RaceUI& ui, const HudTheme& th) {
  GameObject* table = Node(box, "Race Results Panel",
                           Place{kTop, {0.0f, -150.0f}, {820.0f, 36.0f + 32.0f * th.resultsRows}});
  ui.raceResultsPanel = table;
  struct Column {
    const char* name;
    const char* header;
    float x, w;
    TextAnchor align;
  };
  // Headers and rows both take their x, width and alignment from here, which keeps them in line.
  // The order matters too: the texts are handed to RacerInfoUI by index further down. The last
  // column ends at 666 + 140 = 806, inside the table's 820.
  const Column columns[] = {{"Position", "POS", 10.0f, 50.0f, TextAnchor::MiddleCenter},
                            {"Name", "NAME", 76.0f, 250.0f, TextAnchor::MiddleLeft},
                            {"Vehicle", "VEHICLE", 330.0f, 190.0f, TextAnchor::MiddleLeft},
                            {"BestLap", "BEST LAP", 530.0f, 130.0f, TextAnchor::MiddleCenter},
                            {"TotalTime", "TOTAL", 666.0f, 140.0f, TextAnchor::MiddleCenter}};
  for (const Column& c : columns)
    Label(*table, std::string("Header ") + c.name, Place{kTopLeft, {c.x, 0.0f}, {c.w, 30.0f}},
          17.0f, c.align, th.textSoft, c.header);
  for (int k = 0; k < th.resultsRows; ++k) {
    // Even rows get a faint white band and odd rows a fully transparent one, so each row is built
    // alike. The first row starts at -34, just under the 30 high headers, and the next at -66.
    GameObject* row =
        Picture(*table, "Result Row " + std::to_string(k),
                Place{kTopLeft, {0.0f, -34.0f - 32.0f * static_cast<float>(k)}, {820.0f, 30.0f}},
                engine::Color{1.0f, 1.0f, 1.0f, k % 2 == 0 ? 0.06f : 0.0f})
            ->gameObject();
    RacerInfoUI info;
    engine::Text* texts[5];
    for (int i = 0; i < 5; ++i)
      texts[i] = Label(*row, columns[i].name,
                       Place{{0.0f, 0.5f}, {columns[i].x, 0.0f}, {columns[i].w, 30.0f}},
                       th.bodySize, columns[i].align, i == 0 ? th.accent : th.text);
    // These indices follow the order of the columns array, so a column moved there must be moved
    // here as well.
    info.position = texts[0];
    info.name = texts[1];
    info.vehicleName = texts[2];
    info.bestLapTime = texts[3];
    info.totalTime = texts[4];
    ui.raceResults.push_back(info);
  }
}

void DriftTable(GameObject& box, RaceUI& ui, const HudTheme& th) {
  // Takes the same spot as the race results table, as only one of the two is meant to be seen at a
  // time.
  GameObject* table =
      Node(box, "Drift Results Panel", Place{kTop, {0.0f, -150.0f}, {820.0f, 200.0f}});
  ui.driftResultsPanel = table;
  DriftResults& d = ui.driftResults;
  d.totalPoints = Label(*table, "TotalPoints", Place{kTop, {0.0f, 0.0f}, {700.0f, 40.0f}}, 32.0f,
                        TextAnchor::MiddleCenter, th.text);
  d.driftRaceTime = Label(*table, "DriftRaceTime", Place{kTop, {0.0f, -46.0f}, {700.0f, 30.0f}},
                          th.bodySize, TextAnchor::MiddleCenter, th.text);
  d.bestDrift = Label(*table, "BestDrift", Place{kTop, {0.0f, -80.0f}, {700.0f, 30.0f}},
                      th.bodySize, TextAnchor::MiddleCenter, th.text);
  d.longestDrift = Label(*table, "LongestDrift", Place{kTop, {0.0f, -114.0f}, {700.0f, 30.0f}},
                         th.bodySize, TextAnchor::MiddleCenter, th.text);
  const auto& disc = HudSprites::Get().disc;
  // The three medals stand side by side, 90 units apart, and all are switched off below until one
  // is to be shown.
  d.gold = Picture(*table, "Gold", Place{kTop, {-90.0f, -150.0f}, {44.0f, 44.0f}}, th.gold, disc);
  d.silver =
      Picture(*table, "Silver", Place{kTop, {0.0f, -150.0f}, {44.0f, 44.0f}}, th.silver, disc);
  d.bronze =
      Picture(*table, "Bronze", Place{kTop, {90.0f, -150.0f}, {44.0f, 44.0f}}, th.bronze, disc);
  for (engine::Image* medal : {d.gold.Get(), d.silver.Get(), d.bronze.Get()})
    medal->gameObject()->SetActive(false);
  table->SetActive(false);
}

void Results(GameObject& canvas, RaceUI& ui, const HudTheme& th) {
  // 150 for the title and place above the table, 36 for its header, 32 for each row, and 150 for
  // rewards and buttons below. With 8 rows that is 592. The first 150 matches the -150 at which
  // both tables are hung.
  const float h = 150.0f + 36.0f + 32.0f * th.resultsRows + 150.0f;
  GameObject* box = Dialog(canvas, "Race Complete Panel", {880.0f, h}, th, ui.raceCompletePanel);
  Title(*box, "ResultsTitle", "RACE RESULTS", -14.0f, 34.0f, th.textSoft, 800.0f);
  // The pivot is the right edge, fixed 20 units left of the middle, and the text is aligned right.
  // A place of two digits therefore grows to the left and stays clear of the suffix.
  engine::Text* place =
      Label(*box, "PlayerRank", Place{kTop, {-20.0f, -54.0f}, {120.0f, 86.0f}, {1.0f, 1.0f}}, 84.0f,
            TextAnchor::MiddleRight, th.accent);
  place->fontStyle = engine::FontStyle::Bold;
  ui.playerRankText = place;
  // The suffix has its left edge at -16, 4 units after the number's right edge, and is aligned to
  // the top so that it reads as a raised ending.
  engine::Text* suffix =
      Label(*box, "PlayerRankPostfix", Place{kTop, {-16.0f, -64.0f}, {80.0f, 40.0f}, {0.0f, 1.0f}},
            34.0f, TextAnchor::UpperLeft, th.accent);
  suffix->fontStyle = engine::FontStyle::Bold;
  ui.playerRankPostfixText = suffix;
  Label(*box, "PlaceLabel", Place{kTop, {70.0f, -98.0f}, {200.0f, 30.0f}, {0.0f, 1.0f}}, 20.0f,
        TextAnchor::UpperLeft, th.textSoft, "PLACE");
  ResultsTable(*box, ui, th);
  DriftTable(*box, ui, th);

  // Height of the reward line above the box's bottom. The vehicle and track lines are set 24 below
  // it, at 72, and have to clear the buttons that start at 14.
  const float rewardsY = 96.0f;
  Label(*box, "RewardLabel", Place{kBottom, {-10.0f, rewardsY}, {200.0f, 44.0f}, {1.0f, 0.0f}},
        24.0f, TextAnchor::MiddleRight, th.textSoft, "REWARD  ₵");
  // Anchored by its left edge at the middle, with the caption ending 10 units before it, so a
  // longer amount grows to the right without touching the caption.
  engine::Text* coins =
      Label(*box, "RewardCurrency", Place{kBottom, {0.0f, rewardsY}, {240.0f, 44.0f}, {0.0f, 0.0f}},
            36.0f, TextAnchor::MiddleLeft, th.accent);
  coins->fontStyle = engine::FontStyle::Bold;
  coins->gameObject()->AddComponent<DelayedCounter>();
  ui.rewardTexts.rewardCurrency = coins;
  ui.rewardTexts.rewardVehicle =
      Label(*box, "RewardVehicle", Place{kBottom, {-200.0f, rewardsY - 24.0f}, {380.0f, 24.0f}},
            18.0f, TextAnchor::MiddleCenter, th.text);
  ui.rewardTexts.rewardTrack =
      Label(*box, "RewardTrack", Place{kBottom, {200.0f, rewardsY - 24.0f}, {380.0f, 24.0f}}, 18.0f,
            TextAnchor::MiddleCenter, th.text);
  // Index 1 is the NEXT button. Reordering the list without changing the index would make
  // nextButton point at another one.
  ui.nextButton = Buttons<Action>(*box, ui, th, 14.0f,
                                  {{"Restart Button", "RESTART", false, &RaceUI::Restart},
                                   {"Next Button", "NEXT", true, &RaceUI::Next},
                                   {"Exit Button", "EXIT", false, &RaceUI::Exit}})[1];
}

void Fail(GameObject& canvas, RaceUI& ui, const HudTheme& th) {
  GameObject* box = Dialog(canvas, "Fail Panel", {600.0f, 300.0f}, th, ui.failRacePanel);
  // Title and reason are kept in RaceUI because the panel serves for more than one cause; the
  // title is built empty and has to be written before the panel is shown.
  ui.failTitle = Title(*box, "FailTitle", "", -28.0f, th.titleSize, th.warning, 560.0f);
  ui.failReason = Label(*box, "FailReason", Place{kTop, {0.0f, -112.0f}, {560.0f, 36.0f}}, 24.0f,
                        TextAnchor::MiddleCenter, th.text);
  // Index 0 is the RESTART button, the highlighted one of the two.
  ui.failRestartButton =
      Buttons<Action>(*box, ui, th, 28.0f,
                      {{"Fail Restart Button", "RESTART", true, &RaceUI::Restart},
                       {"Fail Exit Button", "EXIT", false, &RaceUI::Exit}})[0];
}

// Built without Dialog, so neither a dimmed screen nor a box hides the race being replayed.
void Replay(GameObject& canvas, RaceUI& ui, const HudTheme& th) {
  GameObject* panel = Fill(canvas, "Replay Panel");
  ui.replayPanel = panel;
  Label(*panel, "ReplayLabel", Place{kTop, {0.0f, -th.margin}, {400.0f, 40.0f}}, 30.0f,
        TextAnchor::MiddleCenter, th.warning, "● REPLAY");
  GameObject* bar = Node(*panel, "Replay Bar", Place{kBottom, {0.0f, th.margin}, {800.0f, 14.0f}});
  Picture(*bar, "Back", Place{kMiddle, {0.0f, 0.0f}, {800.0f, 14.0f}}, th.nitroBack);
  // 794 by 8 inside a back of 800 by 14 leaves a border of 3 units on every side.
  engine::Image* fill =
      Picture(*bar, "ProgressBar", Place{kMiddle, {0.0f, 0.0f}, {794.0f, 8.0f}}, th.accent);
  // As a filled image the bar keeps its size and shows only a share of it, from 0 to 1, so
  // progress is set through the fill amount and not the width.
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->SetFillAmount(0.0f);
  ui.progressBar = fill;
  panel->SetActive(false);
}

void Tournament(GameObject& canvas, RaceUI& ui) {
  // Their contents are the tournament screens'; the race screen only opens them.
  GameObject* raceComplete = Fill(canvas, "Tournament Race Complete Panel");
  raceComplete->SetActive(false);
  ui.tournamentRaceCompletePanel = raceComplete;
  GameObject* complete = Fill(canvas, "Tournament Complete Panel");
  complete->SetActive(false);
  ui.tournamentCompletePanel = complete;
}

}  // namespace

// Adds each dialog straight to the canvas and stores it in RaceUI. All of them start inactive, so
// nothing shows until RaceUI or another caller activates a panel. Pause is added last and so comes
// after the other panels among the canvas's children.
void BuildEndPanels(GameObject& canvas, RaceUI& ui, const HudTheme& th) {
  Grid(canvas, ui, th);
  Replay(canvas, ui, th);
  Fail(canvas, ui, th);
  Results(canvas, ui, th);
  Tournament(canvas, ui);
  Pause(canvas, ui, th);
}

}  // namespace hud
