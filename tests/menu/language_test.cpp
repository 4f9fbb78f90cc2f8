// Choosing the language: LanguageSelection (save record, save file, every
// bound text re-rendered, the Arabic reset and fix), the options panel
// GlobalOptions, and the Arabic fix of digits and diacritics.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/data_directory.h"
#include "engine/core/log.h"
#include "engine/locale/arabic_fix.h"
#include "engine/locale/localization.h"
#include "engine/locale/localized_text.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "menu/global_options.h"
#include "menu/language_selection.h"
#include "shell/save/save_data.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/support/engine_test.h"

namespace {

using engine::Localization;

// Each test gets its own temporary data directory, a default save record and a fresh "Menu" scene
// holding one LanguageSelection. A test calls that component, then checks three places which must
// agree: the save record, the localization service and the text widgets.
class LanguageTest : public EngineTest {
 protected:
  // The data directory is redirected before anything can save, so SavedGame.json lands in the
  // temporary folder. The scene is loaded before the object is created, because the object has to
  // live in it.
  void SetUp() override {
    engine::DataDirectory::SetOverride(dir_.path());
    SaveData::SetInstance(SaveData{});
    engine::SceneManager::RegisterScene("Menu", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("Menu");
    selection_ = engine::GameObject::Create("Languages")->AddComponent<LanguageSelection>();
  }
  // The save record is one shared instance, so the language a test stored would otherwise reach
  // the next test.
  void TearDown() override { SaveData::SetInstance(SaveData{}); }
  // Makes a text widget on an object named after its key and binds it. The default text is set
  // before Bind; it is what the widget shows again in a language without a table.
  static engine::Text* Bound(const char* key, const char* defaultText) {
    auto* t = engine::GameObject::Create(key)->AddComponent<engine::Text>();
    t->text = defaultText;
    engine::LocalizedText::Bind(t, key);
    return t;
  }
  bool SaveFileExists() const { return std::filesystem::exists(dir_ / "SavedGame.json"); }

  test::TempDir dir_;
  LanguageSelection* selection_ = nullptr;
};

// The cases run in order on one component and each starts from the language the case before left.
// "Klingon" must therefore still show English, not the initial language. Upper and lower case in
// the name don't matter.
TEST_F(LanguageTest, SelectingALanguageStoresItSavesAndReRendersEveryText) {
  engine::Text* back = Bound("common.back", "返回");
  int raised = 0;
  selection_->onLenguageChange.AddListener([&] { ++raised; });
  struct Case {
    const char* name;
    bool accepted;
    Language stored;
    const char* back;
  };
  const Case cases[] = {
      {"english", true, Language::English, "Back"},
      {"Klingon", false, Language::English, "Back"},  // unknown: nothing changes
      {"ARABIC", true, Language::Arabic, "رجوع"},
      {"French", true, Language::French, "返回"},  // no table: the default texts
      {"chinesesimplified", true, Language::ChineseSimplified, "返回"},
  };
  // Running total to compare with the listener's count: 1, 1, 2, 3, 4 over the five cases. A
  // refused name must not raise the event.
  int accepted = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(selection_->SelectLanguage(c.name), c.accepted) << c.name;
    accepted += c.accepted ? 1 : 0;
    EXPECT_EQ(SaveData::Instance().language, c.stored) << c.name;
    EXPECT_EQ(Localization::Instance().currentLanguage(), LanguageName(c.stored)) << c.name;
    EXPECT_EQ(back->text, c.back) << c.name;
    EXPECT_EQ(raised, accepted) << c.name;
  }
  EXPECT_TRUE(SaveFileExists());
}

TEST_F(LanguageTest, AnUnknownNameSavesNothing) {
  engine::LogCapture log;
  EXPECT_FALSE(selection_->SelectLanguage("Elvish"));
  EXPECT_FALSE(SaveFileExists());
  // The default record's language is ChineseSimplified, so this shows that the refused name left
  // it alone.
  EXPECT_EQ(SaveData::Instance().language, Language::ChineseSimplified);
  EXPECT_TRUE(log.Contains("Elvish"));
}

// Two bound texts and one unbound text tell the two mechanisms apart: bound texts are looked up by
// key, while the score has only its digits converted by FixArabicText.
TEST_F(LanguageTest, LeavingArabicResetsEveryTextFirstAndArabicFixesDigits) {
  engine::Text* back = Bound("common.back", "返回");
  engine::Text* ok = Bound("common.ok", "确定");
  auto* score = engine::GameObject::Create("Score")->AddComponent<engine::Text>();
  score->text = "12 / 30";
  auto* fix = score->gameObject()->AddComponent<engine::FixArabicText>();
  // The fix must come from the language change, not from the component's start. Nothing in the
  // test calls Fix() before the score is checked.
  fix->fixAtStart = false;
  engine().Frame();

  ASSERT_TRUE(selection_->SelectLanguage("Arabic"));
  EXPECT_EQ(score->text, "١٢ / ٣٠");
  EXPECT_EQ(back->text, "رجوع");

  // Capturing begins after the switch to Arabic, so the count covers only the switch away from it.
  engine::LogCapture log;
  ASSERT_TRUE(selection_->SelectLanguage("English"));
  // The score has no LocalizedText and adds nothing to the two.
  EXPECT_EQ(log.Count("Resetting........."), 2);  // one per localized text
  EXPECT_EQ(back->text, "Back");
  EXPECT_EQ(ok->text, "OK");
  // Not Arabic: the fix leaves texts alone.
  score->text = "12";
  fix->Fix();
  EXPECT_EQ(score->text, "12");
}

// Writes the record directly instead of calling SelectLanguage, as if it had just been loaded. The
// static ApplySavedLanguage alone has to carry it to the service.
TEST_F(LanguageTest, TheSavedLanguageIsAppliedToTheService) {
  SaveData::Instance().language = Language::Arabic;
  LanguageSelection::ApplySavedLanguage();
  EXPECT_EQ(Localization::Instance().currentLanguage(), "Arabic");
  EXPECT_TRUE(Localization::Instance().isRightToLeft());
}

// tashkeel true keeps the diacritics and false strips them; hindu true turns 0-9 into Arabic-Indic
// digits. In "1/3" only the digits change, and the slash and the character order stay.
TEST(ArabicFix, DigitsAndDiacritics) {
  struct Case {
    const char* in;
    bool tashkeel, hindu;
    const char* out;
  };
  const Case cases[] = {
      {"لفة 1/3", true, true, "لفة ١/٣"},
      {"0123456789", true, true, "٠١٢٣٤٥٦٧٨٩"},
      {"لفة 1/3", true, false, "لفة 1/3"},
      {"بِسْمِ", false, false, "بسم"},                            // diacritics dropped
      {"بِسْمِ", true, false, "بِسْمِ"},                             // kept
      {"<size=40>2</size>", true, true, "<size=40>٢</size>"},  // the tag's digits stay
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::FixArabic(c.in, c.tashkeel, c.hindu), c.out) << c.in;
}

// Adds the options panel with its three widgets to the language fixture.
class GlobalOptionsTest : public LanguageTest {
 protected:
  void SetUp() override {
    // The base set-up loads the scene, so it has to come before the objects below are created.
    LanguageTest::SetUp();
    auto* go = engine::GameObject::Create("Options");
    active_ = engine::GameObject::Create("Active")->AddComponent<engine::Toggle>();
    auto_ = engine::GameObject::Create("Auto")->AddComponent<engine::Toggle>();
    dropdown_ = engine::GameObject::Create("Dropdown")->AddComponent<engine::Dropdown>();
    options_ = go->AddComponent<GlobalOptions>();
    options_->activeToggle = active_;
    options_->languageAutoToggle = auto_;
    options_->languageDropdown = dropdown_;
    // The widgets are assigned before this first frame, so the panel finds them when it starts and
    // the tests meet a filled dropdown.
    engine().Frame();
  }
  // Looks an option up by its text, which is the plain language name. It gives -1 when the name is
  // absent.
  int IndexOf(const std::string& language) const {
    for (size_t i = 0; i < dropdown_->options.size(); ++i)
      if (dropdown_->options[i].text == language) return static_cast<int>(i);
    return -1;
  }
  engine::Toggle *active_ = nullptr, *auto_ = nullptr;
  engine::Dropdown* dropdown_ = nullptr;
  GlobalOptions* options_ = nullptr;
};

TEST_F(GlobalOptionsTest, ThePanelFollowsTheServiceAndDrivesIt) {
  Localization& l = Localization::Instance();
  EXPECT_TRUE(active_->isOn());
  EXPECT_FALSE(auto_->isOn());
  EXPECT_EQ(dropdown_->options.size(), l.availableLanguages().size());
  EXPECT_EQ(dropdown_->value(), IndexOf("ChineseSimplified"));

  // The dropdown switches the language; a change elsewhere moves the dropdown.
  engine::LogCapture log;
  dropdown_->SetValue(IndexOf("English"));
  EXPECT_EQ(l.currentLanguage(), "English");
  EXPECT_TRUE(log.Contains("language changed : English"));
  // The opposite direction: the service changes and the panel has to follow without the dropdown
  // being touched.
  l.SetCurrentLanguage("Arabic");
  EXPECT_EQ(dropdown_->value(), IndexOf("Arabic"));

  // Active toggle both ways; following the device locks the dropdown.
  active_->SetIsOn(false);
  EXPECT_FALSE(l.active());
  l.SetActive(true);
  EXPECT_TRUE(active_->isOn());
  auto_->SetIsOn(true);
  EXPECT_TRUE(l.followDevice());
  EXPECT_FALSE(dropdown_->interactable);
  auto_->SetIsOn(false);
  EXPECT_TRUE(dropdown_->interactable);

  // A new list rebuilds the options.
  l.SetAvailableLanguages({"ChineseSimplified", "English", "Arabic"});
  EXPECT_EQ(dropdown_->options.size(), 3u);
  // The selection is found again by name: Arabic is still current and stands third in the new
  // list, so the index is 2.
  EXPECT_EQ(dropdown_->value(), 2);
}

}  // namespace
