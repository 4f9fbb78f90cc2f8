#pragma once
// The real menu scene "BikeMenu" built from the shipped content, headless
// on a 1280 × 720 screen with an in-memory store, and helpers that press
// its buttons by name the way a player's finger does (a tap, two frames).
#include <gtest/gtest.h>

#include <string>

#include "content/builder/scene/game_content.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/locale/localization.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_query.h"
#include "menu/menu_manager.h"
#include "menu/menu_scene.h"
#include "race/core/player_data.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "shell/game/game_manager.h"
#include "tests/support/engine_test.h"

class MenuTest : public EngineTest {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(1280, 720);
    GameManager::Instance();
    // The menu's texts as the tests read them: in English.
    engine::Localization::Instance().SetCurrentLanguage("English");
    RegisterMenuScene();
  }

  // Loads the menu (a fresh copy of the scene) and runs its first frames.
  MenuManager& OpenMenu() {
    EXPECT_TRUE(engine::SceneManager::LoadSceneNow(kMenuSceneName));
    Frames(2);
    MenuManager* m = MenuManager::instance.Get();
    EXPECT_NE(m, nullptr);
    return *m;
  }
  static void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(0.02f);
  }
  // Taps the named button; false when it is not on screen or covered.
  static bool Press(const std::string& name) {
    if (!engine::UiQuery::TapButton(name)) return false;
    Frames(2);
    return true;
  }
  // Taps any named widget (a dropdown, an option of its open list).
  static bool Tap(const std::string& name) {
    if (!engine::UiQuery::Tap(engine::GameObject::Find(name))) return false;
    Frames(2);
    return true;
  }
  static MenuManager& Menu() { return *MenuManager::instance.Get(); }
  static void SetCoins(int amount) {
    engine::PlayerPrefs::SetInt("Currency", amount);
    PlayerData::LoadCurrency();
  }
  // A store in which the welcome dialog was already shown.
  static void SkipWelcome() { engine::PlayerPrefs::SetInt("WELCOME_REWARD", 1); }
};
