#pragma once
// Internal to engine_ui: the focus system read by the UI system each frame,
// after pointers. Keys and buttons it reads through Input:
//   move    the arrow keys, the controller's d-pad and its left stick (past
//           half way); held, a move repeats after 0.4 s every 0.1 s of real
//           time
//   submit  Return, keypad Enter, the controller's A
//   cancel  Escape, Android back, the controller's B
// With nothing selected, moves and submits do nothing (a screen selects its
// first widget when shown) and cancel still fires EventSystem::onBack.
//
// Automatic navigation: from the selected widget's on-screen rectangle, the
// candidates are the navigable widgets (Selectable::IsNavigable) on screen,
// under the current focus scope, whose centres lie ahead in the pressed
// direction. The nearest ahead that shares the row (left/right) or column
// (up/down) wins; with none, the one with the least distance ahead plus
// twice its side gap; ties go to the earlier enabled. With nothing ahead at
// all and EventSystem::wrapNavigation, the focus wraps to the widget
// farthest the other way in the same row or column; with none, it stays.
#include <vector>

#include "engine/core/object.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/rect.h"

namespace engine {

class GameObject;
class Selectable;

namespace ui_detail {
// The object's rectangle on screen (pixels, the box round its corners).
Rect ScreenRectOf(const GameObject* object);
// Every enabled Selectable, in the order enabled.
std::vector<Ref<Selectable>>& Selectables();
// Drops a focus that is no longer valid, then reads this frame's keys.
void ProcessFocus();
// The highlight round the selected widget, if it is on a canvas.
void DrawFocusHighlight(DrawList2D& list);
void ResetFocus();
}  // namespace ui_detail

}  // namespace engine
