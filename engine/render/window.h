#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context, the
// renderer drawing into it as the frame loop's Render step, and SDL's input
// devices feeding engine::Input. The app opens it, loads its first scene and
// runs the loop:
//
//   WindowOptions options;                       // or ParseWindowArguments
//   SceneManager::LoadSceneNow("Splash");
//   return RunWindowed(options);
//
// F11 or Alt+Return toggles fullscreen. Closing the window, Input's quit
// request or Application::Quit() ends the loop.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Renderer;

struct WindowOptions {
  std::string title = "racer";
  int width = 1280;  // window size in screen points
  int height = 720;
  bool fullscreen = false;  // desktop-sized borderless fullscreen
  bool resizable = true;
  bool vsync = true;
  // Multisamples of the whole window, 0 = off; falls back to 0 when
  // unavailable. The 3D picture's own anti-aliasing comes from the graphics
  // quality level (graphics_quality.h).
  int msaaSamples = 0;
  uint64_t maxFrames = 0;  // stop after this many frames; 0 = until closed
  // A graphics quality level to draw at (graphics_quality.h); -1 leaves the
  // current one.
  int quality = -1;
  // Each frame advances the clocks by this many seconds instead of the real
  // frame time (repeatable runs); 0 = real time.
  float fixedFrameSeconds = 0.0f;
  // Screenshot run: after frame `screenshotFrame` (1-based) is drawn, it is
  // written to this PNG file and the loop stops. Frames then advance by
  // 1/60 s each unless fixedFrameSeconds says otherwise.
  std::string screenshotPath;
  uint64_t screenshotFrame = 1;
};

// Takes the window flags out of `args`: --screenshot FILE, --frames N,
// --width W, --height H, --fullscreen, --windowed, --no-vsync, --msaa N,
// --quality LEVEL, --frame-time SECONDS. Other arguments stay. False with `error` on a
// malformed value. With --screenshot, --frames N names the frame to capture.
bool ParseWindowArguments(std::vector<std::string>& args, WindowOptions& options,
                          std::string& error);

class GameWindow {
 public:
  // Null with `error` set when there is no display or no OpenGL 3.3.
  static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string* error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  Renderer& renderer();
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const;
  void SetVsync(bool on);
  void SetTitle(const std::string& title);
  // Drawable size in pixels.
  int width() const;
  int height() const;
  bool closeRequested() const;

  // Runs frames until the window closes, the game quits or the options'
  // frame limit; returns 0, or 1 when a screenshot could not be written.
  int Run(const WindowOptions& options);

 private:
  struct Impl;
  explicit GameWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Opens the window, runs it and closes it. Returns the process exit code:
// 0, 1 when the screenshot failed, 3 when no window could be opened.
int RunWindowed(const WindowOptions& options);

// True when a window can be opened here (a display is set).
bool DisplayAvailable();

}  // namespace engine
