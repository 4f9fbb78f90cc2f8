// The menu's screens: the top bar, main, vehicle select with the stat bars,
// track select with the free-race options, customize, settings, loading,
// and the two dialogs. Every button calls a MenuManager operation through
// a handle, so a destroyed manager is never reached.
#include <functional>

#include "engine/locale/localized_text.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_theme.h"
#include "menu/environment_panel.h"
#include "menu/localized_options.h"
#include "menu/menu_manager.h"
#include "menu/menu_scene.h"
#include "menu/menu_ui_kit.h"
#include "menu/profile_screen.h"
#include "menu/settings_screen.h"

using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using menu_ui::Palette;

namespace {

using Call = std::function<void(MenuManager&)>;

// Wraps a manager operation as a click handler. The handle is resolved at the moment of the click,
// and a click after the manager is gone does nothing. `call` is moved into the handler, so it must
// not capture references to locals of the function that builds the screen.
std::function<void()> On(MenuManager& menu, Call call) {
  const engine::Ref<MenuManager> ref(&menu);
  return [ref, call = std::move(call)] {
    if (MenuManager* m = ref.Get()) call(*m);
  };
}

// Minimum and maximum anchor are the same point, so the card keeps its fixed size and `position`
// is the offset of its pivot from that point. Y grows upwards: a card hung from a top anchor needs
// a negative y.
GameObject* Card(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pivot,
                 Vector2 position, Vector2 size) {
  GameObject* go = menu_ui::Rect(parent, name, anchor, anchor, pivot, position, size);
  menu_ui::Paint(go, Palette::panel);
  // The accent edge along the top, as the race screens have.
  menu_ui::Paint(menu_ui::Rect(go, name + " Edge", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 4}),
                 Palette::accent, false);
  return go;
}

// The label itself gets `name`, while the rectangle around it gets the suffix " Box".
// BuildMenuScreens binds texts to the string tables by widget name, so renaming a label also
// changes which entry it is bound to.
engine::Text* At(GameObject* parent, const std::string& name, const std::string& text, float size,
                 Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 box, TextAnchor align,
                 engine::Color color = Palette::text, bool bold = false) {
  GameObject* go = menu_ui::Rect(parent, name + " Box", anchor, anchor, pivot, position, box);
  return menu_ui::Label(go, name, text, size, align, color, bold);
}

// `name` identifies the button's object and `label` is the text shown, so the text can change
// without breaking a search by name. `onClick` may be null, as the prompt's buttons show.
engine::Button* ButtonAt(GameObject* parent, const std::string& name, const std::string& label,
                         Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size,
                         engine::Color color, std::function<void()> onClick,
                         float fontSize = 24.0f) {
  GameObject* go = menu_ui::Rect(parent, name, anchor, anchor, pivot, position, size);
  return menu_ui::MakeButton(go, label, color, std::move(onClick), fontSize);
}

// A price tag: a dark plate with a gold amount.
GameObject* PriceTag(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pivot,
                     Vector2 position) {
  // The amount starts empty. The plate is returned rather than its label, so hiding the returned
  // object hides both.
  GameObject* go = menu_ui::Rect(parent, name, anchor, anchor, pivot, position, {240, 42});
  menu_ui::Paint(go, Palette::panelLight, false);
  menu_ui::Label(go, name + " Text", "", 26, TextAnchor::MiddleCenter, Palette::gold, true);
  return go;
}

GameObject* LockedBadge(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pivot,
                        Vector2 position) {
  GameObject* go = menu_ui::Rect(parent, name, anchor, anchor, pivot, position, {150, 34});
  menu_ui::Paint(go, Palette::red, false);
  menu_ui::Label(go, name + " Text", "LOCKED", 20, TextAnchor::MiddleCenter, Palette::text, true);
  return go;
}

