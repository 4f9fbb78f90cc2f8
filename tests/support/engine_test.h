#pragma once
// The base of the tests' fixtures: a fresh engine for each test. The
// engine context is made before the fixture's SetUp (clocks at zero, no
// scenes, no routines, no scene builders, every service as new) and ends
// after its TearDown (every scene unloaded, routines stopped, every service
// reset: prefs, input, UI focus, audio, the game modules' own state...), so a
// fixture resets nothing by hand.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/engine_context.h"

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { context_.emplace(); }
  ~EngineTest() override { context_.reset(); }
  engine::EngineContext& engine() { return *context_; }
  // Ends the engine and starts a fresh one inside a test (a second run of
  // the same scenario).
  void RestartEngine() {
    context_.reset();
    context_.emplace();
  }
  // Ends the fixture and the engine and starts both again: each case of a
  // table run inside one test starts as fresh as the first.
  void RestartTest() {
    TearDown();
    RestartEngine();
    SetUp();
  }

 private:
  std::optional<engine::EngineContext> context_;
};
