/*
 * Builds the environment panel in code: a frame with title and coins, then one button per look in
 * GameContent, each with caption, highlight, lock and description. Every button is also recorded
 * as a GameplayEnvironment, which EnvironmentSelection later uses to set locks, texts and
 * highlights. The child names "Lock" and "Description" are part of that link, as UpdateUI finds
 * them by name.
 */
#include "menu/environment_panel.h"

#include "content/builder/scene/game_content.h"
#include "menu/environment/environment_selection.h"
#include "menu/menu_ui_kit.h"

using engine::GameObject;
using engine::TextAnchor;
using menu_ui::Palette;

namespace {

// What each environment's button shows.
const char* Caption(const std::string& name) {
  if (name == "Night") return "NIGHT";
  if (name == "Evening") return "EVENING";
  if (name == "Mountains") return "MOUNTAINS";
  // "Day" and any name not listed above end here.
  return "DAY";
}

engine::Color Swatch(const content::EnvironmentLook& look) {
  const engine::Color& z = look.sky.zenith;
  const engine::Color& h = look.sky.horizon;
  return {(z.r + h.r) * 0.5f, (z.g + h.g) * 0.5f, (z.b + h.b) * 0.5f, 1.0f};
}

}  // namespace

EnvironmentSelection* BuildEnvironmentPanel(GameObject& parent) {
  GameObject* panel =
      menu_ui::Rect(&parent, "Environment Panel", {0, 0}, {0, 0}, {0, 0}, {118, 24}, {460, 150});
  menu_ui::Paint(panel, Palette::panel);
  auto* selection = panel->AddComponent<EnvironmentSelection>();
  GameObject* title =
      menu_ui::Rect(panel, "Env Title Box", {0, 1}, {0, 1}, {0, 1}, {16, -6}, {260, 30});
  menu_ui::Label(title, "Env Title", "ENVIRONMENT", 20, TextAnchor::MiddleLeft, Palette::text,
                 true);
  GameObject* coins =
      menu_ui::Rect(panel, "Env Coins Box", {1, 1}, {1, 1}, {1, 1}, {-16, -6}, {170, 30});
  selection->availableCoinsText =
      menu_ui::Label(coins, "Env Coins", "", 20, TextAnchor::MiddleRight, Palette::gold, true);

  // The click handlers hold this reference instead of the raw pointer, so a click after the
  // selection is gone does nothing.
  const engine::Ref<EnvironmentSelection> self(selection);
  const auto& looks = content::GameContent::Instance().environmentLooks();
  for (size_t i = 0; i < looks.size(); ++i) {
    const content::EnvironmentLook& look = looks[i];
    // Buttons are 100 wide with a gap of 8, starting at x = 16, 124, 232 and 340. The fourth ends
    // at 440 inside the 460 wide panel; a fifth would run to 548, so more looks need a wider
    // panel.
    const float x = 16.0f + static_cast<float>(i) * 108.0f;
    GameObject* go =
        menu_ui::Rect(panel, "Env " + look.name, {0, 1}, {0, 1}, {0, 1}, {x, -42}, {100, 70});
    const int number = look.number;
    engine::Button* button = menu_ui::MakeButton(go, "", Swatch(look), [self, number] {
      if (EnvironmentSelection* s = self.Get()) s->SelectEnvironment(number);
    });
    GameObject* caption = menu_ui::Rect(go, "Env " + look.name + " Caption", {0, 1}, {1, 1},
                                        {0.5f, 1}, {0, -6}, {0, 26});
    menu_ui::Label(caption, "Env " + look.name + " Label", Caption(look.name), 15,
                   TextAnchor::MiddleCenter, Palette::text, true);
    GameObject* highlight =
        menu_ui::Rect(go, "Highlight", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 6});
    menu_ui::Paint(highlight, Palette::accent, false);
    // Hidden until EnvironmentSelection marks the chosen environment.
    highlight->SetActive(false);
    // The lock covers the lower part, under the caption.
    GameObject* lock = menu_ui::Fill(go, "Lock", {0, 0, 0, 32});
    menu_ui::Paint(lock, {0.0f, 0.0f, 0.0f, 0.7f}, false);
    menu_ui::Label(lock, "Lock Text", "LOCKED", 13, TextAnchor::MiddleCenter, Palette::gold, true);
    GameObject* description =
        menu_ui::Rect(go, "Description", {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -4}, {104, 44});
    engine::Text* text = menu_ui::Label(description, "Description Text", "", 13,
                                        TextAnchor::UpperCenter, Palette::dim);
    // The unlock text has to break into lines to stay within the 104 wide box.
    text->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    GameplayEnvironment env;
    // The same number goes to SelectEnvironment on a click, so the highlight comparison there
    // finds this entry.
    env.environmentType = static_cast<EnvironmentEnum>(number);
    env.environmentSelectBtn = button;
    env.unlockAfterLevels = look.unlockAfterLevels;
    env.highlight = highlight;
    selection->environments.push_back(env);
  }
  return selection;
}
