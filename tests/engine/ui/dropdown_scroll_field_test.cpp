// Dropdowns, scroll views with clipping and input fields with multi-byte
// text, operated by taps, keys and an input method's events.
#include <string>
#include <vector>

#include "engine/render/draw_list_2d.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// Drives dropdowns, scroll views and input fields as a player would: each fixture builds a small
// screen on top of UiTest, the tests send taps, touches, wheel turns, keys or input method events,
// and then run frames so that the UI takes them in. Results are read from the component, from the
// listeners' records and from what UiQuery finds on the screen. The table-driven tests call SetUp
// and TearDown themselves to give each case a new screen, so the fixtures must stand being set up
// repeatedly on one object.
class DropdownTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The table test calls SetUp again on the same fixture object, so records of the case before
    // would otherwise still be here.
    changes_.clear();
    auto* go = Widget("Difficulty", {640, 500}, {300, 60});
    go->AddComponent<Image>();
    dropdown_ = go->AddComponent<Dropdown>();
    auto* caption = Widget("Difficulty Caption", {150, 30}, {280, 60}, go);
    dropdown_->captionText = caption->AddComponent<Text>();
    dropdown_->AddOptions({"简单", "中等", "困难"});
    // Starts on the middle option, so a case can move either way. It is set before the listener is
    // added and without notice, so changes_ starts empty.
    dropdown_->SetValueWithoutNotify(1);
    dropdown_->onValueChanged.AddListener([this](int v) { changes_.push_back(v); });
    MakeButton("Below", {640, 100});
    Frames();
  }
  // "outside": a tap away from the dropdown and its list.
  void Tap(const std::string& name) {
    if (name == "outside") {
      InputSimulator::TouchBegin(0, {100, 650});
      InputSimulator::TouchEnd(0);
    } else {
      ASSERT_TRUE(UiQuery::Tap(GameObject::Find(name))) << name;
    }
    Frames(2);
  }
  Dropdown* dropdown_ = nullptr;
  std::vector<int> changes_;
};

