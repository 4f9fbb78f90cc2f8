/*
 * Builds the settings panel under the menu canvas and hands its widgets to the menu manager
 * through public pointers. A centred card holds two columns of captioned controls, with a table of
 * keys across the bottom. Small helpers place and paint each piece from coordinates measured from
 * the card's top-left corner. The values set here are only starting ones, put in without
 * notifying, and no change handlers are attached.
 */
#include "menu/settings_screen.h"

#include <cctype>
#include <string>

#include "engine/input/input.h"
#include "engine/render/graphics_quality.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_theme.h"
#include "menu/localized_options.h"
#include "menu/menu_manager.h"
#include "menu/menu_ui_kit.h"

using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using menu_ui::Palette;

namespace {

// Places are from the card's top-left corner, y down.
GameObject* At(GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
  // Both anchors and the pivot sit at the parent's top-left, where up is positive, so y is
  // negated: {30, 90} lands 30 right and 90 down.
  return menu_ui::Rect(parent, name, {0, 1}, {0, 1}, {0, 1}, {position.x, -position.y}, size);
}

// The " Title" suffixes keep the caption's objects from sharing a name with the widget it
// describes, since callers pass the widget's own name.
void Caption(GameObject* card, const std::string& name, const std::string& text, Vector2 position,
             float width = 210.0f) {
  menu_ui::Label(At(card, name + " Title Box", position, {width, 44}), name + " Title", text, 20,
                 TextAnchor::MiddleLeft, Palette::dim, true);
}

// A choice chip: its own colour while off, the accent fill with dark text
// while on.
engine::Toggle* Chip(GameObject* card, const std::string& name, const std::string& label,
                     Vector2 position, float width = 118.0f) {
  // The chip object itself carries the off colour and the toggle, while a child filling it carries
  // the accent colour and serves as the toggle's graphic.
  GameObject* go = At(card, name, position, {width, 44});
  menu_ui::Paint(go, Palette::panelLight);
  GameObject* on = menu_ui::Fill(go, name + " On");
  engine::Image* fill = menu_ui::Paint(on, Palette::accent, false);
  auto* toggle = go->AddComponent<engine::Toggle>();
  toggle->graphic = fill;
  menu_ui::Label(go, name + " Label", label, 18, TextAnchor::MiddleCenter, Palette::text, true);
  return toggle;
}

}  // namespace

