#pragma once
// Internal to engine_ui: the enabled canvases, and the system that routes
// pointers and draws them (installed with the first canvas).
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Canvas;

namespace ui_detail {
std::vector<Ref<Canvas>>& Canvases();
// Registers the UI system with the frame loop and the renderer (once).
void InstallUiSystem();
}  // namespace ui_detail

}  // namespace engine