TEST_F(DropdownTest, ChoosingAnOptionSetsTheValueTellsOnceAndCloses) {
  struct Case {
    const char* name;
    std::vector<const char*> taps;
    std::vector<KeyCode> keys;  // after the taps
    int value;
    std::vector<int> changes;
  };
  using K = KeyCode;
  // Every case starts at option 1. In "keys", Return opens the list, UpArrow goes from 1 to 0 and
  // Return takes it. In the last case two DownArrows go from 1 to 2 and then round to 0, without
  // leaving the list for the button below. Choosing the current option reports no change.
  const Case cases[] = {
      {"tap an option", {"Difficulty", "Difficulty Item 2"}, {}, 2, {2}},
      {"tap the chosen option", {"Difficulty", "Difficulty Item 1"}, {}, 1, {}},
      {"tap outside", {"Difficulty", "outside"}, {}, 1, {}},
      {"keys", {}, {K::Return, K::UpArrow, K::Return}, 0, {0}},
      {"escape", {}, {K::Return, K::DownArrow, K::Escape}, 1, {}},
      {"arrows stay in the list", {}, {K::Return, K::DownArrow, K::DownArrow, K::Return}, 0, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework has already called SetUp once, so the first case sets up twice in a row,
    // and after the last case TearDown runs twice in a row.
    SetUp();
    int backs = 0;
    EventSystem::onBack.AddListener([&] { ++backs; });
    // Keys go to the selected widget, so the dropdown needs the focus first; taps find their
    // target by position.
    if (!c.keys.empty()) dropdown_->Select();
    for (const char* t : c.taps) Tap(t);
    for (KeyCode k : c.keys) Key(k);
    EXPECT_EQ(dropdown_->value(), c.value);
    EXPECT_EQ(changes_, c.changes);
    EXPECT_FALSE(dropdown_->isExpanded());
    // isExpanded() must be false at once, while the list's object is only looked for after one
    // more frame.
    Frames();
    EXPECT_EQ(GameObject::Find("Difficulty List"), nullptr);
    EXPECT_EQ(UiQuery::TextOf("Difficulty Caption"),
              dropdown_->options[static_cast<size_t>(c.value)].text);
    EXPECT_EQ(backs, 0) << "Escape closed the list, not the screen";
    if (!c.keys.empty()) {
      EXPECT_EQ(UiQuery::SelectedName(), "Difficulty") << "focus back";
    }
    TearDown();
  }
}

TEST_F(DropdownTest, TheOpenListCoversWhatIsBelowAndShowsTheOptions) {
  Tap("Difficulty");
  ASSERT_TRUE(dropdown_->isExpanded());
  EXPECT_EQ(UiQuery::TextOf("Difficulty Item 2 Label"), "困难");
  EXPECT_FALSE(UiQuery::IsReachable(GameObject::Find("Below"))) << "the blocker is over it";
  // The list hangs under the dropdown: its first option just below it.
  const Vector2 first = UiQuery::ScreenCenter(GameObject::Find("Difficulty Item 0"));
  // The dropdown is centred at y 500 and 60 high, so its lower edge is at 500 - 30 = 470. y grows
  // upwards, hence the minus for the option's centre.
  EXPECT_NEAR(first.y, 470.0f - 22.0f, 0.5f);
}

TEST_F(DropdownTest, ValuesAreClampedToTheOptions) {
  // With three options 99 becomes 2 and -4 becomes 0, and listeners get the clamped values, not
  // the ones asked for.
  dropdown_->SetValue(99);
  EXPECT_EQ(dropdown_->value(), 2);
  dropdown_->SetValue(-4);
  EXPECT_EQ(dropdown_->value(), 0);
  EXPECT_EQ(changes_, (std::vector<int>{2, 0}));
  dropdown_->ClearOptions();
  // -1 stands for "no option", so code that indexes options with value() has to check for it
  // first.
  EXPECT_EQ(dropdown_->value(), -1);
  EXPECT_EQ(UiQuery::TextOf("Difficulty Caption"), "");
  Tap("Difficulty");
  EXPECT_FALSE(dropdown_->isExpanded()) << "nothing to choose";
}

// The tests below rely on this geometry: y grows upwards and the content's top starts at y 500, so
// unscrolled row i reaches from 500 - 60i down to 440 - 60i, with its centre at 470 - 60i. The
// content is 600 high in a viewport of 200, which leaves 400 to scroll.
class ScrollTest : public UiTest {
 protected:
  // A 400 × 200 viewport (x 440..840, y 300..500) over ten rows of 60.
  void SetUp() override {
    UiTest::SetUp();
    auto* view = Widget("Tracks", {640, 400}, {400, 200});
    view->AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 1.0f};
    view->AddComponent<RectMask>();
    scroll_ = view->AddComponent<ScrollRect>();
    auto* content = Widget("Tracks Content", {0, 0}, {400, 10}, view);
    auto* rt = content->GetComponent<RectTransform>();
    // Anchored along the viewport's top edge with the pivot at the top left: the width follows the
    // viewport, and the content grows downwards when the layout changes its height.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0, 1};
    rt->sizeDelta = {0, 10};
    rt->anchoredPosition = {0, 0};
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    // Replaces the starting height of 10 with the sum of the rows, 10 × 60 = 600. Without it there
    // would be nothing to scroll. The next line stretches the buttons, made only 10 wide, to the
    // column's width.
    column->fitToContent = true;
    column->childControlWidth = column->childForceExpandWidth = true;
    for (int i = 0; i < 10; ++i) {
      Button* b = MakeButton("Track " + std::to_string(i), {0, 0}, {10, 60}, content);
      // A colour of its own, to find its triangles in the draw list.
      b->GetComponent<Image>()->color = {0.5f, static_cast<float>(i) / 10.0f, 0.25f, 1.0f};
    }
    scroll_->content = rt;
    Frames();
  }
  // Vertices drawn in the colour of row i.
  static int DrawnVertices(const DrawList2D& list, int i) {
    // Comparing floats exactly works because 0.5 and 0.25 are exact in binary and the green value
    // comes from the same division as in SetUp. It needs the draw list to pass the colours through
    // unchanged.
    int n = 0;
    for (const Vertex2D& v : list.vertices())
      if (v.color.r == 0.5f && v.color.b == 0.25f && v.color.g == static_cast<float>(i) / 10.0f)
        ++n;
    return n;
  }
  ScrollRect* scroll_ = nullptr;
};