void TopBar(GameObject& canvas, MenuManager& menu) {
  GameObject* bar = menu_ui::Rect(&canvas, "Top Bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 64});
  menu_ui::Paint(bar, Palette::panel, false);
  menu_ui::Paint(menu_ui::Rect(bar, "Top Bar Edge", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 3}),
                 Palette::accent, false);
  GameObject* title = menu_ui::Rect(bar, "Title Group", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
  ButtonAt(title, "Back Button", "<  BACK", {0, 0.5f}, {0, 0.5f}, {16, 0}, {128, 44},
           Palette::button, On(menu, [](MenuManager& m) { m.Back(); }), 20);
  // Starts at 164 because the back button ends at 16 + 128 = 144, which leaves a gap of 20.
  menu.menuState = At(title, "Menu State", "GARAGE", 30, {0, 0.5f}, {0, 0.5f}, {164, 0}, {520, 60},
                      TextAnchor::MiddleLeft, Palette::text, true);
  // The back button and the state text share this group, so they can be switched together while
  // currency and settings stay on the bar.
  menu.titleGroup = title;
  // The settings button takes up 16 + 128 = 144 from the right edge, so the offset of 160 leaves a
  // gap of 16. A wider settings button needs a larger offset here.
  menu.playerCurrency = At(bar, "Currency", "", 30, {1, 0.5f}, {1, 0.5f}, {-160, 0}, {300, 60},
                           TextAnchor::MiddleRight, Palette::gold, true);
  ButtonAt(bar, "Settings Button", "SETTINGS", {1, 0.5f}, {1, 0.5f}, {-16, 0}, {128, 44},
           Palette::button, On(menu, [](MenuManager& m) { m.Settings(); }), 18);
}

void MainScreen(GameObject& canvas, MenuManager& menu) {
  GameObject* panel = menu_ui::Fill(&canvas, "Main Panel");
  menu.mainPanel = panel;
  At(panel, "Game Title", "RACER", 104, {0, 1}, {0, 1}, {64, -86}, {640, 120},
     TextAnchor::MiddleLeft, Palette::text, true);
  At(panel, "Game Subtitle", "CIRCUIT CHAMPIONSHIP", 26, {0, 1}, {0, 1}, {70, -196}, {640, 40},
     TextAnchor::MiddleLeft, Palette::accent, true);
  const Vector2 anchor{0, 0.5f}, pivot{0, 0.5f}, size{400, 62};
  // The buttons of this column are 76 apart: 62 for the height and 14 for the gap. A new entry has
  // to move the ones below it by the same step.
  ButtonAt(panel, "Career Button", "CAREER", anchor, pivot, {64, 10}, size, Palette::primary,
           On(menu,
              [](MenuManager& m) {
                // The mode is set before the screen changes, so that VehicleSelect already runs
                // with the chosen mode.
                m.SelectMode(static_cast<int>(GameMode::CAREER));
                m.VehicleSelect();
              }),
           30);
  ButtonAt(panel, "Free Mode Button", "FREE RACE", anchor, pivot, {64, -66}, size, Palette::button,
           On(menu,
              [](MenuManager& m) {
                m.SelectMode(static_cast<int>(GameMode::FREE));
                m.VehicleSelect();
              }),
           30);
  menu.tournamentButton =
      ButtonAt(panel, "Tournament Button", "TOURNAMENT", anchor, pivot, {64, -142}, size,
               Palette::button, On(menu, [](MenuManager& m) { m.OpenTournaments(); }), 30)
          ->gameObject();
  // Calls the same Back operation as the top bar's button. What quitting means is therefore
  // decided in the manager, and a change to Back affects this button as well.
  ButtonAt(panel, "Quit Button", "QUIT", anchor, pivot, {64, -218}, {190, 50}, Palette::button,
           On(menu, [](MenuManager& m) { m.Back(); }), 22);
}

// One label with its bar beneath, `y` being the label's top edge. The label is 24 high and the bar
// starts 28 down, so a row takes 28 + 12 = 40. The callers' step of 48 leaves 8 between rows.
// `into` receives the handle of the bar's image.
void StatRow(GameObject* panel, const std::string& name, float y,
             engine::Ref<engine::Image>& into) {
  At(panel, name + " Label", name, 18, {0, 1}, {0, 1}, {22, y}, {296, 24}, TextAnchor::MiddleLeft,
     Palette::dim, true);
  GameObject* bar =
      menu_ui::Rect(panel, name + " Bar", {0, 1}, {0, 1}, {0, 1}, {22, y - 28}, {296, 12});
  into = menu_ui::Bar(bar, Palette::fill);
}

void VehicleScreen(GameObject& canvas, MenuManager& menu) {
  GameObject* panel = menu_ui::Fill(&canvas, "Vehicle Select Panel");
  menu.vehicleSelectPanel = panel;
  menu.vehicleName = At(panel, "Vehicle Name", "", 46, {0.5f, 0}, {0.5f, 0}, {0, 148}, {760, 64},
                        TextAnchor::MiddleCenter, Palette::text, true);
  // The centre column is stacked from the bottom: the price covers 100 to 142, the name 148 to 212
  // and the locked badge 214 to 248. Making one taller means moving those above it.
  menu.vehicleItemPriceTag = PriceTag(panel, "Vehicle Price", {0.5f, 0}, {0.5f, 0}, {0, 100});
  menu.vehicleLockedImage = LockedBadge(panel, "Vehicle Locked", {0.5f, 0}, {0.5f, 0}, {0, 214});
  menu.selectVehicleButton = ButtonAt(panel, "Select Vehicle Button", "SELECT", {1, 0}, {1, 0},
                                      {-40, 36}, {260, 62}, Palette::primary,
                                      On(menu,
                                         [](MenuManager& m) {
                                           // The vehicle is chosen first, while its screen is
                                           // still the current one; TrackSelect then moves on.
                                           m.ChooseVehicle();
                                           m.TrackSelect();
                                         }),
                                      28)
                                 ->gameObject();
  // Lies in exactly the same rectangle as the select button. The two are alternatives, and with
  // both active the later one, this one, would cover the other.
  menu.buyVehicleButton =
      ButtonAt(panel, "Buy Vehicle Button", "BUY", {1, 0}, {1, 0}, {-40, 36}, {260, 62},
               Palette::green, On(menu, [](MenuManager& m) { m.Buy(); }), 28)
          ->gameObject();
  // The offset of 316 is the neighbour's margin and width plus a gap: 40 + 260 + 16.
  menu.customizeButton =
      ButtonAt(panel, "Customize Button", "CUSTOMIZE", {1, 0}, {1, 0}, {-316, 36}, {230, 62},
               Palette::button, On(menu, [](MenuManager& m) { m.Customize(); }), 24)
          ->gameObject();
}

// The card hangs on the canvas and not on the vehicle panel, so it can be shown or hidden
// independently of that panel. The last row ends at 200 + 40 = 240, just inside the height of 250.
void StatsPanel(GameObject& canvas, MenuManager& menu) {
  GameObject* stats = Card(&canvas, "Vehicle Stats", {0, 0.5f}, {0, 0.5f}, {120, 30}, {340, 250});
  menu.vehicleStats = stats;
  At(stats, "Stats Title", "PERFORMANCE", 22, {0, 1}, {0, 1}, {22, -14}, {296, 30},
     TextAnchor::MiddleLeft, Palette::text, true);
  StatRow(stats, "SPEED", -56, menu.speed);
  StatRow(stats, "ACCELERATION", -104, menu.accel);
  StatRow(stats, "HANDLING", -152, menu.handling);
  StatRow(stats, "BRAKING", -200, menu.braking);
}

// A caption on the left and an empty value on the right, whose handle goes to `value`. The caption
// also forms both object names, so changing its wording renames the objects.
void SetupRow(GameObject* parent, const std::string& label, float y,
              engine::Ref<engine::Text>& value) {
  At(parent, label + " Label", label, 18, {0, 1}, {0, 1}, {24, y}, {180, 26},
     TextAnchor::MiddleLeft, Palette::dim, true);
  value = At(parent, label + " Value", "", 20, {1, 1}, {1, 1}, {-24, y}, {200, 26},
             TextAnchor::MiddleRight, Palette::text, true);
}

// One free-race option: "LABEL   [ value v ]", a dropdown of `options`.
// Binds a dropdown's options to the keys `prefix` + its English option text.
void LocalizeOptions(engine::Dropdown* dropdown, const std::string& prefix) {
  // Has to run while the options still hold their English texts, since the keys are formed from
  // them: "menu.raceType." and "Circuit" give "menu.raceType.Circuit". The English text is stored
  // beside the key.
  if (!dropdown) return;
  auto* names = dropdown->gameObject()->AddComponent<LocalizedOptions>();
  for (const auto& o : dropdown->options) names->options.push_back({prefix + o.text, o.text});
  names->Apply();
}

// `initial` is an index into `options`, not the number shown. It must be valid for the list given.
engine::Dropdown* DropdownRow(GameObject* parent, const std::string& name, const std::string& label,
                              float y, const std::vector<std::string>& options, int initial) {
  At(parent, name + " Label", label, 18, {0, 1}, {0, 1}, {24, y}, {140, 44}, TextAnchor::MiddleLeft,
     Palette::dim, true);
  GameObject* go =
      menu_ui::Rect(parent, name + " Dropdown", {1, 1}, {1, 1}, {1, 1}, {-20, y}, {190, 44});
  menu_ui::Paint(go, Palette::button);
  auto* dropdown = go->AddComponent<engine::Dropdown>();
  dropdown->AddOptions(options);
  // The caption is attached before the initial value is set, so that the dropdown already has a
  // text to show it in.
  dropdown->captionText = At(go, name + " Value", "", 20, {0.5f, 0.5f}, {0.5f, 0.5f}, {-12, 0},
                             {150, 44}, TextAnchor::MiddleCenter, Palette::text, true);
  At(go, name + " Arrow", "v", 16, {1, 0.5f}, {1, 0.5f}, {-8, 0}, {20, 44},
     TextAnchor::MiddleCenter, Palette::dim, true);
  // Sets the starting choice without calling listeners, so building the screen doesn't count as a
  // choice by the player.
  dropdown->SetValueWithoutNotify(initial);
  return dropdown;
}

void TrackScreen(GameObject& canvas, MenuManager& menu) {
  GameObject* panel = menu_ui::Fill(&canvas, "Track Select Panel");
  menu.trackSelectPanel = panel;
  GameObject* card = Card(panel, "Track Card", {1, 0.5f}, {1, 0.5f}, {-118, -12}, {440, 560});
  menu.levelNoText = At(card, "Level No", "", 20, {0, 1}, {0, 1}, {24, -14}, {300, 28},
                        TextAnchor::MiddleLeft, Palette::accent, true);
  menu.trackName = At(card, "Track Name", "", 34, {0, 1}, {0, 1}, {24, -42}, {392, 44},
                      TextAnchor::MiddleLeft, Palette::text, true);
  GameObject* map =
      menu_ui::Rect(card, "Track Map", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -92}, {392, 176});
  menu_ui::Paint(map, {0.0f, 0.0f, 0.0f, 0.45f}, false);
  GameObject* image = menu_ui::Rect(map, "Track Image", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0, 0}, {168, 168});
  menu.trackImage = menu_ui::Paint(image, Palette::text, false);
  menu.trackImage->preserveAspect = true;
  // Created after the track image under the same parent, so it is drawn over the picture.
  menu.trackLockedImage = LockedBadge(map, "Track Locked", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
  SetupRow(card, "LENGTH", -282, menu.trackLength);
  SetupRow(card, "BEST LAP", -310, menu.bestTime);
  // Holds the career rows in one object, so they can be hidden together. Their y values count from
  // the top of this group: the fifth row starts at -112 and ends at -138, inside the height of
  // 140.
  GameObject* setup =
      menu_ui::Rect(card, "Career Setup", {0, 1}, {1, 1}, {0, 1}, {0, -338}, {0, 140});
  menu.careerSetup = setup;
  SetupRow(setup, "RACE TYPE", 0, menu.raceType);
  SetupRow(setup, "LAPS", -28, menu.lapCount);
  SetupRow(setup, "OPPONENTS", -56, menu.aiCount);
  SetupRow(setup, "DIFFICULTY", -84, menu.aiDifficulty);
  SetupRow(setup, "REWARD", -112, menu.coinsRewardText);
  menu.trackItemPriceTag = PriceTag(card, "Track Price", {0, 0}, {0, 0}, {24, 24});
  menu.raceButton = ButtonAt(card, "Race Button", "RACE", {1, 0}, {1, 0}, {-24, 20}, {180, 58},
                             Palette::primary, On(menu, [](MenuManager& m) { m.Play(); }), 28)
                        ->gameObject();
  // Narrower than the race button because it can appear next to the price. The price tag ends at
  // 24 + 240 = 264 and this button starts at 440 - 24 - 150 = 266; at a width of 180 the two would
  // overlap.
  menu.buyTrackButton =
      ButtonAt(card, "Buy Track Button", "BUY", {1, 0}, {1, 0}, {-24, 20}, {150, 58},
               Palette::green, On(menu, [](MenuManager& m) { m.Buy(); }), 28)
          ->gameObject();

  GameObject* free = Card(panel, "Free Race Panel", {0, 0.5f}, {0, 0.5f}, {118, -12}, {380, 300});
  menu.trackSelectFreeModePanel = free;
  At(free, "Free Race Title", "FREE RACE", 24, {0, 1}, {0, 1}, {24, -14}, {300, 32},
     TextAnchor::MiddleLeft, Palette::text, true);
  engine::Dropdown* type = DropdownRow(free, "Race Type", "RACE TYPE", -64,
                                       {"Circuit", "LapKnockout", "Elimination", "Checkpoints"}, 0);
  const engine::Ref<MenuManager> self(&menu);
  // SelectRaceType takes the option's index plus one, so "Circuit" is passed as 1 and
  // "Checkpoints" as 4. The order of the options above is therefore part of the meaning:
  // reordering them selects other race types. This handler needs its own handle because On() makes
  // handlers without an argument.
  type->onValueChanged.AddListener([self](int value) {
    if (MenuManager* m = self.Get()) m->SelectRaceType(value + 1);
  });
  menu.freeRaceType = type;
  std::vector<std::string> laps, opponents;
  for (int i = 1; i <= 20; ++i) laps.push_back(std::to_string(i));
  // Uses the limit that BuildMenuScreens sets before calling this function. With 7 the options run
  // from "1" to "7".
  for (int i = 1; i <= menu.maxOpponents; ++i) opponents.push_back(std::to_string(i));
  // Both lists start at 1, so index 2 means 3 laps and index 3 below means 4 opponents, the same
  // as the defaults in MenuTrack. Code that reads these dropdowns must add one to the index.
  menu.lapCountDropdown = DropdownRow(free, "Laps", "LAPS", -120, laps, 2);
  menu.aiCountDropdown = DropdownRow(free, "Opponents", "OPPONENTS", -176, opponents, 3);
  menu.aiDifficultyDropdown =
      DropdownRow(free, "Difficulty", "DIFFICULTY", -232, {"Easy", "Medium", "Hard"}, 1);
  // The type and difficulty names in the current language; the stored
  // choice is the option's index, so a language change keeps it.
  LocalizeOptions(type, "menu.raceType.");
  LocalizeOptions(menu.aiDifficultyDropdown.Get(), "menu.difficulty.");
  BuildEnvironmentPanel(*panel);
}

