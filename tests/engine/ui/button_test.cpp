/*
 * Drives buttons and pointer handlers through simulated touches, mouse input and taps, and checks
 * which events reach which widget. Each test builds its widgets with the UiTest fixture, queues
 * input through InputSimulator or UiQuery, and then runs frames, since pointer input is delivered
 * as frames run. Button events are counted by listeners, while the recorder components keep lists
 * so that the order of events can be compared too. Clicks made from code with Click() need no
 * frame.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/instantiate.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_events.h"
#include "ui_fixture.h"

using namespace engine;

namespace {
// Shared between the test and the three listeners made by Watch, so the counters stay alive as
// long as either side still holds them.
struct Counts {
  int press = 0, release = 0, click = 0;
};
std::shared_ptr<Counts> Watch(Button* b) {
  auto c = std::make_shared<Counts>();
  b->onPress.AddListener([c] { ++c->press; });
  b->onRelease.AddListener([c] { ++c->release; });
  b->onClick.AddListener([c] { ++c->click; });
  return c;
}
}  // namespace

// A tap is spread over two frames so that the pressed state can be seen in between; a single frame
// after TapButton is not enough to get a click.
TEST_F(UiTest, TapByNamePressesOnTheFirstFrameAndReleasesAndClicksOnTheNext) {
  Button* b = MakeButton("Next", {640, 360});
  auto n(Watch(b));
  Frames();
  ASSERT_TRUE(UiQuery::TapButton("Next"));
  Frames();
  EXPECT_EQ(n->press, 1);
  EXPECT_EQ(n->release, 0);
  EXPECT_EQ(n->click, 0);
  EXPECT_TRUE(b->isPressed());
  Frames();
  EXPECT_EQ(n->release, 1);
  EXPECT_EQ(n->click, 1);
  EXPECT_FALSE(b->isPressed());
  Frames(3);
  EXPECT_EQ(n->click, 1) << "one tap, one click";
}

// The button spans x 200..400 and y 160..240, so (900, 600) is well outside it. The button that
// took the press still gets the release, but a click also needs the finger to be over it at the
// end.
TEST_F(UiTest, SlidingOffBeforeLettingGoReleasesWithoutClicking) {
  Button* b = MakeButton("Gas", {300, 200});
  auto n(Watch(b));
  InputSimulator::TouchBegin(3, {300, 200});
  Frames();
  InputSimulator::TouchMove(3, {900, 600});
  Frames();
  InputSimulator::TouchEnd(3);
  Frames();
  EXPECT_EQ(n->press, 1);
  EXPECT_EQ(n->release, 1);
  EXPECT_EQ(n->click, 0);
}

TEST_F(UiTest, TheMouseActsAsAFinger) {
  Button* b = MakeButton("Play", {640, 100});
  auto n(Watch(b));
  // The move comes first so that the press lands inside the button, which spans x 540..740 and y
  // 60..140.
  InputSimulator::MouseMove({650, 110});
  InputSimulator::MouseButton(0, true);
  Frames();
  InputSimulator::MouseButton(0, false);
  Frames();
  EXPECT_EQ(n->click, 1);
}

TEST_F(UiTest, DisabledOrLockedButtonsIgnorePointers) {
  struct Case {
    const char* name;
    bool interactable;
    bool groupInteractable;
  };
  // Each case switches off just one of the two flags, which shows that either one alone is enough
  // to block the button.
  const Case cases[] = {{"not interactable", false, true}, {"group locked", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* panel = Widget(std::string("Panel ") + c.name, {640, 360}, {1280, 720});
    panel->AddComponent<CanvasGroup>()->interactable = c.groupInteractable;
    Button* b = MakeButton(std::string("Buy ") + c.name, {0, 0}, {200, 80}, panel);
    // Widget anchors to the parent's bottom-left corner, where offset {0, 0} would centre the
    // button on the corner of the screen. With both anchors at one half, the same offset puts it
    // in the middle of the panel.
    b->GetComponent<RectTransform>()->anchorMin = b->GetComponent<RectTransform>()->anchorMax =
        Vector2(0.5f);
    b->interactable = c.interactable;
    auto n(Watch(b));
    Frames();
    // Tap still succeeds here: a locked button can be reached by the pointer, and it is the button
    // that ignores it.
    ASSERT_TRUE(UiQuery::Tap(b->gameObject()));
    Frames(2);
    EXPECT_EQ(n->press + n->release + n->click, 0);
    b->Click();
    EXPECT_EQ(n->click, 0) << "clicks from code obey interactable too";
    // Each panel fills the whole canvas, so the old one has to go before the next case builds its
    // own.
    Destroy(panel);
    Frames();
  }
}

TEST_F(UiTest, TopmostWidgetTakesThePointerUnlessItsGroupLetsItThrough) {
  Button* below = MakeButton("Below", {640, 360});
  auto n(Watch(below));
  // A later sibling draws on top and catches the pointer.
  auto* cover = Widget("Cover", {640, 360}, {400, 400});
  // Half transparent, yet it still takes the pointer. It spans x 440..840 and y 160..560 and so
  // hides the whole button, which spans x 540..740 and y 320..400.
  cover->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
  Frames();
  EXPECT_FALSE(UiQuery::IsReachable(below->gameObject()));
  EXPECT_EQ(EventSystem::RaycastTop({640, 360}), cover);
  InputSimulator::TouchBegin(0, {640, 360});
  InputSimulator::TouchEnd(0);
  // The touch began and ended with no frame in between, so two frames are run, as for a tap.
  Frames(2);
  EXPECT_EQ(n->click, 0);

  // The cover stays where it is and is still drawn on top; only its hold on the pointer is
  // removed.
  cover->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  ASSERT_TRUE(UiQuery::Tap(below->gameObject()));
  Frames(2);
  EXPECT_EQ(n->click, 1);
}

TEST_F(UiTest, ALabelInsideAButtonPassesTheTapToTheButton) {
  Button* b = MakeButton("Restart", {640, 360});
  // Centred at (100, 40) in a 200 × 80 parent, the label covers the button exactly, so no part of
  // the button is left to be hit directly.
  auto* label = Widget("Label", {100, 40}, {200, 80}, b->gameObject());
  label->AddComponent<Text>()->text = "重新开始";
  label->GetComponent<Text>()->raycastTarget = true;  // even when it is a target
  auto n(Watch(b));
  ASSERT_TRUE(UiQuery::Tap(label));
  Frames(2);
  EXPECT_EQ(n->click, 1);
}

TEST_F(UiTest, HiddenAndOffScreenButtonsCannotBeTapped) {
  Button* hidden = MakeButton("Hidden", {640, 360});
  hidden->gameObject()->SetActive(false);
  // The button spans x 2900..3100 on a screen 1280 wide, so it is active but has no point that
  // could be touched.
  Button* away = MakeButton("Away", {3000, 360});
  EXPECT_FALSE(UiQuery::TapButton("Hidden")) << "inactive objects are not found";
  EXPECT_FALSE(UiQuery::Tap(hidden->gameObject()));
  EXPECT_FALSE(UiQuery::Tap(away->gameObject()));
  EXPECT_FALSE(UiQuery::TapButton("Missing"));
}

namespace {
// One list shared by all handlers keeps the order between different kinds of event, which separate
// counters would lose. The deltas are added up only in OnDrag, so movement before the drag starts
// shows up as a difference in the total.
class DragRecorder : public Behaviour,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler {
  ENGINE_COMPONENT(DragRecorder)
 public:
  std::vector<std::string> events;
  Vector2 moved{0.0f};
  void OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(const PointerEventData&) override { events.push_back("up"); }
  void OnBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(const PointerEventData& e) override {
    events.push_back("drag");
    moved += e.delta;
  }
  void OnEndDrag(const PointerEventData&) override { events.push_back("end"); }
};
}  // namespace

TEST_F(UiTest, DragStartsPastTheThresholdAndReportsMovement) {
  auto* wheel = Widget("SteeringWheel", {200, 200}, {300, 300});
  wheel->AddComponent<Image>();
  auto* rec = wheel->AddComponent<DragRecorder>();
  InputSimulator::TouchBegin(1, {200, 200});
  Frames();
  InputSimulator::TouchMove(1, {202, 200});  // under the threshold
  Frames();
  // This move passes the threshold, and its frame sends both the begin and the first drag.
  InputSimulator::TouchMove(1, {240, 230});
  Frames();
  InputSimulator::TouchMove(1, {260, 230});
  Frames();
  InputSimulator::TouchEnd(1);
  Frames();
  // The pointer-up comes before the end of the drag, so a handler must not take "up" for the last
  // event.
  const std::vector<std::string> expected{"down", "begin", "drag", "drag", "up", "end"};
  EXPECT_EQ(rec->events, expected);
  // The finger travels (60, 30) in all, but the first 2 units stayed under the threshold and are
  // not reported: (38, 30) + (20, 0) = (58, 30).
  EXPECT_EQ(rec->moved, Vector2(58.0f, 30.0f));
}

// The listener is copied along with the button, and the Ref it captured must then lead to the
// Counter on the copy. If it still led to the original, the two counts below would be swapped.
TEST_F(UiTest, ClonedButtonCallsListenersOnTheCloneNotTheOriginal) {
  class Counter : public Behaviour {
    ENGINE_COMPONENT(Counter)
   public:
    int clicks = 0;
  };
  Button* b = MakeButton("Template", {640, 360});
  auto* counter = b->gameObject()->AddComponent<Counter>();
  Ref<Counter> ref(counter);
  b->onClick.AddListener([ref] {
    // Get() can return null, so the listener checks it before counting.
    if (Counter* c = ref.Get()) ++c->clicks;
  });
  GameObject* copy = Instantiate(b->gameObject());
  copy->GetComponent<Button>()->Click();
  EXPECT_EQ(copy->GetComponent<Counter>()->clicks, 1);
  EXPECT_EQ(counter->clicks, 0);
}

namespace {
class HoverRecorder : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler {
  ENGINE_COMPONENT(HoverRecorder)
 public:
  std::vector<std::string> events;
  void OnPointerEnter(const PointerEventData&) override { events.push_back("enter"); }
  void OnPointerExit(const PointerEventData&) override { events.push_back("exit"); }
};
}  // namespace

// The panel spans 200..400 on both axes. The mouse starts outside, so the first "enter" has to
// come from the move to (310, 290) and not from the starting position.
TEST_F(UiTest, TheMouseEntersAndExitsAndAFingerEntersWhileItIsDown) {
  auto* area = Widget("ShowroomPanel", {300, 300}, {200, 200});
  area->AddComponent<Image>();
  auto* rec = area->AddComponent<HoverRecorder>();
  InputSimulator::MouseMove({900, 600});
  Frames();
  EXPECT_TRUE(rec->events.empty());
  InputSimulator::MouseMove({310, 290});
  Frames();
  InputSimulator::MouseMove({320, 300});  // moving inside: no new events
  Frames();
  InputSimulator::MouseMove({900, 600});
  Frames();
  EXPECT_EQ(rec->events, (std::vector<std::string>{"enter", "exit"}));

  rec->events.clear();
  // With the mouse no longer standing in for a touch, the finger is the pointer under test. It has
  // no hovering state, so lifting it counts as leaving.
  Input::SetSimulateTouchWithMouse(false);
  InputSimulator::TouchBegin(5, {300, 300});
  Frames();
  EXPECT_EQ(rec->events, (std::vector<std::string>{"enter"}));
  InputSimulator::TouchEnd(5);
  Frames();
  EXPECT_EQ(rec->events, (std::vector<std::string>{"enter", "exit"}));
}
