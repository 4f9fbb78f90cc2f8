// The localization service: language names, fallback to the default
// language, formatted texts, following the device, re-rendering bound texts
// when the language changes, and the shipped tables being complete.
#include "engine/locale/localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/locale/localized_text.h"
#include "engine/render/rich_text.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/ui/text.h"
#include "tests/support/engine_test.h"

using engine::Localization;

namespace {

// ChineseSimplified is the default language, so this table also answers for keys the others lack.
// The "ui." keys serve the widget binding test: one is a widget's own name, the other a parent's
// name followed by the child's.
constexpr const char* kChinese = R"({"language": "ChineseSimplified",
  "texts": {"greet": "你好", "only.default": "只有中文", "laps": "{0}/{1} 圈",
            "ui.Quit Label": "退出", "ui.Exit Button Text": "离开"}})";
constexpr const char* kEnglish = R"({"language": "English",
  "texts": {"greet": "Hello", "laps": "Lap {0} of {1}", "ui.Quit Label": "QUIT",
            "ui.Exit Button Text": "EXIT"}})";
// Holds a single text, enough to show the right-to-left switch.
constexpr const char* kArabic = R"({"language": "Arabic", "rightToLeft": true,
  "texts": {"greet": "مرحبا"}})";

class LocalizationTest : public EngineTest {
 protected:
  void SetUp() override {
    Localization& l = loc();
    // A table that fails to load ends the set-up with the parser's reason, and the test body is
    // not run.
    for (const char* t : {kChinese, kEnglish, kArabic}) {
      std::string error;
      ASSERT_TRUE(l.LoadTable(t, &error)) << error;
    }
  }
  static Localization& loc() { return Localization::Instance(); }
};

TEST_F(LocalizationTest, LanguageNamesAreParsedIgnoringCaseAndUnknownNamesKeepTheCurrentOne) {
  struct Case {
    const char* name;
    bool accepted;
    const char* current;  // after the call, starting from English
  };
  // Names must match in full apart from case: a trailing space or a mere beginning is refused.
  // "Unknown" is itself a listed language, so it is accepted.
  const Case cases[] = {
      {"english", true, "English"},
      {"ARABIC", true, "Arabic"},
      {"chinesesimplified", true, "ChineseSimplified"},
      {"Unknown", true, "Unknown"},
      {"Klingon", false, "English"},
      {"", false, "English"},
      {"English ", false, "English"},
      {"Engl", false, "English"},
  };
  for (const Case& c : cases) {
    // Starting from English each time shows that a refused name left the language alone, whatever
    // the row before had chosen.
    ASSERT_TRUE(loc().SetCurrentLanguage("English"));
    EXPECT_EQ(loc().SetCurrentLanguage(c.name), c.accepted) << c.name;
    EXPECT_EQ(loc().currentLanguage(), c.current) << c.name;
  }
}

TEST_F(LocalizationTest, MissingTextsFallBackToTheDefaultLanguageThenToTheCallersText) {
  struct Case {
    const char* language;
    bool active;
    const char* key;
    const char* expected;
  };
  // Lookup goes from the current table to the default table to the caller's text. For English,
  // "only.default" is found at the second step and "nowhere" at the third.
  const Case cases[] = {
      {"English", true, "greet", "Hello"},
      {"English", true, "only.default", "只有中文"},  // key missing in English
      {"French", true, "greet", "你好"},              // listed, but no table
      {"Arabic", true, "greet", "مرحبا"},
      {"English", false, "greet", "你好"},  // inactive: default texts
      {"English", true, "nowhere", "fallback"},
  };
  for (const Case& c : cases) {
    loc().SetCurrentLanguage(c.language);
    // Set on every row, so the inactive case does not carry over to the next one.
    loc().SetActive(c.active);
    EXPECT_EQ(loc().Get(c.key, "fallback"), c.expected) << c.language << " " << c.key;
  }
  // Find takes no fallback text, so a key that no table holds gives null.
  EXPECT_EQ(loc().Find("nowhere"), nullptr);
}

