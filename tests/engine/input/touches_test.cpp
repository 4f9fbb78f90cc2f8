/*
 * Follows simulated fingers through the touch list frame by frame. A touch is listed from the
 * frame that takes in its start through the one that reports its end, then drops out. The ids
 * passed to the simulator stand for the platform's; Input hands out small ones of its own and uses
 * them again.
 */
#include "input_fixture.h"

using namespace engine;

TEST_F(InputTest, TouchGoesThroughBeganStationaryMovedEndedThenVanishes) {
  InputSimulator::TouchBegin(7, {10.0f, 20.0f});
  Frames();
  ASSERT_EQ(Input::touchCount(), 1);
  // t is a copy of this frame's state, so it has to be fetched again after later frames.
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.fingerId, 0) << "fingers get small ids";
  EXPECT_EQ(t.position, Vector2(10.0f, 20.0f));
  Frames();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  InputSimulator::TouchMove(7, {15.0f, 18.0f});
  Frames();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  // The change since the last frame: 15 - 10 = 5 and 18 - 20 = -2. The press position stays where
  // the finger came down.
  EXPECT_EQ(t.deltaPosition, Vector2(5.0f, -2.0f));
  EXPECT_EQ(t.pressPosition, Vector2(10.0f, 20.0f));
  InputSimulator::TouchEnd(7);
  Frames();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frames();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, QuickTapWithinOneFrameIsSeenBeganThenEnded) {
  InputSimulator::TouchBegin(1, {5.0f, 5.0f});
  InputSimulator::TouchEnd(1);
  Frames();
  ASSERT_EQ(Input::touchCount(), 1);
  // The end came before this frame too, but is held back so that both phases can be seen.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frames();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, TwoFingersGetDistinctIdsAndAFreedIdIsReused) {
  InputSimulator::TouchBegin(100, {1.0f, 1.0f});
  InputSimulator::TouchBegin(200, {2.0f, 2.0f});
  Frames();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  InputSimulator::TouchEnd(100);
  // The first frame reports the end, the second removes the touch and frees id 0.
  Frames(2);
  InputSimulator::TouchBegin(300, {3.0f, 3.0f});
  Frames();
  ASSERT_EQ(Input::touchCount(), 2);
  // The new finger is listed last but takes the free id 0, so list index and fingerId differ.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(3.0f, 3.0f));
}

TEST_F(InputTest, MouseStandsInForOneFingerUnlessTurnedOff) {
  InputSimulator::MouseMove({50.0f, 60.0f});
  InputSimulator::MouseButton(0, true);
  Frames();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(Input::GetTouch(0).fromMouse);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(50.0f, 60.0f));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  InputSimulator::MouseMove({70.0f, 60.0f});
  Frames();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  InputSimulator::MouseButton(0, false);
  Frames();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frames();

  Input::SetSimulateTouchWithMouse(false);
  InputSimulator::MouseButton(0, true);
  Frames();
  EXPECT_EQ(Input::touchCount(), 0);
  // The mouse button itself still reads as held; just the touch is gone.
  EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, TouchSupportIsWhatThePlatformReports) {
  EXPECT_FALSE(Input::touchSupported());
  InputSimulator::SetTouchSupported(true);
  EXPECT_TRUE(Input::touchSupported());
}
