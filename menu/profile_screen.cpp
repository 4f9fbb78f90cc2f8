/*
 * Builds the profile card on the main panel and the profile dialog over the canvas, drawing the
 * avatars and flags in code instead of loading them. BuildProfileScreens first fills the menu's
 * picture lists, then lets Summary and Dialog create the widgets and store references to them in
 * the menu and the PlayerProfileWindow, and last asks the menu to fill them with the saved
 * profile. Click handlers hold Refs and look their targets up at each click, so they do nothing
 * once a target is gone.
 */
#include "menu/profile_screen.h"

#include <cmath>

#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_theme.h"
#include "menu/language_selection.h"
#include "menu/menu_manager.h"
#include "menu/menu_ui_kit.h"
#include "menu/player_profile_window.h"
#include "shell/save/save_data.h"

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using menu_ui::Palette;

namespace {

// Sets the number of helmet colours, pictures and avatar buttons alike, so button i always has
// picture i.
constexpr int kAvatars = 6;

engine::SpritePtr Picture(int w, int h, const std::function<Color(float, float)>& at) {
  auto tex = std::make_shared<engine::Texture>(w, h);
  tex->filter = engine::TextureFilter::Bilinear;
  tex->wrap = engine::TextureWrap::Clamp;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      tex->SetPixel(x, y,
                    at((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                       (static_cast<float>(y) + 0.5f) / static_cast<float>(h)));
  // Comes after the last SetPixel, so that the finished picture is what gets marked as changed.
  tex->MarkChanged();
  return engine::Sprite::FromTexture(tex);
}

// A driver's helmet in one of six colours, with a dark visor, on a plate.
engine::SpritePtr Avatar(int i) {
  static const Color kColors[kAvatars] = {{0.86f, 0.16f, 0.16f, 1}, {0.16f, 0.42f, 0.9f, 1},
                                          {0.98f, 0.76f, 0.12f, 1}, {0.18f, 0.7f, 0.32f, 1},
                                          {0.62f, 0.28f, 0.82f, 1}, {0.95f, 0.5f, 0.12f, 1}};
  // The remainder keeps the index inside the table for any i from 0 up; 6 would reuse the first
  // colour.
  const Color c = kColors[i % kAvatars];
  return Picture(64, 64, [c](float u, float v) {
    const float dx = u - 0.5f, dy = v - 0.55f;
    const float r = std::sqrt(dx * dx + dy * dy);
    // The tests run from the outside in: the plate beyond the circle, then the visor, then the
    // shell. The visor test has no right-hand limit of its own because this line has already cut
    // it off at the helmet's edge.
    if (r > 0.36f) return Color{0.1f, 0.13f, 0.18f, 1};
    if (v > 0.42f && v < 0.58f && u > 0.3f) return Color{0.08f, 0.09f, 0.12f, 1};  // visor
    // Darkens the shell away from its centre, from full colour at r = 0 to about 0.78 of it at r =
    // 0.36.
    const float shade = 1.0f - 0.6f * r;
    return Color{c.r * shade, c.g * shade, c.b * shade, 1};
  });
}

engine::SpritePtr ChinaFlag() {
  return Picture(48, 32, [](float u, float v) {
    // The factor 1.5 makes up for the 48 by 32 picture: 0.12 is then 3.84 pixels both across and
    // down, so the shape isn't stretched.
    const float dx = (u - 0.17f) * 1.5f, dy = v - 0.27f;
    const bool star = std::abs(dx) + std::abs(dy) < 0.12f;
    return star ? Color{1.0f, 0.87f, 0.0f, 1} : Color{0.87f, 0.16f, 0.06f, 1};
  });
}

engine::SpritePtr EnglishFlag() {
  return Picture(48, 32, [](float u, float v) {
    const float cx = std::abs(u - 0.5f), cy = std::abs(v - 0.5f);
    // The order of the tests is the order of the layers: the red cross hides its white border,
    // which hides the diagonals, and blue is what remains.
    if (cx < 0.06f || cy < 0.09f) return Color{0.8f, 0.07f, 0.18f, 1};
    if (cx < 0.1f || cy < 0.15f) return Color::White();
    const float d = std::abs(std::abs(u - 0.5f) * 0.667f - std::abs(v - 0.5f));
    if (d < 0.05f) return Color::White();
    return Color{0.0f, 0.14f, 0.49f, 1};
  });
}

engine::SpritePtr ArabicFlag() {
  return Picture(48, 32, [](float, float v) {
    return v > 0.4f && v < 0.6f ? Color::White() : Color{0.0f, 0.45f, 0.2f, 1};
  });
}

// Both anchors are the same point, so `size` is the real size and doesn't grow with the parent.
GameObject* At(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pivot,
               Vector2 position, Vector2 size) {
  return menu_ui::Rect(parent, name, anchor, anchor, pivot, position, size);
}

// Without a main panel no card is built and the menu's summary references stay as they were.
void Summary(MenuManager& menu) {
  GameObject* main = menu.mainPanel.Get();
  if (!main) return;
  GameObject* card = At(main, "Profile Button", {0, 0}, {0, 0}, {64, 16}, {340, 88});
  const engine::Ref<MenuManager> ref(&menu);
  // The whole card is the button; its pictures are painted without raycast, so they don't take the
  // pointer from it.
  menu_ui::MakeButton(card, "", Palette::panel, [ref] {
    if (MenuManager* m = ref.Get()) m->OpenProfileWindow();
  });
  menu.playerAvatarImage = menu_ui::Paint(
      At(card, "Profile Avatar", {0, 0.5f}, {0, 0.5f}, {12, 0}, {64, 64}), Color::White(), false);
  menu.playerNameText =
      menu_ui::Label(At(card, "Profile Name Box", {0, 1}, {0, 1}, {88, -8}, {240, 36}),
                     "Profile Name Text", "", 24, TextAnchor::MiddleLeft, Palette::text, true);
  // A long name runs on in one line instead of wrapping out of its 36-unit box.
  menu.playerNameText->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  menu.selectedCountryFlag = menu_ui::Paint(
      At(card, "Profile Flag", {0, 0}, {0, 0}, {88, 10}, {42, 28}), Color::White(), false);
  menu.selectedLanguage =
      menu_ui::Label(At(card, "Profile Language Box", {0, 0}, {0, 0}, {140, 8}, {190, 32}),
                     "Profile Language Text", "", 18, TextAnchor::MiddleLeft, Palette::dim, true);
}

// Everything hangs under one full-screen panel, so switching that panel on or off shows or hides
// the whole dialog.
void Dialog(GameObject& canvas, MenuManager& menu) {
  const engine::UiTheme& theme = engine::UiTheme::Current();
  GameObject* panel = menu_ui::Fill(&canvas, "Profile Window Panel");
  menu_ui::Paint(panel, {0.0f, 0.0f, 0.0f, 0.66f});  // catches pointers meant for what is under it
  GameObject* box = At(panel, "Profile Window Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {720, 440});
  menu_ui::Paint(box, Palette::panelLight);
  menu_ui::Paint(At(box, "Profile Window Edge", {0.5f, 1}, {0.5f, 1}, {0, 0}, {720, 4}),
                 Palette::accent, false);
  // The window component sits on the panel itself, so its own gameObject() is what the menu opens
  // and closes.
  auto* window = panel->AddComponent<PlayerProfileWindow>();
  window->_mainMenu = &menu;
  menu_ui::Label(At(box, "Profile Title Box", {0, 1}, {0, 1}, {30, -16}, {400, 44}),
                 "Profile Title", "个人资料", 30, TextAnchor::MiddleLeft, Palette::accent, true);

  // Avatars: a row of buttons, the chosen one large on the left.
  window->previewAvatarFrame =
      menu_ui::Paint(At(box, "Profile Avatar Preview", {0, 1}, {0, 1}, {30, -76}, {132, 132}),
                     Color::White(), false);
  for (int i = 0; i < kAvatars; ++i) {
    // The step of 84 leaves 12 units between the 72-wide buttons; the last one starts at 610 and
    // ends at 682, inside the 720-wide box.
    GameObject* b = At(box, "Avatar " + std::to_string(i), {0, 1}, {0, 1},
                       {190.0f + 84.0f * static_cast<float>(i), -76}, {72, 72});
    // No click handler is given here: SetupAvatarSelectButtons adds it along with the picture. The
    // order of this list decides which avatar each button stores.
    window->avatarSelectBtns.push_back(menu_ui::MakeButton(b, "", Color::White(), nullptr));
  }

  // Name.
  menu_ui::Label(At(box, "Profile Name Title Box", {0, 1}, {0, 1}, {190, -164}, {120, 48}),
                 "Profile Name Title", "名字", 20, TextAnchor::MiddleLeft, Palette::dim, true);
  GameObject* nameGo = At(box, "Profile Name", {0, 1}, {0, 1}, {310, -164}, {380, 48});
  menu_ui::Paint(nameGo, theme.color("field"));
  auto* field = nameGo->AddComponent<engine::InputField>();
  field->characterLimit = 24;
  // The typed text and the placeholder share this inset box, so they start at the same place.
  GameObject* textBox = menu_ui::Fill(nameGo, "Profile Name Text Box", {14, 0, 14, 0});
  field->textComponent =
      menu_ui::Label(textBox, "Profile Name Field Text", "", 22, TextAnchor::MiddleLeft);
  field->textComponent->supportRichText = false;  // shown as typed
  field->placeholder = menu_ui::Label(textBox, "Profile Name Placeholder", "(玩家)", 22,
                                      TextAnchor::MiddleLeft, theme.color("placeholder"));
  window->playerNameIF = field;

  // Language.
  window->selectedLanguageCountryFlag = menu_ui::Paint(
      At(box, "Profile Window Flag", {0, 1}, {0, 1}, {30, -240}, {54, 36}), Color::White(), false);
  window->languageName = menu_ui::Label(
      At(box, "Profile Window Language Box", {0, 1}, {0, 1}, {96, -236}, {290, 44}),
      "Profile Window Language", "", 22, TextAnchor::MiddleLeft, Palette::text, true);

  // The language buttons: the choice is saved and every screen re-renders.
  auto* selection = panel->AddComponent<LanguageSelection>();
  const engine::Ref<LanguageSelection> selectionRef(selection);
  const engine::Ref<PlayerProfileWindow> windowRef(window);
  const engine::Ref<MenuManager> owner(&menu);
  struct Choice {
    const char* language;
    const char* label;
  };
  const Choice choices[] = {
      {"ChineseSimplified", "简体中文"}, {"English", "English"}, {"Arabic", "العربية"}};
  for (int i = 0; i < 3; ++i) {
    const Choice c = choices[i];
    // The buttons start at 400, 500 and 600; the last ends at 692, so a fourth at this step
    // wouldn't fit in the box.
    GameObject* b = At(box, std::string("Language ") + c.language + " Button", {0, 1}, {0, 1},
                       {400.0f + 100.0f * static_cast<float>(i), -236}, {92, 44});
    menu_ui::MakeButton(
        b, c.label, Palette::button,
        [selectionRef, windowRef, owner, language = std::string(c.language)] {
          // The language is selected first, because the two refreshes after it read the saved
          // choice. The window and the menu summary each show it and are updated separately.
          if (LanguageSelection* l = selectionRef.Get()) l->SelectLanguage(language);
          if (PlayerProfileWindow* w = windowRef.Get()) w->UpdateLanguage();
          if (MenuManager* m = owner.Get()) m->UpdateProfile();
        },
        18);
  }

  // Alpha 0 keeps the line unseen until ShowMessage fades it in.
  window->messageText =
      menu_ui::Label(At(box, "Profile Message Box", {0, 0}, {0, 0}, {30, 100}, {660, 40}),
                     "Profile Message", "", 22, TextAnchor::MiddleLeft, Color{1, 1, 1, 0}, true);

  const engine::Ref<PlayerProfileWindow> ref(window);
  menu_ui::MakeButton(
      At(box, "Profile Save Button", {1, 0}, {1, 0}, {-28, 24}, {180, 58}), "保存",
      Palette::primary,
      [ref] {
        if (PlayerProfileWindow* w = ref.Get()) w->Save();
      },
      24);
  menu_ui::MakeButton(
      At(box, "Profile Close Button", {1, 0}, {1, 0}, {-222, 24}, {180, 58}), "关闭",
      Palette::button,
      [ref] {
        if (PlayerProfileWindow* w = ref.Get()) w->ExitThisDialog();
      },
      22);
  // Hidden only after the whole tree is built; the references stored above still reach the
  // inactive widgets.
  panel->SetActive(false);
  menu.profileWindowPanel = panel;
  const engine::Ref<MenuManager> menuRef(&menu);
  const engine::Ref<GameObject> panelRef(panel);
  // Registers the dialog with the menu as a pair of functions: whether it is open now, and how to
  // close it. The first tests the Ref before using it, so a destroyed panel counts as closed.
  menu.overlays.push_back({[panelRef] { return panelRef && panelRef->activeSelf(); },
                           [menuRef] {
                             if (MenuManager* m = menuRef.Get()) m->CloseProfileWindow();
                           }});
}

}  // namespace

void BuildProfileScreens(GameObject& canvas, MenuManager& menu) {
  // Cleared first, so building the screens again doesn't append a second set of pictures.
  menu.avaterImages.clear();
  for (int i = 0; i < kAvatars; ++i) menu.avaterImages.push_back(Avatar(i));
  const engine::SpritePtr china = ChinaFlag();
  // Both Chinese ids share one sprite, so either saved value finds a flag.
  menu.languages = {{static_cast<int>(Language::ChineseSimplified), china},
                    {static_cast<int>(Language::Chinese), china},
                    {static_cast<int>(Language::English), EnglishFlag()},
                    {static_cast<int>(Language::Arabic), ArabicFlag()}};
  Summary(menu);
  Dialog(canvas, menu);
  // Has to come last: the labels are created empty, and this call needs both the widgets and the
  // picture lists.
  menu.UpdateProfile();
}