TEST_F(ScrollTest, ARowOutsideTheViewportIsNeitherDrawnNorHitAndAPartRowIsCut) {
  // Rows 0..2 show (row 3 is cut at y 300, 20 units of it inside); row 5 is
  // below the viewport, though still on screen.
  DrawList2D list;
  UiQuery::BuildDrawList(list);
  EXPECT_GT(DrawnVertices(list, 0), 0);
  EXPECT_GT(DrawnVertices(list, 3), 0);
  EXPECT_EQ(DrawnVertices(list, 5), 0) << "culled";
  EXPECT_EQ(DrawnVertices(list, 9), 0);
  // Culling works on whole rows, so row 3, which spans 260 to 320, is still in the list and needs
  // a clip to lose its part below 300. The clip must be the viewport itself: x 640 - 200, y 400 -
  // 100, then width and height.
  bool clipped = false;
  for (const DrawCommand2D& c : list.commands())
    if (c.clip) {
      clipped = true;
      EXPECT_EQ(*c.clip, (Rect{440, 300, 400, 200}));
    }
  EXPECT_TRUE(clipped) << "the renderer cuts the part row with a scissor";

  const GameObject* row5 = GameObject::Find("Track 5");
  const Vector2 at = UiQuery::ScreenCenter(row5);
  // This is y 170, well below the viewport's lower edge at 300.
  EXPECT_EQ(at.y, 500.0f - 5 * 60 - 30);
  EXPECT_NE(EventSystem::RaycastTop(at), row5);
  EXPECT_FALSE(UiQuery::IsReachable(row5));
  int clicks = 0;
  UiQuery::FindButton("Track 5")->onClick.AddListener([&] { ++clicks; });
  InputSimulator::TouchBegin(1, at);
  InputSimulator::TouchEnd(1);
  Frames(2);
  EXPECT_EQ(clicks, 0) << "a tap below the viewport does not reach the hidden row";
}

TEST_F(ScrollTest, TheWheelAndADragScrollWithinTheEdgesAndADragIsNotAClick) {
  // The drag starts at y 410, the centre of row 1, so that row's listener is the one that would
  // notice a click.
  int clicks = 0;
  UiQuery::FindButton("Track 1")->onClick.AddListener([&] { ++clicks; });
  // Drag up by 150 starting on row 1: the content follows, no click.
  InputSimulator::TouchBegin(1, {640, 410});
  // A frame after each touch event makes the UI see press, move and release separately and not as
  // one tap.
  Frames();
  InputSimulator::TouchMove(1, {640, 560});
  Frames();
  InputSimulator::TouchEnd(1);
  Frames();
  EXPECT_EQ(clicks, 0);
  // 1 is the top and 0 the end. A drag of 150 out of 400 gives 1 - 0.375 = 0.625, and row 5's
  // centre moves from 170 to 320, inside the viewport.
  EXPECT_NEAR(scroll_->normalizedPosition().y, 1.0f - 150.0f / 400.0f, 1e-4f);
  EXPECT_TRUE(UiQuery::IsReachable(GameObject::Find("Track 5")));
  // The wheel down past the end stops at the last row.
  InputSimulator::MouseMove({640, 400});
  InputSimulator::MouseWheel(-20.0f);
  Frames();
  // Compared exactly, since the position is held at the edge: the 250 still left to scroll must be
  // used up without running past 0.
  EXPECT_EQ(scroll_->normalizedPosition().y, 0.0f);
  EXPECT_TRUE(UiQuery::IsReachable(GameObject::Find("Track 9")));
  EXPECT_FALSE(UiQuery::IsReachable(GameObject::Find("Track 0")));
  InputSimulator::MouseWheel(40.0f);
  Frames();
  EXPECT_EQ(scroll_->normalizedPosition().y, 1.0f);
}

TEST_F(ScrollTest, MovingTheFocusDownTheListScrollsToKeepItInSight) {
  UiQuery::FindSelectable("Track 2")->Select();
  // Four steps from row 2 reach row 6, which lies out of sight at 80 to 140 when nothing has
  // scrolled.
  for (int i = 0; i < 4; ++i) Key(KeyCode::DownArrow);
  EXPECT_EQ(UiQuery::SelectedName(), "Track 6");
  Frames();
  EXPECT_TRUE(UiQuery::IsReachable(GameObject::Find("Track 6")));
  // The row's bottom edge sits on the viewport's.
  const Vector2 c = UiQuery::ScreenCenter(GameObject::Find("Track 6"));
  // The content moves only as far as needed: row 6's lower edge rises by 220, from 80 to 300,
  // which brings its centre from 110 to 330.
  EXPECT_NEAR(c.y, 330.0f, 0.01f);
}

