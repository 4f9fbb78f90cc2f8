// Pictures of the shell's screens for docs/screenshots: opens a window,
// shows the house ad's card over the splash as the local ad service draws
// it, then the menu with the calendar of daily rewards (day 1 waiting), and
// saves one PNG per screen.
//   shell_pictures [--out DIR]
#include <cstdio>
#include <string>

#include "engine/app/data_directory.h"
#include "engine/core/engine_context.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/bitmap.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/local_ad_service.h"
#include "engine/time/frame_loop.h"
#include "menu/menu_scene.h"
#include "shell/ads/zenn_ads_manager.h"
#include "shell/game/game_manager.h"
#include "shell/save/zenn_save_load.h"
#include "shell/screens/shell_screens.h"
#include "shell/start/start_scenes.h"

using namespace engine;

int main(int argc, char** argv) {
  engine::EngineContext context;
  std::string out = ".";
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::string(argv[i]) == "--out") out = argv[i + 1];
  WindowOptions o;
  o.vsync = false;
  o.resizable = false;
  o.width = 1280;
  o.height = 720;
  std::string error;
  auto window = GameWindow::Open(o, &error);
  if (!window) {
    std::fprintf(stderr, "shell_pictures: %s\n", error.c_str());
    return 3;
  }
  char folder[] = "/tmp/racer-shell-pictures-XXXXXX";
  DataDirectory::SetOverride(::mkdtemp(folder));
  PlayerPrefs::UseMemory();
  PlayerPrefs::SetInt("LANGUAGE_SELECTED", 1);
  PlayerPrefs::SetInt("WELCOME_REWARD", 1);
  GameManager::Instance();
  InstallShellScreens();
  RegisterMenuScene();
  RegisterStartScenes();
  SceneManager::LoadSceneNow(kSplashSceneName);
  auto frames = [](int n) {
    for (int i = 0; i < n; ++i) FrameLoop::Frame(1.0f / 60.0f);
  };
  auto shot = [&](const std::string& name) {
    const std::string path = out + "/" + name + ".png";
    if (!window->renderer().Capture().SavePng(path, &error))
      std::fprintf(stderr, "shell_pictures: %s\n", error.c_str());
    else
      std::printf("%s\n", path.c_str());
  };
  Zenn_AdsManager::Start(true);
  frames(40);  // the preload is ready after 0.5 s
  Zenn_AdsManager::ShowRewardedVideo(AdPlacement::onReward, "Rewarded Video");
  frames(70);
  shot("ad_card");
  if (auto* ads = dynamic_cast<LocalAdService*>(Ads::Current())) ads->CloseCard();
  Zenn_AdsManager::HideBanner();
  GameManager::Instance().SessionAd = true;  // no interstitial over the menu
  SaveData::SetInstance(SaveData{});
  Zenn_SaveLoad::LoadProgress();
  SceneManager::LoadSceneNow(kMenuSceneName);
  frames(30);
  shot("daily_rewards");
  Zenn_AdsManager::Reset();
  SceneManager::Shutdown();
  FrameLoop::Reset();
  return 0;
}