// `colors` runs parallel to `options` and must be at least as long, because it is indexed without
// a check. `options` is the manager's own list and is changed here: each entry receives the handle
// of its price label.
void Swatches(GameObject* parent, MenuManager& menu, const std::string& prefix,
              std::vector<VisualUpgrade>& options, const std::vector<engine::Color>& colors,
              float top, bool rim) {
  const int perRow = 4;
  for (size_t i = 0; i < options.size(); ++i) {
    // Fills rows of four from the left. Index 5 gives row 1 and column 1, so x = 24 + 102 = 126
    // and y = top - 96.
    const int row = static_cast<int>(i) / perRow, col = static_cast<int>(i) % perRow;
    // The handler and the object names use the item's ID and not its position, so reordering the
    // list doesn't change what a swatch selects. The IDs must be unique within one list.
    const int id = options[i].ID;
    GameObject* go = menu_ui::Rect(parent, prefix + " " + std::to_string(id), {0, 1}, {0, 1},
                                   {0, 1}, {24.0f + col * 102.0f, top - row * 96.0f}, {90, 58});
    menu_ui::MakeButton(go, "", colors[i], On(menu, [id, rim](MenuManager& m) {
                          if (rim)
                            m.SelectRim(id);
                          else
                            m.SelectColor(id);
                        }));
    // Hangs 2 below the swatch's bottom edge. Swatch, gap and label take 58 + 2 + 26 = 86 of the
    // 96 between rows, so a price doesn't touch the next row.
    GameObject* price = menu_ui::Rect(go, prefix + " " + std::to_string(id) + " Price", {0.5f, 0},
                                      {0.5f, 0}, {0.5f, 1}, {0, -2}, {100, 26});
    menu_ui::Label(price, prefix + " " + std::to_string(id) + " Price Text", "", 16,
                   TextAnchor::MiddleCenter, Palette::dim, true);
    // If the manager's list were replaced after the screens are built, this handle would be lost
    // and the price label no longer reachable through the item.
    options[i].priceText = price;
  }
}

