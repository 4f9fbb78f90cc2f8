// The widget set in a real window, driven by real X events (xdotool) through
// SDL and the engine's input layer: the same path as a player's keyboard.
// A settings-like screen styled from the shipped theme; the arrows move the
// focus, Right moves the slider, Enter picks a toggle and edits the name
// field, typed text arrives through SDL's text input. With
// RACER_TEST_PICTURES set, the focused screen is kept as ui_widgets.png
// (docs/screenshots/ui_widgets.png is one).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_theme.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Runs the widgets in an actual window while a second process sends the keys. BuildScreen puts the
// screen together from Child, Label and Row, reading the current theme; SetUp opens the window,
// builds the screen and then gives the window the keyboard. Keys hands its input to RunWhile,
// which keeps frames going until the sender has finished. The one test walks down the screen, each
// step starting from the focus the step before left behind. The title is shared by the window and
// the search for it, so the two cannot drift apart.
constexpr const char* kTitle = "racer ui widgets";

// Sets no position: the layout groups place most children, and the others are stretched or
// anchored by their caller.
GameObject* Child(GameObject* parent, const std::string& name, Vector2 size) {
  auto* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  auto* rt = go->AddComponent<RectTransform>();
  rt->sizeDelta = size;
  return go;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& s, float size,
            TextAnchor align = TextAnchor::MiddleCenter) {
  const UiTheme& theme = UiTheme::Current();
  auto* go = Child(parent, name, {0, 0});
  // The size of {0, 0} passed above does not matter, as the text takes its parent's rectangle.
  go->GetComponent<RectTransform>()->StretchToParent();
  auto* t = go->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->alignment = align;
  t->color = theme.color("text");
  return t;
}

// A row: a caption on the left, the control on the right.
GameObject* Row(GameObject* panel, const std::string& caption) {
  const UiTheme& theme = UiTheme::Current();
  // The width of 0 is filled in by the panel's vertical group, which controls its children's
  // widths; only the height comes from here.
  auto* row = Child(panel, caption + " Row", {0, theme.space("rowHeight")});
  auto* h = row->AddComponent<HorizontalLayoutGroup>();
  h->spacing = theme.space("gap");
  h->childAlignment = TextAnchor::MiddleLeft;
  // A fixed caption width makes the controls of all rows start at the same x.
  auto* cap = Child(row, caption + " Caption", {260, theme.space("rowHeight")});
  auto* t = cap->AddComponent<Text>();
  t->text = caption;
  t->fontSize = theme.fontSize("body");
  t->color = theme.color("textDim");
  t->alignment = TextAnchor::MiddleLeft;
  return row;
}

