/*
 * Feeds simulated device events into Input and checks what game code reads on each frame.
 * InputSimulator calls queue changes, and the next frame takes them in, so each test simulates
 * first, runs a frame and then queries. Down and up answers hold for a single frame, while GetKey
 * holds for as long as the key is pressed.
 */
#include "engine/core/log.h"
#include "input_fixture.h"

using namespace engine;

TEST_F(InputTest, KeyPressIsDownForOneFrameHeldUntilReleasedThenUpForOneFrame) {
  InputSimulator::KeyDown(KeyCode::LeftShift);
  EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift)) << "events are taken in at the next frame";
  Frames();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::LeftShift));
  Frames();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftShift));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
  InputSimulator::KeyUp(KeyCode::LeftShift);
  Frames();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
  EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
  Frames();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::LeftShift));
}

TEST_F(InputTest, TapBetweenTwoFramesIsStillSeenDownThenUp) {
  // Press and release are both queued before the frame, yet the release shows one frame later, so
  // code that polls once a frame can't miss the key.
  InputSimulator::KeyTap(KeyCode::Return);
  Frames();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
  EXPECT_TRUE(Input::GetKey(KeyCode::Return));
  Frames();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
  EXPECT_FALSE(Input::GetKey(KeyCode::Return));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
}

// A slow frame can take in several taps of one key (a busy machine, or a
// quick player): each of them is seen as a press of its own, in order.
TEST_F(InputTest, TwoTapsOfOneKeyInOneFrameAreTwoPresses) {
  InputSimulator::KeyDown(KeyCode::RightArrow);
  InputSimulator::KeyUp(KeyCode::RightArrow);
  InputSimulator::KeyDown(KeyCode::RightArrow);
  InputSimulator::KeyUp(KeyCode::RightArrow);
  int presses = 0;
  // Down, up, down, up take four frames at one change a frame; the fifth is spare.
  for (int i = 0; i < 5; ++i) {
    Frames();
    presses += Input::GetKeyDown(KeyCode::RightArrow);
  }
  EXPECT_EQ(presses, 2);
  EXPECT_FALSE(Input::GetKey(KeyCode::RightArrow));
}

TEST_F(InputTest, KeysByNameAcceptEnumAndSpokenNamesIgnoringCase) {
  struct Case {
    const char* name;
    KeyCode key;
  };
  const Case cases[] = {{"LeftShift", KeyCode::LeftShift},
                        {"left shift", KeyCode::LeftShift},
                        {"return", KeyCode::Return},
                        {"Escape", KeyCode::Escape},
                        {"v", KeyCode::V},
                        {"V", KeyCode::V},
                        {"up", KeyCode::UpArrow},
                        {"1", KeyCode::Alpha1},
                        {"x", KeyCode::X},
                        {"K", KeyCode::K}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputSimulator::KeyDown(c.key);
    Frames();
    EXPECT_TRUE(Input::GetKey(c.name));
    EXPECT_TRUE(Input::GetKeyDown(c.name));
    // The release matters to later rows: LeftShift and V each appear twice, and a key still held
    // would give no new down on its second turn.
    InputSimulator::KeyUp(c.key);
    Frames();
    EXPECT_TRUE(Input::GetKeyUp(c.name));
  }
}

TEST_F(InputTest, UnknownKeyNameReadsNotPressedAndIsReportedOnce) {
  LogCapture log;
  EXPECT_FALSE(Input::GetKey("hyperspace"));
  EXPECT_FALSE(Input::GetKeyDown("hyperspace"));
  // Two queries with the same bad name leave one message; the level count also rules out any other
  // error.
  EXPECT_EQ(log.Count("'hyperspace'"), 1);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

TEST_F(InputTest, AnyKeyCoversKeysMouseAndController) {
  Frames();
  EXPECT_FALSE(Input::anyKey());
  InputSimulator::MouseButton(1, true);
  Frames();
  EXPECT_TRUE(Input::anyKeyDown());
  InputSimulator::MouseButton(1, false);
  // The second frame lies past the release itself, so nothing is held or changing any more.
  Frames(2);
  EXPECT_FALSE(Input::anyKey());
  InputSimulator::GamepadConnect(true);
  InputSimulator::GamepadButton(GamepadButton::Start, true);
  Frames();
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_TRUE(Input::anyKey());
}

TEST_F(InputTest, TextTypedThisFrameOnly) {
  InputSimulator::Text("冲");
  // Two text events in one frame are joined in the order they came.
  InputSimulator::Text("!");
  Frames();
  EXPECT_EQ(Input::inputString(), "冲!");
  Frames();
  EXPECT_EQ(Input::inputString(), "");
}