// Builds an empty field with a text and a placeholder and records its three events in separate
// lists, so a test can tell which one fired, in what order and with what text.
class InputFieldTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto* go = Widget("PlayerName", {640, 360}, {400, 60});
    go->AddComponent<Image>();
    field_ = go->AddComponent<InputField>();
    auto* label = Widget("PlayerName Text", {200, 30}, {380, 60}, go);
    field_->textComponent = label->AddComponent<Text>();
    field_->textComponent.Get()->fontSize = 28;
    auto* hint = Widget("PlayerName Placeholder", {200, 30}, {380, 60}, go);
    auto* hintText = hint->AddComponent<Text>();
    hintText->text = "你的名字";
    field_->placeholder = hintText;
    field_->onValueChanged.AddListener([this](const std::string& s) { values_.push_back(s); });
    field_->onSubmit.AddListener([this](const std::string& s) { submitted_.push_back(s); });
    field_->onEndEdit.AddListener([this](const std::string& s) { ended_.push_back(s); });
    Frames();
  }
  // The whole string arrives as one text event, as an input method commits a word, so limits and
  // filters have to work within a single event.
  void Type(std::string_view utf8) {
    InputSimulator::Text(utf8);
    Frames();
  }
  InputField* field_ = nullptr;
  std::vector<std::string> values_, submitted_, ended_;
};

// One simulated input. Type uses text, Press uses key, and Compose uses text with cursor as the
// caret inside the composition; what a kind does not use keeps its default.
struct Step {
  enum Kind { Type, Press, Compose } kind;
  std::string text;
  KeyCode key = KeyCode::None;
  int cursor = 0;
};