// The order in which rows are made is their order down the panel, and the test's Down keys count
// on it. Object names such as "Play" or "Volume" are what the test looks up; the visible texts can
// change freely.
void BuildScreen() {
  const UiTheme& theme = UiTheme::Current();
  auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = {0.16f, 0.2f, 0.26f, 1.0f};
  auto* root = GameObject::Create("Settings Canvas");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->referenceResolution = theme.referenceResolution;
  canvas->screenMatchMode = ScreenMatchMode::Expand;
  auto* safe = Child(root, "Safe", {0, 0});
  safe->AddComponent<SafeArea>();
  auto* panel = Child(safe, "Settings", {760, 640});
  panel->AddComponent<Image>()->color = theme.color("panel");
  auto* v = panel->AddComponent<VerticalLayoutGroup>();
  const float pad = theme.space("padding");
  v->padding = {pad * 2, pad * 2, pad, pad};
  v->spacing = theme.space("gap");
  // Rows and buttons are made with width 0 and would stay invisible if the groups did not stretch
  // them.
  v->childControlWidth = v->childForceExpandWidth = true;
  v->fitToContent = true;

  Label(Child(panel, "Title", {0, 60}), "Title Text", "设置 Settings", theme.fontSize("title"));

  auto* buttons = Child(panel, "Buttons", {0, theme.space("buttonHeight")});
  auto* hb = buttons->AddComponent<HorizontalLayoutGroup>();
  hb->spacing = theme.space("gap");
  hb->childControlWidth = hb->childForceExpandWidth = true;
  for (const char* name : {"Play", "Garage"}) {
    auto* b = Child(buttons, name, {0, theme.space("buttonHeight")});
    b->AddComponent<Image>()->color = theme.color("button");
    b->AddComponent<Button>();
    Label(b, std::string(name) + " Label",
          std::string(name) == "Play" ? "开始 Play" : "车库 Garage", theme.fontSize("button"));
  }

  auto* diff = Row(panel, "难度 Difficulty");
  auto* group = diff->AddComponent<ToggleGroup>();
  for (const char* name : {"Easy", "Medium", "Hard"}) {
    auto* t = Child(diff, name, {120, theme.space("toggleSize")});
    t->AddComponent<Image>()->color = theme.color("panelLight");
    auto* check = Child(t, std::string(name) + " Check", {0, 0});
    auto* crt = check->GetComponent<RectTransform>();
    // The mark is anchored along the left edge, from bottom to top, so it is toggleSize wide and
    // as high as the toggle. With the pivot on that edge it starts there and leaves the rest of
    // the 120 units to the label.
    crt->anchorMin = {0, 0};
    crt->anchorMax = {0, 1};
    crt->pivot = {0, 0.5f};
    crt->sizeDelta = {theme.space("toggleSize"), 0};
    auto* toggle = t->AddComponent<Toggle>();
    check->AddComponent<Image>()->color = theme.color("accent");
    toggle->graphic = check->GetComponent<Image>();
    // As in the headless fixture, the state is set before joining the group, so Medium arrives
    // already on.
    toggle->SetIsOnWithoutNotify(std::string(name) == "Medium");
    toggle->SetGroup(group);
    Label(t, std::string(name) + " Label", name, theme.fontSize("small"));
  }

  auto* vol = Row(panel, "音量 Volume");
  auto* bar = Child(vol, "Volume", {360, theme.space("sliderHeight")});
  bar->AddComponent<Image>()->color = theme.color("track");
  auto* slider = bar->AddComponent<Slider>();
  auto* fill = Child(bar, "Volume Fill", {0, 0});
  fill->AddComponent<Image>()->color = theme.color("fill");
  slider->fillRect = fill->GetComponent<RectTransform>();
  // Range and whole numbers are set before the value, so 6 is judged against 0..10. Each arrow
  // press then moves it by 1.
  slider->SetRange(0, 10);
  slider->SetWholeNumbers(true);
  slider->SetValueWithoutNotify(6);

  auto* lang = Row(panel, "语言 Language");
  auto* dd = Child(lang, "Language", {360, theme.space("fieldHeight")});
  dd->AddComponent<Image>()->color = theme.color("field");
  auto* dropdown = dd->AddComponent<Dropdown>();
  // The caption starts empty, and the dropdown writes the chosen option into it.
  dropdown->captionText = Label(dd, "Language Caption", "", theme.fontSize("body"));
  dropdown->AddOptions({"中文", "English", "Español"});

  auto* name = Row(panel, "名字 Name");
  auto* fieldGo = Child(name, "PlayerName", {360, theme.space("fieldHeight")});
  fieldGo->AddComponent<Image>()->color = theme.color("field");
  auto* field = fieldGo->AddComponent<InputField>();
  field->characterLimit = 12;
  field->textComponent =
      Label(fieldGo, "PlayerName Text", "", theme.fontSize("body"), TextAnchor::MiddleLeft);
  auto* hint = Label(fieldGo, "PlayerName Placeholder", "你的名字", theme.fontSize("body"),
                     TextAnchor::MiddleLeft);
  // Both texts stretch with the field, so the negative width makes them 2 * pad narrower than it
  // and keeps letters off its edges.
  for (Text* t : {field->textComponent.Get(), hint})
    t->GetComponent<RectTransform>()->sizeDelta = {-2.0f * pad, 0.0f};
  hint->color = theme.color("placeholder");
  field->placeholder = hint;

  // Puts the focus on "Play", the first control, where the test starts. It comes last because the
  // controls have to exist.
  EventSystem::SelectFirst(panel);
}

class UiWindowTest : public EngineTest {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and the test body is not run. TearDown still is, and resetting
    // an empty window_ does nothing.
    if (!DisplayAvailable()) GTEST_SKIP() << "no display: run under xvfb-run";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    SceneManager::RegisterScene("Widgets", [](Scene&) {});
    SceneManager::LoadSceneNow("Widgets");
    WindowOptions o;
    o.title = kTitle;
    o.width = 1280;
    o.height = 720;
    // The picture check at the end counts on a height of exactly 720, so the window must not
    // change size.
    o.resizable = false;
    o.vsync = false;
    o.msaaSamples = 0;
    std::string error;
    window_ = GameWindow::Open(o, &error);
    ASSERT_NE(window_, nullptr) << error;
    BuildScreen();
    Frames(5);
    // The pointer over the window gives it the keyboard (no window manager).
    // The search is bounded: a window the X server never shows (seen once
    // on a busy machine) is opened again instead of waiting for ever.
    const std::string focus = "timeout 10 xdotool search --sync --limit 1 --name '" +
                              std::string(kTitle) +
                              "' windowfocus --sync mousemove --window %1 1200 40";
    // The command returns 0 only if the window was found and got the focus; a search stopped by
    // timeout returns another code.
    bool found = std::system(focus.c_str()) == 0;
    // Up to two more tries, so three searches of at most 10 s each before the test gives up.
    for (int attempt = 0; attempt < 2 && !found; ++attempt) {
      // The old window is closed first, so that only one with this title is there to be found.
      window_.reset();
      window_ = GameWindow::Open(o, &error);
      ASSERT_NE(window_, nullptr) << error;
      Frames(5);
      found = std::system(focus.c_str()) == 0;
    }
    ASSERT_TRUE(found) << "xdotool never saw the window \"" << kTitle << "\"";
    // Lets the focus and pointer events reach the engine before the first key is sent.
    Frames(5);
  }
  void TearDown() override { window_.reset(); }
  // Sends real key presses while the game runs its frames, as a player's
  // keyboard would (each press in a frame of its own), until xdotool is done.
  void Keys(const std::string& keys) { RunWhile("key --delay 120 " + keys); }
  void RunWhile(const std::string& args) {
    const std::string done = ::testing::TempDir() + "/xdotool_done";
    // A marker left by an earlier call would end the loop below at once.
    std::remove(done.c_str());
    // The & sends the work to the background, so system returns right away and 0 says only that
    // the shell started it. The semicolon before touch means the marker is written even if xdotool
    // fails.
    ASSERT_EQ(std::system(("(xdotool " + args + "; touch '" + done + "') &").c_str()), 0);
    const auto start = std::chrono::steady_clock::now();
    // A new ifstream on each pass asks whether the marker exists yet. After 20 s the loop gives up
    // without failing, and the caller's checks decide.
    while (!std::ifstream(done) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
      Frames(1);
    // The last events may still be on their way through the X server when
    // xdotool returns (a busy machine delays them): run frames for a while
    // of real time, not a count of frames.
    const auto sent = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - sent < std::chrono::milliseconds(300)) Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      FrameLoop::Frame(1.0f / 60.0f);
      // Game time advances 1/60 s per frame whatever the clock says. The sleep leaves real time
      // for X events to arrive and keeps the loop from taking a whole core.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  std::unique_ptr<GameWindow> window_;
};

