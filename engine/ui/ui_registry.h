#pragma once
// Internal to engine_ui: the enabled canvases, and the system that routes
// pointers and draws them (installed with the first canvas).
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Canvas;
class DrawList2D;

namespace ui_detail {
std::vector<Ref<Canvas>>& Canvases();
// Registers the UI system with the frame loop and the renderer (once).
void InstallUiSystem();
// What the renderer's overlay draws: every canvas, then the focus highlight.
void BuildOverlayList(DrawList2D& list);
// Fits safe areas and runs the layout groups of every canvas.
void LayoutCanvases();
}  // namespace ui_detail

}  // namespace engine