void CustomizeScreen(GameObject& canvas, MenuManager& menu,
                     const std::vector<engine::Color>& bodyColors,
                     const std::vector<engine::Color>& rimColors) {
  GameObject* panel = menu_ui::Fill(&canvas, "Customize Panel");
  menu.customizePanel = panel;
  GameObject* card = Card(panel, "Paint Card", {1, 0.5f}, {1, 0.5f}, {-40, -12}, {452, 576});
  GameObject* colors = menu_ui::Fill(card, "Colors Panel");
  menu.colorsPanel = colors;
  At(colors, "Body Colour Title", "BODY COLOUR", 22, {0, 1}, {0, 1}, {24, -14}, {300, 30},
     TextAnchor::MiddleLeft, Palette::text, true);
  Swatches(colors, menu, "Color", menu.bodyColors, bodyColors, -54, false);
  // Places the rims under the last row of colours, rounding the row count up: 5 to 8 colours give
  // (n + 3) / 4 = 2 rows, so rimTop = -54 - 192 - 10 = -256. The 96 and the 4 repeat the row step
  // and row length in Swatches and must change with them.
  const float rimTop =
      -54.0f - 96.0f * ((static_cast<int>(menu.bodyColors.size()) + 3) / 4) - 10.0f;
  At(colors, "Rims Title", "RIMS", 22, {0, 1}, {0, 1}, {24, rimTop}, {300, 30},
     TextAnchor::MiddleLeft, Palette::text, true);
  Swatches(colors, menu, "Rim", menu.rims, rimColors, rimTop - 40.0f, true);

  GameObject* cartIcon = menu_ui::Rect(card, "Cart", {0, 0}, {0, 0}, {0, 0}, {24, 28}, {44, 44});
  menu.cart = menu_ui::Paint(cartIcon, Palette::gold, false);
  menu_ui::Label(cartIcon, "Cart Text", "CART", 12, TextAnchor::MiddleCenter,
                 engine::UiTheme::Current().color("textDark"), true);
  GameObject* total =
      menu_ui::Rect(card, "Cart Total", {0, 0}, {0, 0}, {0, 0}, {76, 28}, {170, 44});
  menu_ui::Label(total, "Cart Total Text", "0 Cr", 26, TextAnchor::MiddleLeft, Palette::gold, true);
  menu.customizationPriceTag = total;
  menu.apply = ButtonAt(card, "Apply Button", "APPLY", {1, 0}, {1, 0}, {-24, 20}, {170, 58},
                        Palette::primary,
                        On(menu, [](MenuManager& m) { m.ApplyCustomizationChanges(); }), 26)
                   ->gameObject();
  // Shares its rectangle with the apply button, so the two are alternatives here as well.
  menu.buy = ButtonAt(card, "Buy Cart Button", "BUY", {1, 0}, {1, 0}, {-24, 20}, {170, 58},
                      Palette::green, On(menu, [](MenuManager& m) { m.Buy(); }), 26)
                 ->gameObject();
}

