#pragma once
// Draws the running scenes (persistent and active) with OpenGL 3.3 into the
// game window, as the frame loop's Render step: the sun's shadow map (at the
// graphics levels that have it), then every enabled camera in depth order
// (opaque meshes, sky, skid marks, contact shadows, translucent meshes,
// particles, 3D text) into the 3D picture, at the level's render scale and
// multisamples, stretched over the window; then the screen overlays (the
// UI) on top at full size, then the picture is shown. GraphicsQuality
// (graphics_quality.h) holds the level.
//
// The renderer exists only while a window is open (GameWindow creates it);
// headless runs have none and spend nothing on drawing.
#include <memory>
#include <string>

#include "engine/render/bitmap.h"
#include "engine/render/draw_list_2d.h"
#include "engine/time/frame_loop.h"

namespace engine {

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int meshesDrawn = 0;
  int meshesCulled = 0;
  long long triangles = 0;
  int particles = 0;
  int frameLights = 0;  // local lights the cameras could see (each bounded)
  int localLights = 0;  // local lights summed over the draws that used them
  // What the graphics quality level made of the frame.
  int pictureWidth = 0, pictureHeight = 0;  // the 3D picture's size in pixels
  int multisamples = 0;                     // of the 3D picture, 0 = none
  bool sunShadows = false;                  // the sun's shadow map was drawn
  int shadowCasters = 0;                    // meshes drawn into it
  int contactShadows = 0;                   // patches drawn under objects
  int skidMarkSegments = 0;
  double cpuMilliseconds = 0.0;  // time spent issuing the frame
};

class Renderer final : public EngineSystem {
 public:
  // The renderer of the open window, or null (headless).
  static Renderer* Instance();

  // Whether the work that only shows (particles, wheel models, the leaning
  // chassis) runs this frame: while a renderer draws, or headless when
  // visualsWithoutRenderer is set (tests that look at it). A headless race
  // leaves it be: nobody sees it and nothing else reads it.
  static inline bool visualsWithoutRenderer = false;
  static bool VisualsRun() { return visualsWithoutRenderer || Instance() != nullptr; }

  // Overlays drawn over every camera, in the order added. They may be added
  // before any window opens.
  static void AddOverlay(ScreenOverlay* overlay);
  static void RemoveOverlay(ScreenOverlay* overlay);

  ~Renderer() override;

  // The frame loop's hook: draws and shows the frame.
  void Render() override;

  // Draws the current state of the scenes now and returns the picture
  // (top row first); the window's shown frame is not changed.
  Bitmap Capture();
  // Capture() written to a PNG file; false with `error` set on failure.
  bool Screenshot(const std::string& path, std::string* error = nullptr);

  // Waits for the graphics card to finish (benchmarks).
  void Finish();

  int width() const;
  int height() const;
  const RenderStats& lastFrameStats() const;
  // "OpenGL 4.5 (Core Profile) Mesa 22.3.6, llvmpipe ..."
  const std::string& deviceDescription() const;

 private:
  friend class GameWindow;
  struct Impl;
  // Called by the window with its OpenGL context current.
  static std::unique_ptr<Renderer> Create(void* sdlWindow, std::string* error);
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Registers the flag's reset with the engine context (renderer.cpp); called
// from this header so that every program that can set it registers it.
bool RegisterRendererFlagReset();
[[maybe_unused]] inline const bool kRendererFlagResetRegistered = RegisterRendererFlagReset();

}  // namespace engine
