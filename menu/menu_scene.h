#pragma once
// The menu scene "BikeMenu": the garage (a dark hall, the turntable with
// the shown vehicle, light strips, the orbiting camera) and the screens'
// widget tree, wired to one MenuManager. menu_screens.cpp lays out the
// screens; the names of the objects are what tests and players press:
//
//   main         "Career Button", "Free Mode Button", "Tournament Button",
//                "Quit Button"
//   every screen "Back Button", "Settings Button", "Currency"
//   vehicles     "Prev Arrow", "Next Arrow", "Select Vehicle Button",
//                "Buy Vehicle Button", "Customize Button", "Vehicle Name"
//   tracks       "Race Button", "Buy Track Button", "Track Name", "Level No";
//                free mode: the dropdowns "Race Type Dropdown", "Laps
//                Dropdown", "Opponents Dropdown", "Difficulty Dropdown"
//   customize    "Color <ID>", "Rim <ID>", "Apply Button", "Buy Cart Button"
//   dialogs      "Accept Button", "Cancel Button", "Welcome Claim Button"
//   loading      "Loading Bar", "Loading Percent"
#include <functional>
#include <string>

#include "engine/scene/scene.h"

class MenuManager;

namespace engine {
class GameObject;
}

inline constexpr const char* kMenuSceneName = "BikeMenu";

// What modules built on the menu add to its scene (the tournament's manager
// and selection panel), once the screens are built. Unset: nothing.
struct MenuSceneLinks {
  static inline std::function<void(engine::Scene&, engine::GameObject& canvas, MenuManager&)>
      addSceneParts;
  // The shell's parts (the daily rewards, the garage's special offer), after
  // addSceneParts. Unset: nothing.
  static inline std::function<void(engine::Scene&, engine::GameObject& canvas, MenuManager&)>
      addShellParts;
};
// Currency given by the one-time welcome dialog.
inline constexpr int kWelcomeReward = 2500;

void BuildMenuScene(engine::Scene& scene);
// Registers "BikeMenu" (and the race scenes it starts) with the scene
// manager.
void RegisterMenuScene();

// The screens' widgets under `canvas`, wired to `menu` (menu_screens.cpp).
void BuildMenuScreens(engine::GameObject& canvas, MenuManager& menu);
