#pragma once
// Fits its object (a panel directly under a canvas) to the part of the screen
// that is safe for controls: the whole screen less the insets of notches,
// rounded corners and system bars. The UI system re-fits it every frame,
// before layout groups, so a rotation or inset change shows at once.
//
// The insets come from the platform (a phone's cut-outs); desktop windows
// have none. Tests and screens set them with SetScreenInsets.
#include "engine/render/rect.h"
#include "engine/scene/component.h"

namespace engine {

struct ScreenInsets {
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;  // pixels
};

class SafeArea final : public Component {
  ENGINE_COMPONENT(SafeArea)
 public:
  static void SetScreenInsets(const ScreenInsets& insets);
  static const ScreenInsets& screenInsets();
  // The safe part of the screen in pixels (bottom-left origin).
  static Rect ScreenSafeArea();

  // Sets the object's anchors to the safe area (offsets zero).
  void Apply();
};

}  // namespace engine
