/*
 * Turns command-line flags into WindowOptions, opens an SDL window with an OpenGL 3.3 core
 * context, and drives the frame loop until something ends it. Open builds an Impl step by step
 * (video subsystem, window, context, renderer, input devices) and hands it to a GameWindow; when a
 * step after the first fails, Impl's destructor undoes what was already made. Run then repeats one
 * cycle: measure the frame time, run FrameLoop::Frame, wait if a cap asks for it, and check for a
 * screenshot, a fullscreen key, a quit request and the frame limit. The frame loop holds a plain
 * pointer to the renderer, so Impl must unregister it before freeing it.
 */
#include "engine/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/time/frame_loop.h"
#include "engine/time/frame_pacing.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// Accepts `s` only when the whole of it is a number within lo..hi: "12" passes, while "12x", "
// 12", "+12" and an empty string fail. `out` is written on success alone, so a caller's earlier
// value survives a bad argument.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
  long long v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool ParseFloat(const std::string& s, float lo, float hi, float& out) {
  float v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The range test is written as a negated "inside" check so that NaN, which from_chars can parse
  // and which compares false with everything, is refused too.
  if (ec != std::errc() || p != s.data() + s.size() || !(v >= lo && v <= hi)) return false;
  out = v;
  return true;
}

// The context just made current draws on the processor (Mesa's llvmpipe or
// softpipe, or another software rasteriser).
bool SoftwareRenderer() {
  // Asks about the current context, so one must be current. A null name is taken as "not
  // software".
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!r) return false;
  const std::string name(r);
  return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
         name.find("SwiftShader") != std::string::npos;
}

}  // namespace

// Unknown arguments are collected in `rest` in their old order and replace `args` only at the end,
// so a failed parse leaves `args` as it was. Options read before the bad one do stay changed in
// `o`. When a flag is repeated, the last one wins.
bool ParseWindowArguments(std::vector<std::string>& args, WindowOptions& o, std::string& error) {
  std::vector<std::string> rest;
  long long frames = -1;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      // Advancing the loop's own index keeps the value from being read as an argument of its own.
      // The next word is taken whatever it looks like: in "--width --height 600" the value is
      // "--height", which ParseInt then rejects.
      out = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--screenshot") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--screenshot needs a file name";
        return false;
      }
      o.screenshotPath = v;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      if (!ParseInt(v, 1, 100000000, frames)) {
        error = "--frames needs a whole number of at least 1, not '" + v + "'";
        return false;
      }
    } else if (a == "--width" || a == "--height") {
      if (!value(v)) return false;
      if (!ParseInt(v, 64, 16384, n)) {
        error = a + " needs a size in pixels (64..16384), not '" + v + "'";
        return false;
      }
      (a == "--width" ? o.width : o.height) = static_cast<int>(n);
    } else if (a == "--msaa") {
      if (!value(v)) return false;
      if (!ParseInt(v, 0, 16, n)) {
        error = "--msaa needs 0..16 samples, not '" + v + "'";
        return false;
      }
      o.msaaSamples = static_cast<int>(n);
    } else if (a == "--quality") {
      if (!value(v)) return false;
      if (!ParseInt(v, 0, GraphicsQuality::levelCount() - 1, n)) {
        error = "--quality needs a graphics level 0.." +
                std::to_string(GraphicsQuality::levelCount() - 1) + ", not '" + v + "'";
        return false;
      }
      o.quality = static_cast<int>(n);
    } else if (a == "--frame-time") {
      if (!value(v)) return false;
      if (!ParseFloat(v, 0.0f, 1.0f, o.fixedFrameSeconds)) {
        error = "--frame-time needs seconds between 0 and 1, not '" + v + "'";
        return false;
      }
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--windowed") {
      o.fullscreen = false;
    } else if (a == "--no-vsync") {
      o.vsync = false;
    } else {
      rest.push_back(a);
    }
  }
  // Settled after the loop because --screenshot may come after --frames. "--frames 120
  // --screenshot a.png" sets screenshotFrame to 120 and leaves maxFrames alone; "--frames 120" by
  // itself sets maxFrames to 120. The initial -1 means the flag was not given.
  if (frames > 0) {
    if (!o.screenshotPath.empty())
      o.screenshotFrame = static_cast<uint64_t>(frames);
    else
      o.maxFrames = static_cast<uint64_t>(frames);
  }
  args = std::move(rest);
  return true;
}

// A variable that is set but empty counts as no display.
bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