TEST_F(LocalizationTest, FormattedTextsFillNumberedArguments) {
  loc().SetCurrentLanguage("English");
  // The same argument list fits both languages, because each translation places the numbers
  // itself.
  EXPECT_EQ(loc().Format("laps", {"2", "5"}), "Lap 2 of 5");
  loc().SetCurrentLanguage("ChineseSimplified");
  EXPECT_EQ(loc().Format("laps", {"2", "5"}), "2/5 圈");
  // An argument that is not given, and braces that are no argument, stay as written.
  EXPECT_EQ(Localization::FormatText("{0} {2} {x} {", {"a"}), "a {2} {x} {");
  // An argument is inserted once, never read as a pattern itself.
  EXPECT_EQ(Localization::FormatText("{0}{1}", {"{1}", "b"}), "{1}b");
}

TEST_F(LocalizationTest, BrokenTablesAreRefusedWithTheReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // Several of these name English, so a table that was refused but partly stored would show in the
  // "greet" check at the end.
  const Case cases[] = {
      {"[1, 2]", "not a JSON object"},
      {"{\"language\": \"English\"", "not a JSON object"},
      {R"({"texts": {}})", "\"language\" missing"},
      {R"({"language": "English"})", "\"texts\" missing"},
      {R"({"language": "English", "texts": {"a": 3}})", "texts.a is not a text"},
      {R"({"language": "English", "rightToLeft": "yes", "texts": {}})", "\"rightToLeft\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(loc().LoadTable(c.json, &error)) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // The English table read before is still there.
  loc().SetCurrentLanguage("English");
  EXPECT_EQ(loc().Get("greet"), "Hello");
}

TEST_F(LocalizationTest, DeviceLocalesMapToListedLanguages) {
  struct Case {
    const char* locale;
    const char* language;  // "" for none
  };
  // Case, the separator and an encoding suffix make no difference. Region or script decides
  // between the two Chinese forms, and a bare "zh" means the simplified one. "hi_IN" gives the
  // listed language "Unknown", which is not the same as finding none.
  const Case cases[] = {
      {"zh_CN", "ChineseSimplified"},
      {"zh", "ChineseSimplified"},
      {"zh_TW", "ChineseTraditional"},
      {"zh-Hant-HK", "ChineseTraditional"},
      {"en_US.UTF-8", "English"},
      {"EN", "English"},
      {"ar_EG", "Arabic"},
      {"hi_IN", "Unknown"},
      {"C", ""},
      {"xx_YY", ""},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> got = loc().LanguageForLocale(c.locale);
    // An empty result is turned into "" to compare with the table's mark for none.
    EXPECT_EQ(got.value_or(""), c.language) << c.locale;
  }
}

TEST_F(LocalizationTest, FollowingTheDeviceTakesTheLanguageOfTheEnvironment) {
  const char* saved = std::getenv("LANG");
  // The value is copied because changing the environment may invalidate the pointer from getenv.
  // The pointer itself is later just tested for null, which keeps a variable that was unset apart
  // from an empty one.
  const std::string restore = saved ? saved : "";
  const char* savedList = std::getenv("LANGUAGE");
  const std::string restoreList = savedList ? savedList : "";
  // Taken out so that LANG alone is under test; it is put back at the end, since the environment
  // is shared by the whole process.
  unsetenv("LANGUAGE");
  setenv("LANG", "ar_EG.UTF-8", 1);
  // Following takes effect within this call; no frame is needed.
  loc().SetFollowDevice(true);
  EXPECT_TRUE(loc().followDevice());
  EXPECT_EQ(loc().currentLanguage(), "Arabic");
  EXPECT_TRUE(loc().isRightToLeft());
  // A device language that is not listed changes nothing.
  setenv("LANG", "xx_YY.UTF-8", 1);
  loc().SetFollowDevice(true);
  EXPECT_EQ(loc().currentLanguage(), "Arabic");
  if (saved)
    setenv("LANG", restore.c_str(), 1);
  else
    unsetenv("LANG");
  if (savedList) setenv("LANGUAGE", restoreList.c_str(), 1);
}

class LocalizedTextTest : public LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    // The scene's builder adds nothing, so the widgets are the ones a test makes.
    engine::SceneManager::RegisterScene("Texts", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("Texts");
  }
  static engine::Text* MakeText(const char* name, const char* text) {
    auto* t = engine::GameObject::Create(name)->AddComponent<engine::Text>();
    t->text = text;
    // A left alignment gives the right-to-left check a side to mirror.
    t->alignment = engine::TextAnchor::MiddleLeft;
    return t;
  }
};

TEST_F(LocalizedTextTest, BoundTextsReRenderWhenTheLanguageChangesAndHiddenOnesCatchUp) {
  // This own text is in no table, so seeing it again later proves that ResetToDefault went back to
  // the widget's original.
  engine::Text* greet = MakeText("Greet", "默认");
  engine::Text* laps = MakeText("Laps", "");
  engine::Text* hidden = MakeText("Hidden", "");
  engine::LocalizedText::Bind(greet, "greet");
  engine::LocalizedText::Bind(laps, "laps", {"1", "3"});
  engine::LocalizedText::Bind(hidden, "greet");
  engine().Frame();
  hidden->gameObject()->SetActive(false);
  EXPECT_EQ(greet->text, "你好");
  EXPECT_EQ(laps->text, "1/3 圈");

  int changes = 0;
  std::string from, to;
  loc().onLanguageChanged.AddListener([&](const std::string& o, const std::string& n) {
    ++changes;
    from = o;
    to = n;
  });
  // The name is given in lower case, but listeners receive the listed spelling "English".
  loc().SetCurrentLanguage("english");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(from, "ChineseSimplified");
  EXPECT_EQ(to, "English");
  // No frame runs in between: bound texts are rendered again inside the SetCurrentLanguage call.
  EXPECT_EQ(greet->text, "Hello");
  EXPECT_EQ(laps->text, "Lap 1 of 3");
  EXPECT_EQ(hidden->text, "你好");  // not re-rendered while hidden
  // The missed change is made up for during activation, again without a frame.
  hidden->gameObject()->SetActive(true);
  EXPECT_EQ(hidden->text, "Hello");

  // Choosing the same language again is no change.
  loc().SetCurrentLanguage("English");
  EXPECT_EQ(changes, 1);

  // Right to left: left and right alignments are mirrored, and put back.
  loc().SetCurrentLanguage("Arabic");
  EXPECT_EQ(greet->text, "مرحبا");
  EXPECT_EQ(greet->alignment, engine::TextAnchor::MiddleRight);
  loc().SetCurrentLanguage("English");
  EXPECT_EQ(greet->alignment, engine::TextAnchor::MiddleLeft);

  // Inactive: the default language's texts; reset: the unlocalized default.
  loc().SetActive(false);
  EXPECT_EQ(greet->text, "你好");
  greet->GetComponent<engine::LocalizedText>()->ResetToDefault();
  EXPECT_EQ(greet->text, "默认");

  // A destroyed text stops listening.
  engine::Destroy(laps->gameObject());
  engine().Frame();
  // The language stayed English while the service was inactive, so switching it on brings "Hello"
  // back. The reset text was still bound.
  loc().SetActive(true);
  EXPECT_EQ(greet->text, "Hello");
}

TEST_F(LocalizedTextTest, AScreenBindsItsTextsByWidgetName) {
  engine::Text* quit = MakeText("Quit Label", "QUIT");
  engine::Text* exit = MakeText("Text", "EXIT");  // a button's generic label
  engine::Text* other = MakeText("Text", "keep");
  engine::Text* free = MakeText("Score", "12");
  engine::GameObject* root = engine::GameObject::Create("Screen");
  engine::GameObject* button = engine::GameObject::Create("Exit Button");
  button->transform()->SetParent(root->transform(), false);
  quit->transform()->SetParent(root->transform(), false);
  exit->transform()->SetParent(button->transform(), false);
  other->transform()->SetParent(root->transform(), false);  // "Screen Text": no such key
  free->transform()->SetParent(root->transform(), false);
  root->SetActive(false);  // inactive widgets are bound too
  // Two of the four texts bind. "Quit Label" gives "ui.Quit Label", and the generic "Text" under
  // "Exit Button" gives "ui.Exit Button Text". "Score" has no key and keeps its own text.
  EXPECT_EQ(engine::LocalizedText::BindTree(root, "ui."), 2);
  root->SetActive(true);
  // The default language is still current, so the English words set by MakeText are replaced.
  EXPECT_EQ(quit->text, "退出");
  EXPECT_EQ(exit->text, "离开");
  EXPECT_EQ(other->text, "keep");
  EXPECT_EQ(free->text, "12");
  loc().SetCurrentLanguage("English");
  EXPECT_EQ(quit->text, "QUIT");
  EXPECT_EQ(exit->text, "EXIT");
}

TEST(RichTextEscape, FreeTextShowsAsTypedInsideRichText) {
  const std::string name = "<size=80>Big</size><color=red>";
  // The name itself contains tags; only the outer bold pair may act as markup.
  const std::string rich = "<b>" + engine::EscapeRichText(name) + "</b> 1st";
  EXPECT_EQ(engine::StripRichText(rich), name + " 1st");
  const auto runs = engine::ParseRichText(rich, engine::TextStyleBase{});
  ASSERT_EQ(runs.size(), 2u);  // the bold name, then the plain rest
  EXPECT_TRUE(runs[0].bold);
  // 14 is the size of a default TextStyleBase; had the typed size tag been obeyed, it would be 80.
  EXPECT_EQ(runs[0].size, 14.0f);
  EXPECT_EQ(engine::EncodeUtf8(runs[0].text), name);
  // Text without '<' is unchanged, and a typed "</noparse>" stays literal too.
  EXPECT_EQ(engine::EscapeRichText("Ann 安"), "Ann 安");
  EXPECT_EQ(engine::StripRichText(engine::EscapeRichText("a</noparse><b>")), "a</noparse><b>");
}

// The shipped tables: every language has every key of the default table,
// with the same arguments, and no key the default lacks.
TEST(ShippedTables, EveryTableHasEveryTextWithTheSameArguments) {
  engine::EngineContext context;
  Localization& l = Localization::Instance();
  const std::vector<std::string> base = l.Keys("ChineseSimplified");
  // With no keys the loops below would check nothing and still pass.
  ASSERT_FALSE(base.empty());
  auto arguments = [](const std::string& text) {
    std::set<std::string> found;
    // Collects each brace pair with at most two characters inside, so "{0}/{1} 圈" gives {0} and
    // {1}, while a longer "{name}" is skipped. Being a set, it ignores order and repeats, which
    // translations may change.
    for (size_t i = text.find('{'); i != std::string::npos; i = text.find('{', i + 1)) {
      const size_t end = text.find('}', i);
      if (end != std::string::npos && end - i <= 3) found.insert(text.substr(i, end - i + 1));
    }
    return found;
  };
  for (const char* language : {"English", "Arabic"}) {
    ASSERT_TRUE(l.HasTable(language)) << language;
    // Needed besides the argument check: Get falls back to the default text for a missing key, and
    // that text would always have matching arguments.
    EXPECT_EQ(l.Keys(language), base) << language << " differs from the default table";
    for (const std::string& key : base) {
      // Get reads the current language, so it is switched back and forth for each key.
      l.SetCurrentLanguage("ChineseSimplified");
      const std::string zh = l.Get(key);
      l.SetCurrentLanguage(language);
      EXPECT_EQ(arguments(l.Get(key)), arguments(zh)) << language << " " << key;
    }
  }
  l.SetCurrentLanguage("Arabic");
  // The flag is separate from the texts, so the key comparison would not notice its loss.
  EXPECT_TRUE(l.isRightToLeft());
}

}  // namespace
