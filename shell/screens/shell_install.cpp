/*
 * Fills the hooks through which the menu and race code reach the shell, so it must run before
 * those hooks are called.
 */
#include "content/builder/scene/race_scene.h"
#include "menu/menu_scene.h"
#include "race/core/race_links.h"
#include "shell/ads/zenn_ads_manager.h"
#include "shell/screens/shell_screens.h"

void InstallShellScreens() {
  MenuSceneLinks::addShellParts = AddShellToMenu;
  content::RaceSceneLinks::addShellParts = AddShellToRaceScene;
  // The menu's, the race's and the bracket's interstitials, by placement.
  RaceLinks::showInterstitial = [](int placement, std::string_view label) {
    // The int values must match AdPlacement's.
    Zenn_AdsManager::ShowInterstitial(static_cast<AdPlacement>(placement), label);
  };
}
