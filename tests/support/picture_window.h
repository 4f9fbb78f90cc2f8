#pragma once
// The window a picture test draws in: a fixed size, no vsync and no
// multisampling, so frames come as fast as the software renderer draws them
// and every run shows the same pixels.
#include "engine/render/window.h"

inline engine::WindowOptions PictureWindowOptions(int width, int height) {
  engine::WindowOptions o;
  o.width = width;
  o.height = height;
  o.resizable = false;
  o.vsync = false;
  o.msaaSamples = 0;
  return o;
}
