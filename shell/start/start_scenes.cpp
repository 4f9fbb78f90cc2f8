/*
 * Builds the consent and splash scenes in code. RegisterStartScenes hands the scene manager one
 * builder per scene name; each builder makes sure the fader exists, lays out a canvas and attaches
 * the controller that runs the scene. Controllers get their links and widgets as fields here,
 * while button callbacks reach back through Refs. Panels that may not be needed are left inactive
 * for the controllers to show.
 */
#include "shell/start/start_scenes.h"

#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_theme.h"
#include "menu/language_selection.h"
#include "menu/menu_ui_kit.h"
#include "shell/save/zenn_save_load.h"
#include "shell/services/services_config.h"
#include "shell/start/consent_script.h"
#include "shell/start/screen_fader.h"
#include "shell/start/zenn_splash_screen.h"

namespace {

using engine::GameObject;
using engine::TextAnchor;
using menu_ui::Palette;

GameObject* MakeCanvas(engine::Scene& scene, const std::string& name) {
  // The colours are taken from the theme first, because the backdrop below and the builders'
  // widgets are painted with them.
  Palette::FromTheme();
  GameObject* go = scene.CreateGameObject(name);
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->referenceResolution = engine::UiTheme::Current().referenceResolution;
  canvas->screenMatchMode = engine::ScreenMatchMode::Expand;
  go->AddComponent<engine::RectTransform>();
  menu_ui::Paint(menu_ui::Fill(go, name + " Backdrop"), Palette::panel);
  return go;
}

// Anchors and pivot are all in the middle, so position is the offset of the button's centre from
// the parent's centre, with y pointing up.
engine::Button* CentredButton(GameObject* parent, const std::string& name, const std::string& label,
                              engine::Vector2 position, engine::Vector2 size, engine::Color color,
                              std::function<void()> onClick) {
  GameObject* go =
      menu_ui::Rect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  return menu_ui::MakeButton(go, label, color, std::move(onClick), 24.0f);
}

void BuildConsentScene(engine::Scene& scene) {
  ScreenFader::Create();
  GameObject* canvas = MakeCanvas(scene, "Consent Canvas");
  // ConsentScript takes the holder's first child as its dialog, so the dialog must be the first
  // object made under it.
  GameObject* holder = menu_ui::Fill(canvas, "Consent");
  auto* consent = holder->AddComponent<ConsentScript>();
  const ServicesConfig& config = ServicesConfig::Shipped();
  consent->PrivacyPolicyLink = config.privacyPolicyLink;
  consent->TermConditionsLink = config.termConditionsLink;
  engine::Ref<ConsentScript> ref(consent);
  // Turns a ConsentScript method into a button callback. It holds a Ref, not the pointer, so a
  // press after the component is gone does nothing.
  auto call = [ref](void (ConsentScript::*method)()) {
    return [ref, method] {
      if (ConsentScript* c = ref.Get()) (c->*method)();
    };
  };

  GameObject* dialog = menu_ui::Rect(holder, "Consent Dialog", {0.5f, 0.5f}, {0.5f, 0.5f},
                                     {0.5f, 0.5f}, {0, 0}, {760, 460});
  menu_ui::Paint(dialog, Palette::panelLight);
  // The anchors span the dialog's width, so the size's x is added to it: 760 - 60 = 700 units
  // wide. The body below gets 760 - 80 = 680.
  GameObject* title =
      menu_ui::Rect(dialog, "Consent Title Box", {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-60, 50});
  menu_ui::Label(title, "Consent Title", "Your data, your choice", 34, TextAnchor::MiddleCenter,
                 Palette::gold, true);
  GameObject* body =
      menu_ui::Rect(dialog, "Consent Body Box", {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-80, 170});
  menu_ui::Label(
      body, "Consent Body",
      "With your consent this game records how it is played (races started and finished) "
      "in a file on this computer, shows ads chosen for you and receives messages. "
      "Without it nothing is recorded, ads are not personalised and no messages are received.",
      21, TextAnchor::UpperLeft, Palette::text);
  CentredButton(dialog, "Privacy Policy Button", "Privacy Policy", {-170, -100}, {280, 44},
                Palette::button, call(&ConsentScript::openPrivacyPolicy));
  CentredButton(dialog, "Terms Button", "Terms & Conditions", {170, -100}, {280, 44},
                Palette::button, call(&ConsentScript::openTermPolicy));
  CentredButton(dialog, "No Button", "No", {-170, -175}, {280, 60}, Palette::red,
                call(&ConsentScript::No));
  // ConsentScript::Start looks this button up by name under the dialog to give it the focus;
  // renaming it or moving it deeper would lose that.
  CentredButton(dialog, "Yes Button", "Yes", {170, -175}, {280, 60}, Palette::green,
                call(&ConsentScript::Yes));
  // Left hidden so that a player whose yes is stored does not see it; ConsentScript::Start shows
  // it when an answer is needed.
  dialog->SetActive(false);
}

// The languages offered on the first run, with the names the buttons show.
struct Offered {
  Language language;
  const char* label;
};
// The order here is the order of the buttons from left to right.
constexpr Offered kOffered[] = {{Language::ChineseSimplified, "简体中文"},
                                {Language::English, "English"},
                                {Language::Arabic, "العربية"},
                                {Language::ChineseTraditional, "繁體中文"},
                                {Language::Spanish, "Español"},
                                {Language::French, "Français"},
                                {Language::German, "Deutsch"}};

void BuildSplashScene(engine::Scene& scene) {
  ScreenFader::Create();
  GameObject* canvas = MakeCanvas(scene, "Splash Canvas");
  GameObject* titleBox = menu_ui::Rect(canvas, "Title Box", {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {0.5f, 0.5f}, {0, 90}, {900, 140});
  menu_ui::Label(titleBox, "Title", "RACER", 110, TextAnchor::MiddleCenter, Palette::gold, true);
  GameObject* versionBox =
      menu_ui::Rect(canvas, "Version Box", {0, 0}, {0, 0}, {0, 0}, {24, 18}, {600, 36});
  // Empty until the splash controller fills in the version on its start.
  engine::Text* version =
      menu_ui::Label(versionBox, "Version Text", "", 22, TextAnchor::LowerLeft, Palette::dim);

  GameObject* languages = menu_ui::Rect(canvas, "Language Select Screen", {0.5f, 0.5f},
                                        {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -150}, {1160, 200});
  menu_ui::Paint(languages, Palette::panelLight);
  GameObject* askBox =
      menu_ui::Rect(languages, "Language Ask Box", {0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {0, 40});
  menu_ui::Label(askBox, "Language Ask", "Language / 语言", 26, TextAnchor::MiddleCenter,
                 Palette::text, true);
  // The buttons fetch this component from the panel when pressed, so it must sit on the panel
  // itself.
  languages->AddComponent<LanguageSelection>();
  engine::Ref<GameObject> panel(languages);
  for (int i = 0; i < static_cast<int>(std::size(kOffered)); ++i) {
    const Offered offer = kOffered[i];
    // Centres run from -480 to -480 + 160 * 6 = 480. With buttons 150 wide the gaps are 10 and the
    // outer edges lie at 555 either side, inside the panel's 580. An eighth entry would be centred
    // at 640, outside it.
    const float x = -480.0f + 160.0f * static_cast<float>(i);
    // The object name and the language passed on both come from LanguageName, while the label is
    // only what the player reads.
    CentredButton(
        languages, std::string(LanguageName(offer.language)) + " Button", offer.label, {x, -20},
        {150, 60}, Palette::button, [offer, panel] {
          if (GameObject* p = panel.Get()) {
            p->GetComponent<LanguageSelection>()->SelectLanguage(LanguageName(offer.language));
            p->SetActive(false);
          }
        });
  }
  // Hidden only after its contents are built; the splash controller shows it if no language screen
  // has been shown before.
  languages->SetActive(false);

  auto* splash = scene.CreateGameObject("SplashScreen")->AddComponent<Zenn_SplashScreen>();
  splash->versionNoText = version;
  splash->languageSelectScreen = languages;
}

}  // namespace

// The splash name must equal ConsentScript's SplashScreen field, which is what the consent scene
// loads when it is done.
void RegisterStartScenes() {
  engine::SceneManager::RegisterScene(kConsentSceneName,
                                      [](engine::Scene& s) { BuildConsentScene(s); });
  engine::SceneManager::RegisterScene(kSplashSceneName,
                                      [](engine::Scene& s) { BuildSplashScene(s); });
}
