#pragma once
// The race screen builder's sections (race_ui_builder.cpp assembles them):
// each fills RaceUI's fields for the elements it makes.
namespace engine {
class GameObject;
}
class RaceUI;
struct HudTheme;
struct RaceUIOptions;

namespace hud {
// The race panel: status lines, standings, lamps, countdown, messages, wrong
// way, finished word, respawn hint, gauges, map, drift read-outs.
void BuildRacePanel(engine::GameObject& canvas, RaceUI& ui, const HudTheme& theme,
                    const RaceUIOptions& options);
// The starting grid, pause, results, fail, replay and tournament panels.
void BuildEndPanels(engine::GameObject& canvas, RaceUI& ui, const HudTheme& theme);
}  // namespace hud
