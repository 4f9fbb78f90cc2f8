/*
 * Drives coroutines and delayed calls on a scene component by stepping the frame loop by hand.
 * Each test makes a Runner, starts one of its routines and advances time with Frames, 0.02 s a
 * frame unless told otherwise. The routines append words to a log or count ticks, and the test
 * reads these back to see what ran, and in which order. StartCoroutine runs a body at once up to
 * its first wait, so some entries exist before any frame has passed.
 */
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/core/log.h"

using namespace engine;

namespace {
class Runner : public Behaviour {
  ENGINE_COMPONENT(Runner)
 public:
  std::vector<std::string> log;
  int ticks = 0;

  Routine GameWait(float s) {
    log.push_back("begin");
    co_await WaitForSeconds(s);
    log.push_back("game");
  }
  Routine RealWait(float s) {
    co_await WaitForSecondsRealtime(s);
    log.push_back("real");
  }
  Routine ZeroWait() {
    log.push_back("a");
    co_await WaitForSeconds(0.0f);
    log.push_back("b");  // same frame
  }
  Routine Child() {
    log.push_back("child-start");
    co_await NextFrame();
    log.push_back("child-end");
  }
  Routine Parent() {
    log.push_back("parent-start");
    co_await Child();
    log.push_back("parent-end");
  }
  Routine Forever() {
    while (true) {
      ++ticks;
      // Each pass must give control back here, or the loop would never leave the StartCoroutine
      // call.
      co_await NextFrame();
    }
  }
  Routine FixedSteps() {
    for (int i = 0; i < 3; ++i) {
      co_await WaitForFixedUpdate();
      log.push_back("step");
    }
  }
  void Tick() { log.push_back("tick"); }
};

class RoutinesTest : public CoreTest {
 protected:
  Runner* MakeRunner() { return scene().CreateGameObject("runner")->AddComponent<Runner>(); }
};
}  // namespace

TEST_F(RoutinesTest, GameTimeWaitsHoldAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
  Runner* r = MakeRunner();
  r->StartCoroutine(r->GameWait(0.5f));
  r->StartCoroutine(r->RealWait(0.5f));
  // "begin" is already logged and both waits are pending, so the pause has to act on a wait in
  // progress.
  Time::timeScale = 0.0f;
  const uint64_t stepsBefore = FrameLoop::fixedStepCount();
  Frames(50);  // one real second
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "real"}));
  EXPECT_EQ(FrameLoop::fixedStepCount(), stepsBefore) << "no physics while paused";
  Time::timeScale = 1.0f;
  // 24 frames stop just short of the 0.5 s wait; two more make 0.52 s.
  Frames(24);  // 0.48 s
  EXPECT_EQ(r->log.size(), 2u);
  Frames(2);
  EXPECT_EQ(r->log.back(), "game");
}

TEST_F(RoutinesTest, ZeroSecondWaitGoesOnInTheSameFrame) {
  Runner* r = MakeRunner();
  r->StartCoroutine(r->ZeroWait());
  EXPECT_EQ(r->log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RoutinesTest, SubRoutineRunsToItsEndBeforeTheCallerGoesOn) {
  Runner* r = MakeRunner();
  r->StartCoroutine(r->Parent());
  EXPECT_EQ(r->log, (std::vector<std::string>{"parent-start", "child-start"}));
  Frames(1);
  EXPECT_EQ(r->log,
            (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
}

TEST_F(RoutinesTest, RoutinesStopWithTheirOwnerDestroyedOrDeactivated) {
  Runner* a = MakeRunner();
  Runner* b = MakeRunner();
  a->StartCoroutine(a->Forever());
  b->StartCoroutine(b->Forever());
  Frames(3);
  // One tick from the start call and one for each of the three frames.
  EXPECT_EQ(a->ticks, 4);
  Destroy(a->gameObject());
  b->gameObject()->SetActive(false);
  Frames(3);  // must not touch the destroyed runner
  EXPECT_EQ(b->ticks, 4);
  // A zero count shows that the routine was dropped, not merely held until the object is active
  // again.
  EXPECT_EQ(RoutineScheduler::Instance().CountFor(b), 0);
}

TEST_F(RoutinesTest, FixedStepWaitsFollowThePhysicsSteps) {
  Runner* r = MakeRunner();
  r->StartCoroutine(r->FixedSteps());
  Frames(1, 0.04f);  // two physics steps in one frame
  EXPECT_EQ(r->log.size(), 2u);
  Frames(1, 0.02f);
  EXPECT_EQ(r->log.size(), 3u);
}

TEST_F(RoutinesTest, InvokeAndInvokeRepeatingUseGameTimeAndCancel) {
  Runner* r = MakeRunner();
  r->Invoke(&Runner::Tick, 0.1f);
  // Four frames are 0.08 s, too early for the 0.1 s call; the fifth reaches it.
  Frames(4);
  EXPECT_TRUE(r->log.empty());
  Frames(1);
  EXPECT_EQ(r->log.size(), 1u);
  EXPECT_FALSE(r->IsInvoking(&Runner::Tick));

  r->log.clear();
  r->InvokeRepeating(&Runner::Tick, 0.0f, 0.5f);
  Frames(100);  // 2 s: at 0, 0.5, 1.0, 1.5 and 2.0
  EXPECT_EQ(r->log.size(), 5u);
  EXPECT_TRUE(r->IsInvoking(&Runner::Tick));
  r->CancelInvoke(&Runner::Tick);
  // One more second would have brought two more ticks, at 2.5 and 3.0 s.
  Frames(50);
  EXPECT_EQ(r->log.size(), 5u);
}

TEST_F(RoutinesTest, StartingOnAnInactiveObjectIsRefused) {
  Runner* r = MakeRunner();
  r->gameObject()->SetActive(false);
  LogCapture capture;
  EXPECT_FALSE(r->StartCoroutine(r->Forever()));
  EXPECT_TRUE(capture.Contains("inactive"));
}
