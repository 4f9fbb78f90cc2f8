// The profile: the summary on the main screen, the profile dialog's name
// rules (code points after trimming, stored as typed), avatars with the
// stored number clamped, the language's flag and name, a failed store
// write keeping the dialog open, and a name with tags shown as typed.
#include <filesystem>
#include <memory>

#include "engine/app/data_directory.h"
#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/game_object.h"
#include "menu/player_profile_window.h"
#include "shell/save/save_data.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/menu/menu_fixture.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::UiQuery;

// Works the profile summary and its dialog by taps and frames, then reads the results from the
// stores and the texts on screen. A test calls OpenMenu first; OpenDialog then taps the summary's
// button and returns the dialog's component. The name and avatar are kept in PlayerPrefs, while
// the language is kept in the shared SaveData instance. That instance is replaced before and after
// each test, and its file is redirected to a temporary directory.
class ProfileTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    PlayerPrefs::SetInt("WELCOME_REWARD", 1);
    SaveData::SetInstance(SaveData{});
    engine::DataDirectory::SetOverride(dir_.path());  // the save file the language buttons write
  }
  void TearDown() override {
    // The redirect is dropped here because dir_ is a member and is destroyed with the fixture,
    // after TearDown.
    engine::DataDirectory::SetOverride({});
    SaveData::SetInstance(SaveData{});
    MenuTest::TearDown();
  }
  // Returns null when the panel is not found, so tests that use the pointer assert it first. A
  // fatal assertion is not possible here because the function returns a value.
  PlayerProfileWindow* OpenDialog() {
    EXPECT_TRUE(UiQuery::TapButton("Profile Button"));
    Frames(2);
    auto* panel = GameObject::Find("Profile Window Panel");
    EXPECT_TRUE(panel && panel->activeSelf());
    return panel ? panel->GetComponent<PlayerProfileWindow>() : nullptr;
  }
  test::TempDir dir_;
  // A panel that cannot be found counts as closed, the same as an inactive one.
  static bool DialogOpen() {
    auto* panel = GameObject::Find("Profile Window Panel");
    return panel && panel->activeSelf();
  }
};

TEST_F(ProfileTest, FirstStartShowsThePlaceholderNameAvatarZeroAndTheLanguage) {
  MenuManager& m = OpenMenu();
  EXPECT_EQ(UiQuery::TextOf("Profile Name Text"), "(玩家)");
  EXPECT_EQ(m.playerAvatarImage->sprite, m.avaterImages[0]);
  EXPECT_EQ(UiQuery::TextOf("Profile Language Text"), "ChineseSimplified");
  EXPECT_EQ(m.selectedCountryFlag->sprite, m.GetCountryFlag(40));
  // Without this check the line above would also pass if both sprites were null.
  EXPECT_NE(m.selectedCountryFlag->sprite, nullptr);
}

TEST_F(ProfileTest, TheNameNeedsThreeCharactersAfterTrimmingAndIsStoredAsTyped) {
  MenuManager& m = OpenMenu();
  struct Case {
    const char* typed;
    bool saved;
  };
  const Case cases[] = {
      {"  ab  ", false},  // two letters inside spaces
      {"李明", false},    // two Chinese characters (six bytes)
      {"李小明", true},   // three Chinese characters
      {" Ann ", true},    // stored with both spaces
      {"", false},       {"   ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A name saved by an earlier row must not satisfy a later one: after " Ann " is saved, the
    // empty row expects no key and the placeholder back in the summary.
    PlayerPrefs::DeleteKey("PlayerName");
    PlayerProfileWindow* w = OpenDialog();
    ASSERT_NE(w, nullptr);
    w->playerNameIF->SetText(c.typed);
    ASSERT_TRUE(UiQuery::TapButton("Profile Save Button"));
    Frames(2);
    EXPECT_EQ(PlayerPrefs::HasKey("PlayerName"), c.saved);
    EXPECT_EQ(UiQuery::TextOf("Profile Message"),
              c.saved ? PlayerProfileWindow::kSaved : PlayerProfileWindow::kTooShort);
    EXPECT_EQ(UiQuery::TextOf("Profile Name Text"), c.saved ? c.typed : "(玩家)");
    if (c.saved) {
      EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), c.typed);
    }
    // Saved: the dialog closes 1.5 s after the message; refused: it stays.
    Frames(90);
    EXPECT_EQ(DialogOpen(), !c.saved);
    // A refused dialog is still open and is closed by hand, so that the next row opens it from the
    // closed state.
    if (DialogOpen()) m.CloseProfileWindow();
  }
}

TEST_F(ProfileTest, ANameWithTagsShowsAsTyped) {
  OpenMenu();
  PlayerProfileWindow* w = OpenDialog();
  ASSERT_NE(w, nullptr);
  // One tag is left unclosed and one is a complete pair, so both forms have to stay visible.
  const std::string name = "<size=90><b>Max</b>";
  w->playerNameIF->SetText(name);
  EXPECT_TRUE(w->Save());
  EXPECT_EQ(UiQuery::TextOf("Profile Name Text"), name);
  // The text as displayed is compared too, since markup could be consumed there while the held
  // text still looks right.
  EXPECT_EQ(GameObject::Find("Profile Name Text")->GetComponent<engine::Text>()->displayedText(),
            name);
}

