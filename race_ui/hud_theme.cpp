#include "race_ui/hud_theme.h"

const HudTheme& HudTheme::Default() {
  static const HudTheme theme;
  return theme;
}
