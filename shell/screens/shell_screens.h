#pragma once
// The shell's parts of the menu and race scenes, and its links into them:
//
//   menu   "Daily Rewards Button" (main screen) opens the calendar "Daily
//          Rewards Panel": "Day <n> Card" per day (children "Text Day",
//          "Image Reward", "Text Reward", "Text State"), "Time Due Text",
//          "Claim Button", "Close Rewards Button"; the collect panel
//          "Reward Collect Panel" ("Text Info", "Collect Button").
//          "Gift Button" opens the timed package's "Timed Rewards Panel"
//          ("Timed Claim Button", "Timed Info Text", "Timed Close Button").
//          The garage's "Special Offer Button" (vehicle 1 shown and locked,
//          a video ready) unlocks vehicle 1 after a watched video.
//   race   the results' "Watch Ad Coins Button" (the coins offer); the race
//          panel's "Nitro Offer Button" (nitro empty, a video ready) opens
//          "Nitro Offer Panel" ("Nitro Watch Button", "Nitro No Button").
//
// InstallShellScreens also sends the menu's and the race's interstitial
// requests to Zenn_AdsManager. Call it once at start-up, after the
// tournament screens are installed.
#include "engine/scene/scene.h"

class MenuManager;
class RaceManager;
class RaceUI;

void InstallShellScreens();
void AddShellToMenu(engine::Scene& scene, engine::GameObject& canvas, MenuManager& menu);
void AddShellToRaceScene(engine::Scene& scene, RaceUI& ui, RaceManager& race);