void LoadingScreen(GameObject& canvas, MenuManager& menu) {
  GameObject* panel = menu_ui::Fill(&canvas, "Loading Panel");
  // Fully opaque, unlike the dialogs' overlay: it hides the showroom and the screens drawn before
  // it.
  menu_ui::Paint(panel, {0.02f, 0.024f, 0.03f, 1.0f});
  menu.loadingPanel = panel;
  GameObject* map = menu_ui::Rect(panel, "Loading Map", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                  {0, 80}, {360, 360});
  menu.loadingTrackImage = menu_ui::Paint(map, {1.0f, 1.0f, 1.0f, 0.85f}, false);
  menu.loadingTrackImage->preserveAspect = true;
  menu.loadingTrackName = At(panel, "Loading Track Name", "", 30, {0, 0}, {0, 0}, {66, 216},
                             {600, 44}, TextAnchor::MiddleLeft, Palette::accent, true);
  At(panel, "Loading Title", "LOADING", 60, {0, 0}, {0, 0}, {64, 150}, {600, 80},
     TextAnchor::MiddleLeft, Palette::text, true);
  At(panel, "Loading Hint",
     "Brake before the corner, not in it: the car turns best off the brakes.", 22, {0, 0}, {0, 0},
     {66, 104}, {1000, 36}, TextAnchor::MiddleLeft, Palette::dim);
  // With anchors at both sides the width is relative to the parent: -128 makes the bar 128
  // narrower than the screen, a margin of 64 at each end at any aspect ratio.
  GameObject* bar =
      menu_ui::Rect(panel, "Loading Bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 64}, {-128, 14});
  menu.loadingBar = menu_ui::Bar(bar, Palette::fill);
  GameObject* slider =
      menu_ui::Rect(panel, "Loading Slider", {0, 0}, {1, 0}, {0.5f, 0}, {0, 52}, {-128, 3});
  menu.loadingSlider = menu_ui::Bar(slider, Palette::gold);
  menu.loadingPercent = At(panel, "Loading Percent", "0%", 28, {1, 0}, {1, 0}, {-64, 150},
                           {200, 60}, TextAnchor::MiddleRight, Palette::accent, true);
}

// Returns the inner box, to which callers add their widgets, but it is the overlay that is
// switched off here. To open the dialog, the overlay must be activated; activating the box alone
// shows nothing.
GameObject* Dialog(GameObject& canvas, const std::string& name, Vector2 size) {
  GameObject* overlay = menu_ui::Fill(&canvas, name);
  menu_ui::Paint(overlay,
                 {0.0f, 0.0f, 0.0f, 0.66f});  // catches pointers meant for what is under it
  GameObject* box = Card(overlay, name + " Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  menu_ui::Paint(menu_ui::Fill(box, name + " Back"), Palette::panelLight, false);
  overlay->SetActive(false);
  return box;
}

void PromptDialog(GameObject& canvas, MenuManager& menu) {
  GameObject* box = Dialog(canvas, "Prompt Panel", {600, 280});
  // The parent of the returned box is the overlay, the object that Dialog made inactive.
  menu.promptPanel = box->transform()->parent()->gameObject();
  menu.promptTitle = At(box, "Prompt Title", "", 30, {0, 1}, {0, 1}, {30, -20}, {540, 44},
                        TextAnchor::MiddleLeft, Palette::accent, true);
  menu.promptText = At(box, "Prompt Text", "", 22, {0, 1}, {0, 1}, {30, -76}, {540, 100},
                       TextAnchor::UpperLeft, Palette::text);
  // Neither button gets an action here. The manager keeps handles to both, so that an action can
  // be attached to suit the question being asked.
  menu.accept = ButtonAt(box, "Accept Button", "OK", {1, 0}, {1, 0}, {-28, 24}, {170, 56},
                         Palette::primary, nullptr, 26);
  menu.cancel = ButtonAt(box, "Cancel Button", "CANCEL", {1, 0}, {1, 0}, {-214, 24}, {170, 56},
                         Palette::button, nullptr, 22);
}

void WelcomeDialog(GameObject& canvas, MenuManager& menu) {
  GameObject* box = Dialog(canvas, "Welcome Panel", {640, 300});
  menu.welcomeRewardPanel = box->transform()->parent()->gameObject();
  At(box, "Welcome Title", "WELCOME TO THE GARAGE", 32, {0, 1}, {0, 1}, {30, -20}, {580, 44},
     TextAnchor::MiddleLeft, Palette::accent, true);
  // The amount shown comes from the same constant that the claim button pays out, so the two can't
  // drift apart.
  At(box, "Welcome Text",
     "Win races to earn currency, then spend it here on faster cars, new tracks, paint and rims. "
     "Here is " +
         MenuManager::CurrencyText(kWelcomeReward) + " to start your career.",
     22, {0, 1}, {0, 1}, {30, -80}, {580, 120}, TextAnchor::UpperLeft, Palette::text);
  ButtonAt(box, "Welcome Claim Button", "CLAIM", {1, 0}, {1, 0}, {-28, 24}, {200, 58},
           Palette::gold,
           On(menu,
              [](MenuManager& m) {
                m.GiveCoins(kWelcomeReward);
                m.CloseWelcomeRewardDialog();
              }),
           28);
}

// The arrows belong to the canvas, so switching a panel doesn't switch them. They reach 28 + 72 =
// 100 in from the sides, which is why the stats, track and free race cards start at 118 or 120.
void Arrows(GameObject& canvas, MenuManager& menu) {
  menu.prevArrow = ButtonAt(&canvas, "Prev Arrow", "<", {0, 0.5f}, {0, 0.5f}, {28, -12}, {72, 120},
                            Palette::panel, On(menu, [](MenuManager& m) { m.PreviousArrow(); }), 56)
                       ->gameObject();
  menu.nextArrow = ButtonAt(&canvas, "Next Arrow", ">", {1, 0.5f}, {1, 0.5f}, {-28, -12}, {72, 120},
                            Palette::panel, On(menu, [](MenuManager& m) { m.NextArrow(); }), 56)
                       ->gameObject();
}

// Takes each option's colour from the first pixel of its texture for the first catalogue vehicle,
// and white when there is none. An entry is added even then, because Swatches needs one colour per
// option at the same index.
std::vector<engine::Color> SwatchColors(const std::vector<VisualUpgrade>& options) {
  std::vector<engine::Color> out;
  for (const VisualUpgrade& o : options) {
    engine::Color c = engine::Color::White();
    if (!o.visualUpgrade.empty() && o.visualUpgrade.front().texture)
      c = o.visualUpgrade.front().texture->GetPixel(0, 0);
    out.push_back(c);
  }
  return out;
}

}  // namespace

// The build order is also the drawing order, later children covering earlier ones: the loading
// screen and the dialogs must stay after the ordinary screens and the top bar. The catalogue has
// to be filled beforehand, since the swatches are created from its lists and are not added to
// later.
void BuildMenuScreens(GameObject& canvas, MenuManager& menu) {
  // Comes first because the builders read the palette's colours as they create their widgets.
  menu_ui::Palette::FromTheme();
  // Must be set before TrackScreen, which makes the list of opponents from it. Seven opponents and
  // the player fill the eight places.
  menu.maxOpponents = 7;  // the grids hold eight cars
  MainScreen(canvas, menu);
  VehicleScreen(canvas, menu);
  StatsPanel(canvas, menu);
  TrackScreen(canvas, menu);
  CustomizeScreen(canvas, menu, SwatchColors(menu.bodyColors), SwatchColors(menu.rims));
  BuildSettingsScreen(canvas, menu);
  Arrows(canvas, menu);
  TopBar(canvas, menu);
  LoadingScreen(canvas, menu);
  PromptDialog(canvas, menu);
  WelcomeDialog(canvas, menu);
  BuildProfileScreens(canvas, menu);
  // Every text from the string tables, by its widget's name.
  engine::LocalizedText::BindTree(&canvas, "menu.");
  // Comes after BindTree, which goes by widget name: the state text changes with the screen and
  // needs a key for the state instead, starting with the main screen's.
  if (engine::Text* t = menu.menuState.Get()) engine::LocalizedText::Bind(t, "menu.state.Main");
  // The argument true includes inactive objects. Dialog has already switched the welcome panel
  // off, so without it the text wouldn't be found and its table entry would be left without the
  // amount.
  for (engine::Text* t : canvas.GetComponentsInChildren<engine::Text>(true))
    if (t->gameObject()->name() == "Welcome Text")
      if (auto* l = t->GetComponent<engine::LocalizedText>())
        l->SetArgs({MenuManager::CurrencyText(kWelcomeReward)});
}
