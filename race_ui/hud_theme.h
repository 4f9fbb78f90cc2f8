#pragma once
// The race screen's look in one place: colours, type sizes and the sizes of
// the panels, in canvas units of the 1280 × 720 reference layout. The
// builders read it; nothing else holds a colour or a size of the HUD.
// Colours the shared theme file names come from it (FromUiTheme).
#include "engine/math/vector.h"
#include "engine/scene/mesh.h"

namespace engine {
class UiTheme;
}

struct HudTheme {
  engine::Vector2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.5f;
  float margin = 22.0f;  // from the screen's edges

  // Colours.
  engine::Color panel{0.04f, 0.05f, 0.08f, 0.62f};  // dark glass behind texts
  engine::Color panelStrong{0.04f, 0.05f, 0.08f, 0.86f};
  engine::Color dim{0.0f, 0.0f, 0.0f, 0.55f};  // over the 3D view behind a dialog
  engine::Color text{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color textSoft{0.78f, 0.82f, 0.9f, 1.0f};
  engine::Color accent{1.0f, 0.78f, 0.12f, 1.0f};  // the race's yellow
  engine::Color warning{0.95f, 0.16f, 0.12f, 1.0f};
  engine::Color player{0.0f, 1.0f, 0.0f, 1.0f};  // the player's standings row
  engine::Color normal{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color button{0.16f, 0.19f, 0.26f, 0.95f};
  engine::Color buttonPrimary{0.93f, 0.64f, 0.05f, 1.0f};
  engine::Color buttonText{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color lampOff{0.16f, 0.16f, 0.18f, 1.0f};
  engine::Color lampRed{0.95f, 0.12f, 0.1f, 1.0f};
  engine::Color lampYellow{1.0f, 0.8f, 0.1f, 1.0f};
  engine::Color lampGreen{0.15f, 0.9f, 0.25f, 1.0f};
  engine::Color gaugeFace{0.05f, 0.06f, 0.09f, 0.8f};
  engine::Color gaugeTick{0.85f, 0.88f, 0.95f, 1.0f};
  engine::Color gaugeRedline{0.95f, 0.2f, 0.15f, 1.0f};
  engine::Color needle{1.0f, 0.3f, 0.12f, 1.0f};
  engine::Color nitro{0.2f, 0.75f, 1.0f, 1.0f};
  engine::Color nitroBack{0.1f, 0.12f, 0.16f, 0.85f};
  engine::Color mapRoad{0.92f, 0.94f, 0.98f, 0.95f};
  engine::Color mapRoadEdge{0.0f, 0.0f, 0.0f, 0.6f};
  engine::Color mapOpponent{1.0f, 0.72f, 0.1f, 1.0f};
  engine::Color mapPlayer{0.1f, 1.0f, 0.3f, 1.0f};
  engine::Color mapFinish{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color gold{1.0f, 0.8f, 0.2f, 1.0f};
  engine::Color silver{0.78f, 0.8f, 0.85f, 1.0f};
  engine::Color bronze{0.8f, 0.5f, 0.25f, 1.0f};

  // Type sizes.
  float rankSize = 58.0f;
  float lapSize = 30.0f;
  float timeSize = 20.0f;
  float standingsSize = 18.0f;
  float countdownSize = 190.0f;
  float infoSize = 34.0f;
  float wrongWaySize = 54.0f;
  float finishedSize = 80.0f;
  float speedSize = 54.0f;
  float gearSize = 26.0f;
  float titleSize = 56.0f;
  float bodySize = 22.0f;
  float buttonSize = 24.0f;
  float hintSize = 22.0f;

  // Sizes of parts.
  float statusWidth = 250.0f;
  float standingsRow = 23.0f;
  int standingsRows = 8;
  int resultsRows = 8;
  int gridRows = 8;
  float mapSize = 190.0f;
  float gaugeSize = 230.0f;
  float lampSize = 46.0f;
  engine::Vector2 buttonSizeBox{210.0f, 54.0f};

  // The shared UI theme's colours over these defaults: text, textDim,
  // accent, danger, panelLight (buttons), and the race screen's own
  // hudPanel, hudNeedle, hudNitro, hudMapRoad, hudMapPlayer, hudMapOpponent
  // where the file has them.
  static HudTheme FromUiTheme(const engine::UiTheme& theme);
  // FromUiTheme(UiTheme::Current()), made once.
  static const HudTheme& Default();
};