TEST_F(InputFieldTest, EditingWorksInCodePointsForChineseAndOtherMultiByteText) {
  using K = KeyCode;
  struct Case {
    const char* name;
    int limit;
    std::vector<Step> steps;
    std::string text;
    int caret;
  };
  // Carets and limits count code points, not bytes. In "insert in the middle" the caret goes from
  // 2 to 1, and two characters bring it to 3, though the flag alone is four bytes of UTF-8. In
  // "caret moves by character" it goes 3, 2, 1, and Backspace then removes the first character.
  // With a limit of 4, five typed characters lose the last one and the rest is kept. In the last
  // case Backspace belongs to the composition, so the committed character stays.
  const Case cases[] = {
      {"typed Chinese", 0, {{Step::Type, "赛车手"}}, "赛车手", 3},
      {"backspace removes one character",
       0,
       {{Step::Type, "赛车手"}, {Step::Press, "", K::Backspace}},
       "赛车",
       2},
      {"caret moves by character",
       0,
       {{Step::Type, "赛车手"},
        {Step::Press, "", K::LeftArrow},
        {Step::Press, "", K::LeftArrow},
        {Step::Press, "", K::Backspace}},
       "车手",
       0},
      {"insert in the middle",
       0,
       {{Step::Type, "ab"}, {Step::Press, "", K::LeftArrow}, {Step::Type, "é🏁"}},
       "aé🏁b",
       3},
      {"delete after the caret",
       0,
       {{Step::Type, "🏁x"}, {Step::Press, "", K::Home}, {Step::Press, "", K::Delete}},
       "x",
       0},
      {"backspace at the start does nothing",
       0,
       {{Step::Type, "车"}, {Step::Press, "", K::Home}, {Step::Press, "", K::Backspace}},
       "车",
       0},
      {"the limit counts characters", 4, {{Step::Type, "ab赛车手"}}, "ab赛车", 4},
      {"a full field takes nothing more",
       2,
       {{Step::Type, "赛车"}, {Step::Press, "", K::Home}, {Step::Type, "手"}},
       "赛车",
       0},
      {"line breaks and controls are dropped", 0, {{Step::Type, "a\nb\tc\x7f"}}, "abc", 3},
      {"an input method composes, then commits",
       0,
       {{Step::Compose, "sai che", K::None, 7},
        {Step::Compose, "", K::None, 0},
        {Step::Type, "赛车"}},
       "赛车",
       2},
      {"keys go to the input method while composing",
       0,
       {{Step::Type, "好"},
        {Step::Compose, "sai", K::None, 3},
        {Step::Press, "", K::Backspace},
        {Step::Compose, "", K::None, 0}},
       "好",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // 0 means no limit, as the cases with 0 that keep all their text show. It has to be set before
    // the typing starts.
    field_->characterLimit = c.limit;
    ASSERT_TRUE(UiQuery::Tap(field_->gameObject()));
    Frames(2);
    ASSERT_TRUE(field_->isFocused());
    for (const Step& s : c.steps) {
      if (s.kind == Step::Type) Type(s.text);
      if (s.kind == Step::Press) Key(s.key);
      if (s.kind == Step::Compose) {
        InputSimulator::Composition(s.text, s.cursor);
        Frames();
      }
    }
    EXPECT_EQ(field_->text(), c.text);
    EXPECT_EQ(field_->caretPosition(), c.caret);
    // The label shows the committed text alone, since both composing cases end their composition
    // with an empty one.
    EXPECT_EQ(UiQuery::TextOf("PlayerName Text"), c.text);
    TearDown();
  }
}

TEST_F(InputFieldTest, AComposingInputMethodShowsItsTextAtTheCaretWithoutCommittingIt) {
  ASSERT_TRUE(UiQuery::Tap(field_->gameObject()));
  Frames(2);
  EXPECT_TRUE(Input::textInputActive()) << "the platform's text input is open";
  Type("车手");
  // Moves the caret from 2 to 1, so the composition has to appear between the two characters and
  // not at the end.
  Key(KeyCode::LeftArrow);
  InputSimulator::Composition("sai", 3);
  Frames();
  EXPECT_EQ(UiQuery::TextOf("PlayerName Text"), "车sai手");
  EXPECT_EQ(field_->text(), "车手");
  EXPECT_FALSE(GameObject::Find("PlayerName Placeholder")->GetComponent<Text>()->enabled());
  // The caret follows the composition's own caret.
  InputSimulator::Composition("赛", 1);
  Frames();
  // A commit comes as two events in one frame: the composition is emptied first, then the final
  // text arrives as normal input. The field must take them in this order, or the text would be
  // lost or shown twice.
  InputSimulator::Composition("", 0);
  InputSimulator::Text("赛");
  Frames();
  EXPECT_EQ(field_->text(), "车赛手");
  EXPECT_EQ(field_->caretPosition(), 2);
}

TEST_F(InputFieldTest, EnterSubmitsEscapePutsTheTextBackAndNeitherReachesTheScreen) {
  int backs = 0;
  EventSystem::onBack.AddListener([&] { ++backs; });
  // Sets the text without a notice, so values_ starts with the first typed change. The placeholder
  // must still go.
  field_->SetTextWithoutNotify("小明");
  EXPECT_FALSE(GameObject::Find("PlayerName Placeholder")->GetComponent<Text>()->enabled());
  field_->Select();
  Key(KeyCode::Return);  // starts editing
  ASSERT_TRUE(field_->isFocused());
  Type("!");
  Key(KeyCode::Escape);
  EXPECT_FALSE(field_->isFocused());
  EXPECT_EQ(field_->text(), "小明") << "put back";
  // Ending by Escape also reports onEndEdit, with the restored text and not the abandoned one.
  EXPECT_EQ(ended_, (std::vector<std::string>{"小明"}));
  EXPECT_FALSE(Input::textInputActive());
  Key(KeyCode::Return);
  // Deletes the second character, which shows that editing starts again with the caret at the end.
  Key(KeyCode::Backspace);
  Key(KeyCode::Return);
  EXPECT_EQ(field_->text(), "小");
  EXPECT_EQ(submitted_, (std::vector<std::string>{"小"}));
  // onEndEdit fires for the cancelled edit and for the submitted one, onSubmit only for the
  // latter.
  EXPECT_EQ(ended_.size(), 2u);
  // Typing gives the first entry, Escape's restoring the second and Backspace the third.
  // Submitting changes no text and adds none.
  EXPECT_EQ(values_, (std::vector<std::string>{"小明!", "小明", "小"}));
  EXPECT_EQ(backs, 0);
  Key(KeyCode::Escape);
  EXPECT_EQ(backs, 1) << "not editing: Escape is the screen's back again";
}

TEST_F(InputFieldTest, AHeldBackspaceRepeatsAndLeavingTheFieldEndsEditing) {
  // Gives DownArrow a widget below the field to move to at the end.
  MakeButton("Save", {640, 150});
  ASSERT_TRUE(UiQuery::Tap(field_->gameObject()));
  Frames(2);
  Type("一二三四五六七八九十");
  // Pressed without a release. The press itself deletes one character at once, from 10 to 9,
  // before any repeat.
  InputSimulator::KeyDown(KeyCode::Backspace);
  Frames(1);
  EXPECT_EQ(field_->length(), 9);
  Frames(20);  // 0.4 s: the repeat begins, then one every 0.05 s
  Frames(5);
  // The last five frames add 0.1 s, time for about two repeats, so some 7 characters are left. The
  // wide bounds check that repeating happens at a moderate rate without fixing the exact frame.
  EXPECT_LT(field_->length(), 9);
  EXPECT_GT(field_->length(), 3);
  // The key must be released first, or it would go on repeating during the frames below.
  InputSimulator::KeyUp(KeyCode::Backspace);
  Frames();
  Key(KeyCode::DownArrow);
  // Moving the focus away ends the edit and closes the platform's text input, with no Return or
  // Escape needed.
  EXPECT_FALSE(field_->isFocused());
  EXPECT_EQ(UiQuery::SelectedName(), "Save");
  EXPECT_FALSE(Input::textInputActive());
}

}  // namespace
