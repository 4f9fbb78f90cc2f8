/*
 * Keeps the picture size and DPI in globals behind static accessors; sizes are raised to at least
 * 1, so dividing by them stays defined.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace engine {
namespace {
int gWidth = 1280;
int gHeight = 720;
float gDpi = 96.0f;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
void Screen::SetSize(int width, int height) {
  gWidth = std::max(1, width);
  gHeight = std::max(1, height);
}
float Screen::dpi() { return gDpi; }
void Screen::SetDpi(float dpi) { gDpi = dpi > 0.0f ? dpi : 96.0f; }

}  // namespace engine
