#include "race_ui/hud_theme.h"

#include "engine/ui/ui_theme.h"

namespace {
// The shared theme's colour `name` into `into`, when the theme has it.
void Take(const engine::UiTheme& ui, const char* name, engine::Color& into) {
  if (const auto it = ui.colors.find(name); it != ui.colors.end()) into = it->second;
}
}  // namespace

HudTheme HudTheme::FromUiTheme(const engine::UiTheme& ui) {
  HudTheme t;
  t.referenceResolution = ui.referenceResolution;
  Take(ui, "text", t.text);
  Take(ui, "textDim", t.textSoft);
  Take(ui, "accent", t.accent);
  Take(ui, "danger", t.warning);
  Take(ui, "panelLight", t.button);
  Take(ui, "accent", t.buttonPrimary);
  // The race screen's own colours, where the theme file names them.
  Take(ui, "hudPanel", t.panel);
  Take(ui, "hudNeedle", t.needle);
  Take(ui, "hudNitro", t.nitro);
  Take(ui, "hudMapRoad", t.mapRoad);
  Take(ui, "hudMapPlayer", t.mapPlayer);
  Take(ui, "hudMapOpponent", t.mapOpponent);
  return t;
}

const HudTheme& HudTheme::Default() {
  static const HudTheme theme = FromUiTheme(engine::UiTheme::Current());
  return theme;
}