TEST_F(UiWindowTest, RealKeysMoveTheFocusAndOperateEveryWidget) {
  // Everything below counts key presses from this start, so a wrong focus ends the test here.
  ASSERT_EQ(UiQuery::SelectedName(), "Play");
  Keys("Right");
  EXPECT_EQ(UiQuery::SelectedName(), "Garage");
  Keys("Down");
  EXPECT_EQ(UiQuery::SelectedName(), "Easy");
  // Two steps from Easy over Medium to Hard, which Return turns on; the group then has to turn
  // Medium off.
  Keys("Right Right Return");
  EXPECT_TRUE(UiQuery::FindToggle("Hard")->isOn());
  EXPECT_FALSE(UiQuery::FindToggle("Medium")->isOn());
  Keys("Down");
  ASSERT_EQ(UiQuery::SelectedName(), "Volume");
  // On a slider, Right changes the value and leaves the focus: 6 + 1 + 1 is 8.
  Keys("Right Right");
  EXPECT_EQ(UiQuery::FindSlider("Volume")->value(), 8.0f);
  Keys("Down Return");
  ASSERT_TRUE(GameObject::Find("Language")->GetComponent<Dropdown>()->isExpanded());
  // The open list starts on its first option, so one Down reaches "English" and Return picks it.
  Keys("Down Return");
  EXPECT_EQ(UiQuery::TextOf("Language Caption"), "English");
  Keys("Down Return");
  auto* field = GameObject::Find("PlayerName")->GetComponent<InputField>();
  // Checked before typing, because without the focus the letters would not go into the field.
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(Input::textInputActive());
  RunWhile("type --delay 120 'Li Wei'");
  // Takes the last letter off "Li Wei", which shows that editing keys work next to typed text.
  Keys("BackSpace");
  EXPECT_EQ(field->text(), "Li We");
  Keys("Return");
  EXPECT_FALSE(field->isFocused());
  int backs = 0;
  EventSystem::onBack.AddListener([&] { ++backs; });
  // Editing has ended and the list is closed, so Escape is heard as a single step back.
  Keys("Escape");
  EXPECT_EQ(backs, 1);

  // The picture: the focus on the language dropdown, with its highlight.
  UiQuery::FindSelectable("Language")->Select();
  // The highlight has to be drawn before the picture is taken.
  Frames(3);
  const Bitmap img = window_->renderer().Capture();
  if (const char* dir = std::getenv("RACER_TEST_PICTURES"))
    img.SavePng(std::string(dir) + "/ui_widgets.png");
  // The highlight's colour is on screen round the dropdown.
  const Vector2 c = UiQuery::ScreenCenter(GameObject::Find("Language"));
  // Screen positions count from the bottom and picture rows from the top, so y is turned over: a
  // centre at 200 is row 520.
  const int x = static_cast<int>(c.x), y = 720 - static_cast<int>(c.y);
  const Color focus = EventSystem::focusHighlightColor;
  int hits = 0;
  // Covers 401 × 61 pixels round the centre. The dropdown is 360 wide, so this reaches 20 pixels
  // past its left and right edges, where the band runs.
  for (int dx = -200; dx <= 200; ++dx)
    for (int dy = -30; dy <= 30; ++dy) {
      const Color p = img.GetPixel(x + dx, y + dy);
      // Adds 1 for a pixel whose three channels are each within 0.05 of the highlight colour.
      hits += std::abs(p.r - focus.r) < 0.05f && std::abs(p.g - focus.g) < 0.05f &&
              std::abs(p.b - focus.b) < 0.05f;
    }
  // The least accepted is 1440 pixels, as much as two lines of 360, above and below, each 2 pixels
  // thick.
  EXPECT_GT(hits, 2 * 360 * 2) << "a band round the focused dropdown";
}

}  // namespace
