// Pictures of the menu's screens for docs/screenshots: opens a window,
// loads "BikeMenu" with a fresh store and presses the menu's own buttons
// by name, as a player would, saving one PNG per screen.
//   menu_pictures [--out DIR] [--width W] [--height H] [--prefix NAME]
//                 [--language ChineseSimplified|English|Arabic|...]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/engine_context.h"
#include "engine/core/random.h"
#include "engine/locale/localization.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/bitmap.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/ui_query.h"
#include "menu/menu_manager.h"
#include "menu/menu_scene.h"
#include "race/core/player_data.h"
#include "shell/game/game_manager.h"
#include "shell/save/save_data.h"

using namespace engine;

namespace {
void Frames(int n) {
  for (int i = 0; i < n; ++i) FrameLoop::Frame(1.0f / 60.0f);
}
bool Press(const char* name) {
  if (!UiQuery::TapButton(name)) {
    std::fprintf(stderr, "menu_pictures: \"%s\" cannot be pressed\n", name);
    return false;
  }
  Frames(2);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  engine::EngineContext context;
  std::string out = ".", prefix = "menu_";
  WindowOptions o;
  o.vsync = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--out")
      out = value;
    else if (flag == "--width")
      o.width = std::atoi(value.c_str());
    else if (flag == "--height")
      o.height = std::atoi(value.c_str());
    else if (flag == "--prefix")
      prefix = value;
    else if (flag == "--language") {
      const std::optional<Language> language = LanguageFromName(value);
      if (!language) return 2;
      SaveData::Instance().language = *language;
      Localization::Instance().SetCurrentLanguage(LanguageName(*language));
    }
  }
  o.resizable = false;
  std::string error;
  auto window = GameWindow::Open(o, &error);
  if (!window) {
    std::fprintf(stderr, "menu_pictures: %s\n", error.c_str());
    return 3;
  }
  Random::InitState(1);
  PlayerPrefs::UseMemory();
  GameManager::Instance();
  RegisterMenuScene();
  SceneManager::LoadSceneNow(kMenuSceneName);
  auto shot = [&](const std::string& name) {
    const std::string path = out + "/" + prefix + name + ".png";
    if (!window->renderer().Capture().SavePng(path, &error))
      std::fprintf(stderr, "menu_pictures: %s\n", error.c_str());
    else
      std::printf("%s\n", path.c_str());
  };
  Frames(30);
  shot("welcome");
  Press("Welcome Claim Button");
  // A few races' winnings, so the garage has something to spend.
  PlayerData::AddCurrency(4000);
  Frames(90);
  shot("main");
  Press("Profile Button");
  Press("Avatar 2");
  Frames(20);
  shot("profile");
  if (MenuManager* m = MenuManager::instance.Get()) m->CloseProfileWindow();
  Frames(2);
  Press("Settings Button");
  Frames(20);
  shot("settings");
  Press("Settings Button");
  Press("Career Button");
  Frames(60);
  shot("vehicle_select");
  Press("Next Arrow");
  Frames(60);
  shot("vehicle_locked");
  Press("Prev Arrow");
  Press("Customize Button");
  Press("Color 1");
  Press("Rim 5");
  Frames(40);
  shot("customize");
  Press("Back Button");
  Press("Select Vehicle Button");
  Frames(20);
  shot("track_select");
  Press("Back Button");
  Press("Back Button");
  Press("Free Mode Button");
  Press("Select Vehicle Button");
  Frames(20);
  shot("free_race");
  // The loading screen while the race scene is being built: a frame or two
  // after Race (the bar then shows the builder's first steps).
  Press("Race Button");
  Frames(2);
  shot("loading");
  FrameLoop::Reset();
  return 0;
}