void BuildSettingsScreen(GameObject& canvas, MenuManager& menu) {
  const engine::UiTheme& theme = engine::UiTheme::Current();
  GameObject* panel = menu_ui::Fill(&canvas, "Settings Panel");
  menu.settingsPanel = panel;
  // Anchored to the panel's centre and shifted 24 units below it.
  GameObject* card = menu_ui::Rect(panel, "Settings Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                   {0, -24}, {1140, 500});
  menu_ui::Paint(card, Palette::panel);
  // Anchored to both top corners, so this 4-unit strip follows the card's width.
  menu_ui::Paint(
      menu_ui::Rect(card, "Settings Card Edge", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 4}),
      Palette::accent, false);

  // Left column: sound, picture, name, race time.
  const float lx = 30, lv = 250;
  // Captions start at x 30 and are 210 wide, ending at 240, which leaves 10 units before the
  // controls at 250.
  Caption(card, "Master Volume", "MASTER VOLUME", {lx, 30});
  // The bar is 24 high against the caption's 44, so it starts 10 lower to share the same centre:
  // 30 + 22 = 40 + 12 = 52.
  GameObject* bar = At(card, "Master Volume", {lv, 40}, {300, 24});
  menu_ui::Paint(bar, Palette::track);
  auto* slider = bar->AddComponent<engine::Slider>();
  GameObject* fill = menu_ui::Fill(bar, "Master Volume Fill");
  menu_ui::Paint(fill, Palette::fill, false);
  slider->fillRect = fill->GetComponent<engine::RectTransform>();
  GameObject* knob =
      menu_ui::Rect(bar, "Master Volume Handle", {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {18, 12});
  menu_ui::Paint(knob, Palette::text, false);
  slider->handleRect = knob->GetComponent<engine::RectTransform>();
  // The same 0 to 1 range that settings_store::MasterVolume() clamps to, so a stored volume always
  // fits the slider.
  slider->SetRange(0.0f, 1.0f);
  slider->SetValueWithoutNotify(1.0f);
  menu.masterVolume = slider;

  Caption(card, "Graphic Level", "GRAPHICS", {lx, 90});
  GameObject* dd = At(card, "Graphic Level", {lv, 90}, {300, 44});
  menu_ui::Paint(dd, theme.color("field"));
  auto* dropdown = dd->AddComponent<engine::Dropdown>();
  GameObject* caption = menu_ui::Fill(dd, "Graphic Level Caption Fill", {14, 0, 14, 0});
  dropdown->captionText =
      menu_ui::Label(caption, "Graphic Level Caption", "", 20, TextAnchor::MiddleLeft);
  // The level names from the string tables ("menu.quality.Low" ...), in the
  // current language.
  auto* names = dd->AddComponent<LocalizedOptions>();
  // Options are added in the order of the quality levels, so an option's position is the level's
  // number. The selection set below depends on that; sorting or skipping an entry would make the
  // dropdown name the wrong level.
  for (const engine::QualityLevel& q : engine::GraphicsQuality::levels()) {
    std::string upper = q.name;
    // The cast to unsigned char is required because toupper is undefined for negative char values
    // other than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A level named "Low" gives the key "menu.quality.Low" and the plain text "LOW"; the key keeps
    // the original case.
    names->options.push_back({"menu.quality." + q.name, upper});
  }
  // Runs after the last option is added and before a level is selected from the list.
  names->Apply();
  dropdown->SetValueWithoutNotify(engine::GraphicsQuality::GetQualityLevel());
  menu.graphicLevel = dropdown;

  Caption(card, "Player Name", "NAME", {lx, 150});
  GameObject* nameGo = At(card, "Player Name", {lv, 150}, {300, 44});
  menu_ui::Paint(nameGo, theme.color("field"));
  auto* field = nameGo->AddComponent<engine::InputField>();
  // Names show in race tags and results: a few words at most.
  field->characterLimit = 24;
  // The typed text and the placeholder share this box, so both start at the same 14-unit inset.
  GameObject* textBox = menu_ui::Fill(nameGo, "Player Name Text Box", {14, 0, 14, 0});
  field->textComponent =
      menu_ui::Label(textBox, "Player Name Text", "", 20, TextAnchor::MiddleLeft);
  engine::Text* hint = menu_ui::Label(textBox, "Player Name Placeholder", "(玩家)", 20,
                                      TextAnchor::MiddleLeft, theme.color("placeholder"));
  field->placeholder = hint;
  menu.playerName = field;

  Caption(card, "Race Time", "RACE TIME", {lx, 210});
  // Two chips of 145 with a gap of 10 end at 550, level with the 300-wide controls above them.
  menu.dayEnv = Chip(card, "Day Env", "DAY", {lv, 210}, 145);
  menu.nightEnv = Chip(card, "Night Env", "NIGHT", {lv + 155, 210}, 145);

  // Right column: the controls.
  const float rx = 590;
  Caption(card, "Steering", "STEERING (TOUCH SCREENS)", {rx, 30}, 400);
  // Chips are 118 wide at steps of 128, leaving gaps of 10; the last ends at 590 + 384 + 118 =
  // 1092, inside the 1140 card. Their order matches settings_store::kSteeringModes.
  menu.mobileTouchSteer = Chip(card, "Touch Steer", "TOUCH", {rx, 74});
  menu.mobileTiltSteer = Chip(card, "Tilt Steer", "TILT", {rx + 128, 74});
  menu.mobileWheelSteer = Chip(card, "Wheel Steer", "WHEEL", {rx + 256, 74});
  menu.mobileJoystickSteer = Chip(card, "Joystick Steer", "JOYSTICK", {rx + 384, 74});
  // On a touch screen this label is not created at all, so a lookup of "Desktop Steering" must
  // expect nothing there.
  if (!engine::Input::touchSupported())
    menu_ui::Label(At(card, "Desktop Steering Box", {rx, 122}, {520, 30}), "Desktop Steering",
                   "Here the keyboard and the controller drive.", 18, TextAnchor::MiddleLeft,
                   Palette::dim);

  // The caption is narrowed to 240 to end at 830, before the chip at 846, which lines up under the
  // third steering chip.
  Caption(card, "Auto Acceleration", "AUTO ACCELERATION", {rx, 160}, 240);
  menu.mobileAutoAcceleration = Chip(card, "Auto Acceleration", "ON", {rx + 256, 160});

  Caption(card, "Button Layout", "BUTTON LAYOUT", {rx, 210}, 240);
  menu.lhsControls = Chip(card, "Left Handed", "LEFT", {rx + 256, 210});
  menu.rhsControls = Chip(card, "Right Handed", "RIGHT", {rx + 384, 210});

  // The keys, for a desktop.
  const char* rows[][3] = {{"", "KEYBOARD", "CONTROLLER"},
                           {"Drive", "W A S D / arrows", "left stick, triggers"},
                           {"Handbrake · Nitro", "Space · Shift", "A · X"},
                           {"Pause · Back", "Escape", "Start · B"},
                           {"Menu: browse", "Left / Right, Q / E", "LB / RB"}};
  float y = 300;
  // Five rows at steps of 38 from 300 put the last at 452, ending at 482 within the card's 500.
  // Another row would start at 490 and run past the edge.
  for (const auto& row : rows) {
    // An empty first cell marks the heading row, which gets the accent colour.
    const engine::Color head = row[0][0] ? Palette::text : Palette::accent;
    // Object names come from the keyboard column because the heading's first cell is empty; its
    // texts must stay distinct to keep the names distinct.
    menu_ui::Label(At(card, std::string("Keys ") + row[1] + " Box", {lx, y}, {260, 30}),
                   std::string("Keys ") + row[1], row[0], 18, TextAnchor::MiddleLeft, Palette::dim,
                   true);
    menu_ui::Label(At(card, std::string("Keys Key ") + row[1] + " Box", {300, y}, {300, 30}),
                   std::string("Keys Key ") + row[1], row[1], 18, TextAnchor::MiddleLeft, head,
                   true);
    menu_ui::Label(At(card, std::string("Keys Pad ") + row[1] + " Box", {620, y}, {300, 30}),
                   std::string("Keys Pad ") + row[1], row[2], 18, TextAnchor::MiddleLeft, head,
                   true);
    y += 38;
  }
}