TEST_F(ProfileTest, AvatarsAreChosenStoredAndClampedOnRead) {
  // Stored before the menu opens, so the very first drawing of the summary already meets the bad
  // number.
  PlayerPrefs::SetInt("SELECTED_AVATAR", 99);
  MenuManager& m = OpenMenu();
  EXPECT_EQ(m.playerAvatarImage->sprite, m.avaterImages[0]) << "a stored 99 reads 0";
  PlayerProfileWindow* w = OpenDialog();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(UiQuery::TapButton("Avatar 3"));
  Frames(2);
  // The tap alone stores the number and updates both the preview and the main screen; the save
  // button is not involved.
  EXPECT_EQ(PlayerPrefs::GetInt("SELECTED_AVATAR"), 3);
  EXPECT_EQ(w->previewAvatarFrame->sprite, m.avaterImages[3]);
  EXPECT_EQ(m.playerAvatarImage->sprite, m.avaterImages[3]);
  // Out of range means avatar 0, not the nearest end: 1000 gives 0 and not the last avatar.
  for (int stored : {-1, 6, 1000}) {
    PlayerPrefs::SetInt("SELECTED_AVATAR", stored);
    m.UpdateProfile();
    EXPECT_EQ(m.SelectedAvatar(), 0) << stored;
  }
}

TEST_F(ProfileTest, LanguageNamesAndFlags) {
  MenuManager& m = OpenMenu();
  struct Case {
    Language language;
    const char* name;
    bool flag;
  };
  const Case cases[] = {
      {Language::English, "English", true},
      {Language::Arabic, "Arabic", true},
      {Language::Unknown, "HINDI", false},  // Unknown stands for Hindi
      {Language::French, "French", false},  // no entry: no flag
  };
  for (const Case& c : cases) {
    // The language is written straight into the save data, past the buttons, so UpdateProfile has
    // to be called to redraw the summary.
    SaveData::Instance().language = c.language;
    m.UpdateProfile();
    EXPECT_EQ(UiQuery::TextOf("Profile Language Text"), c.name);
    // A language without a flag disables the image. The Unknown row follows Arabic, so the earlier
    // flag has to disappear.
    EXPECT_EQ(m.selectedCountryFlag->enabled(), c.flag) << c.name;
    PlayerProfileWindow* w = OpenDialog();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(UiQuery::TextOf("Profile Window Language"), c.name);
    EXPECT_EQ(w->selectedLanguageCountryFlag->enabled(), c.flag) << c.name;
    m.CloseProfileWindow();
  }
}

// A store whose every write fails (a full disk).
class FailingStore final : public engine::PreferenceStore {
 public:
  // No entries are handed over, so no saved name comes with this store and the placeholder is the
  // text to expect.
  std::vector<engine::PrefEntry> TakeInitialEntries() override { return {}; }
  bool Put(std::string_view, const engine::PrefValue&) override { return false; }
  bool Erase(std::string_view) override { return false; }
  bool EraseAll() override { return false; }
  std::string Describe() const override { return "failing store"; }
  std::string LastError() const override { return "disk full"; }
};

TEST_F(ProfileTest, AFailedStoreWriteKeepsTheDialogOpenAndSaysNothingWasSaved) {
  OpenMenu();
  PlayerProfileWindow* w = OpenDialog();
  ASSERT_NE(w, nullptr);
  // Swapped in after the dialog is open, so that the save is what runs into the failing writes.
  // PlayerPrefs takes ownership of the store.
  PlayerPrefs::UseStore(std::make_unique<FailingStore>());
  engine::LogCapture log;
  w->playerNameIF->SetText("Lin Bo");
  EXPECT_FALSE(w->Save());
  // Longer than the wait after which a successful save has closed the dialog, so still being open
  // is not just the closing delay.
  Frames(120);
  EXPECT_TRUE(DialogOpen());
  // Only the success message is ruled out; the exact wording of the failure is left free.
  EXPECT_NE(UiQuery::TextOf("Profile Message"), PlayerProfileWindow::kSaved);
  EXPECT_TRUE(log.Contains("profile dialog stays open"));
  EXPECT_EQ(UiQuery::TextOf("Profile Name Text"), "(玩家)");
}

TEST_F(ProfileTest, TheDialogsLanguageButtonsSaveTheLanguageAndReRenderTheMenu) {
  OpenMenu();
  OpenDialog();
  struct Case {
    const char* button;
    Language saved;
    const char* career;
  };
  // The first start is in ChineseSimplified, so beginning with Arabic makes each tap a real change
  // of language. The dialog stays open across the rows.
  const Case cases[] = {
      {"Language Arabic Button", Language::Arabic, "المسيرة"},
      {"Language ChineseSimplified Button", Language::ChineseSimplified, "生涯"},
      {"Language English Button", Language::English, "CAREER"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(UiQuery::TapButton(c.button));
    Frames(2);
    EXPECT_EQ(SaveData::Instance().language, c.saved) << c.button;
    EXPECT_EQ(UiQuery::TextOf("Profile Window Language"), LanguageName(c.saved)) << c.button;
    EXPECT_EQ(UiQuery::TextOf("Profile Language Text"), LanguageName(c.saved)) << c.button;
    // This label lies outside the dialog, so it shows that the menu behind it was translated as
    // well.
    EXPECT_EQ(engine::GameObject::Find("Career Button Label")->GetComponent<engine::Text>()->text,
              c.career)
        << c.button;
  }
  // The buttons also write the save file, and it lands in the temporary directory because of the
  // override in SetUp.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "SavedGame.json"));
}

TEST_F(ProfileTest, EscapeClosesTheDialogBeforeAnythingElse) {
  MenuManager& m = OpenMenu();
  OpenDialog();
  // The back event is raised directly, in place of a key press. One event may close only the
  // dialog, and the menu must remain in Main.
  engine::EventSystem::onBack.Invoke();
  Frames(1);
  EXPECT_FALSE(DialogOpen());
  EXPECT_EQ(m.state, MenuManager::State::Main);
}

}  // namespace
