#pragma once
// The size of the game's picture in pixels. With a window open it is the
// window's drawable size, updated every frame; headless it is a fixed size
// (1280 × 720 unless set), so UI layout and hit-testing work the same way.
namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  // Headless size, or the window's size as the renderer last saw it.
  static void SetSize(int width, int height);
  static float aspect() { return height() > 0 ? static_cast<float>(width()) / height() : 1.0f; }
  // Dots per inch; 96 on desktops unless the platform says otherwise.
  static float dpi();
  static void SetDpi(float dpi);
};

}  // namespace engine