struct GameWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<Renderer> renderer;
  bool fullscreen = false;

  // The order matters: the frame loop must drop its pointer before the renderer is freed, the
  // renderer must go while the context still exists, and the context before its window. An Impl is
  // created only after SDL_InitSubSystem succeeded, so the final SDL_QuitSubSystem balances
  // exactly that call. Each handle may still be null when Open failed halfway.
  ~Impl() {
    if (renderer) FrameLoop::RemoveSystem(renderer.get());
    Input::ClosePlatformDevices();
    renderer.reset();  // needs the context
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

GameWindow::GameWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here rather than in the header because unique_ptr needs the complete Impl to destroy
// it.
GameWindow::~GameWindow() = default;

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& o, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    Log::Error("Cannot open the game window: " + why);
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("no video output (") + SDL_GetError() + ")");
  auto impl = std::make_unique<Impl>();
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Tries the requested sample count first, then none. With msaaSamples 4 the passes are 4 and 0;
  // with 0 the first pass already ends at the check at the bottom, so the same setup is not tried
  // twice. On a software rasteriser the 4-sample context is dropped although it was created, and
  // the second pass makes a plain one.
  for (int samples : {o.msaaSamples, 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    o.width, o.height, flags);
    if (impl->window) {
      impl->context = SDL_GL_CreateContext(impl->window);
      // A software rasteriser pays for every sample on the processor, which
      // would halve the frame rate: draw without multisampling there.
      if (impl->context && samples > 0 && SoftwareRenderer()) {
        Log::Info("Software OpenGL: multisampling off");
        SDL_GL_DeleteContext(impl->context);
        impl->context = nullptr;
      }
      if (impl->context) break;
      // The window goes along with the failed context because its pixel format, sample count
      // included, is chosen when the window is created.
      SDL_DestroyWindow(impl->window);
      impl->window = nullptr;
    }
    if (samples == 0) break;
  }
  if (!impl->window || !impl->context)
    return fail(std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")");
  SDL_GL_MakeCurrent(impl->window, impl->context);
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  // The processor draws every pixel: start from the middle graphics level
  // unless one was chosen.
  if (SoftwareRenderer()) GraphicsQuality::SetPlatformDefault(1);
  // Applied after the platform default, so an explicit choice also holds on a software rasteriser.
  // A negative value asks for no change.
  if (o.quality >= 0) GraphicsQuality::SetQualityLevel(o.quality);
  impl->fullscreen = o.fullscreen;

  std::string why;
  impl->renderer = Renderer::Create(impl->window, &why);
  if (!impl->renderer) return fail(why);
  int w = 0, h = 0;
  // The drawable size can be larger than o.width by o.height on high-density displays, so the
  // screen size is taken from SDL and not from the options.
  SDL_GL_GetDrawableSize(impl->window, &w, &h);
  Screen::SetSize(w, h);
  Input::OpenPlatformDevices();
  FrameLoop::AddSystem(impl->renderer.get());
  // The constructor is private, which rules out make_unique.
  return std::unique_ptr<GameWindow>(new GameWindow(std::move(impl)));
}

Renderer& GameWindow::renderer() { return *impl_->renderer; }

void GameWindow::SetFullscreen(bool on) {
  // The flag follows SDL's answer: after a failed switch it still tells the actual state, and the
  // next toggle tries the same switch again.
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    impl_->fullscreen = on;
}
bool GameWindow::fullscreen() const { return impl_->fullscreen; }
void GameWindow::SetVsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }
void GameWindow::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(impl_->window, title.c_str());
}

int GameWindow::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}
int GameWindow::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

bool GameWindow::closeRequested() const {
  return Input::quitRequested() || Application::quitRequested();
}

int GameWindow::Run(const WindowOptions& o) {
  const bool screenshot = !o.screenshotPath.empty();
  // A positive fixedFrameSeconds wins, then 1/60 s for screenshot runs, then 0, which stands for
  // real time. A screenshot at frame 60 thus shows the game after 60 steps of 1/60 s, however long
  // the drawing took.
  const float fixed = o.fixedFrameSeconds > 0.0f ? o.fixedFrameSeconds
                      : screenshot               ? 1.0f / 60.0f
                                                 : 0.0f;
  double last = Time::WallClockSeconds();
  int sleepApplied = FramePacing::SystemSetting - 1;  // nothing applied yet
  for (uint64_t frame = 1;; ++frame) {
    // Measured from frame start to frame start, so the wait further down is part of the next
    // frame's time. The first real-time frame gets a step close to zero.
    const double now = Time::WallClockSeconds();
    const float real = fixed > 0.0f ? fixed : static_cast<float>(now - last);
    last = now;
    FrameLoop::Frame(real);
    // SDL is called only when the setting changes; every value other than NeverSleep lets the
    // screen saver run.
    if (FramePacing::sleepTimeout != sleepApplied) {
      sleepApplied = FramePacing::sleepTimeout;
      if (sleepApplied == FramePacing::NeverSleep)
        SDL_DisableScreenSaver();
      else
        SDL_EnableScreenSaver();
    }
    // Without vsync the frame-rate cap paces the loop (repeatable runs with
    // a fixed frame time go as fast as they can).
    if (fixed <= 0.0f) {
      // Passes the time this frame has used so far, so that only the remainder is slept, and
      // whether a swap interval is active. The interval is asked for each frame because SetVsync
      // can change it during the run.
      const double wait =
          FramePacing::SecondsToWait(Time::WallClockSeconds() - now, FramePacing::targetFrameRate,
                                     SDL_GL_GetSwapInterval() != 0);
      if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    // Checked ahead of the quit request, so a quit arriving in the capture frame does not lose the
    // picture. A quit in an earlier frame ends the run with 0 and no file.
    if (screenshot && frame >= o.screenshotFrame) {
      // The frame was shown; draw its final state once more and keep it.
      return impl_->renderer->Screenshot(o.screenshotPath) ? 0 : 1;
    }
    if (Input::GetKeyDown(KeyCode::F11) ||
        (Input::GetKeyDown(KeyCode::Return) &&
         (Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt))))
      SetFullscreen(!impl_->fullscreen);
    if (closeRequested()) return 0;
    // Frames count from 1, so maxFrames 3 runs exactly three frames.
    if (o.maxFrames > 0 && frame >= o.maxFrames) return 0;
  }
}

int RunWindowed(const WindowOptions& options) {
  std::string error;
  auto window = GameWindow::Open(options, &error);
  if (!window) return 3;
  return window->Run(options);
}

}  // namespace engine
