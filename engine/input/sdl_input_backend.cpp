// SDL back end of the input system: turns SDL's keyboard, mouse, touch,
// game-controller and sensor events into input events. Opened by the window
// (SDL's video is already up then); never touched in headless runs.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/core/log.h"
#include "engine/input/input_event.h"

namespace engine::input_detail {
namespace {

// Owns the SDL handles. Controllers are keyed by instance id, the id later SDL events carry, and
// each handle is closed on removal or in PlatformClose. The sensor pointer stays null when no
// accelerometer could be opened.
struct Backend {
  bool opened = false;
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
  SDL_Sensor* accelerometer = nullptr;
};

Backend& B() {
  static Backend backend;
  return backend;
}

// Letters, digits and F1 to F12 are mapped by offset, so those runs in ENGINE_KEY_CODES must stay
// unbroken and in order: SDLK_c is SDLK_a + 2 and gives A + 2, which is C. A key with no match
// becomes None, whose value 0 ApplyKey skips.
KeyCode MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_KP_ENTER:
      return KeyCode::KeypadEnter;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_INSERT:
      return KeyCode::Insert;
    case SDLK_MINUS:
      return KeyCode::Minus;
    case SDLK_EQUALS:
      return KeyCode::Equals;
    case SDLK_COMMA:
      return KeyCode::Comma;
    case SDLK_PERIOD:
      return KeyCode::Period;
    case SDLK_SLASH:
      return KeyCode::Slash;
    case SDLK_SEMICOLON:
      return KeyCode::Semicolon;
    case SDLK_QUOTE:
      return KeyCode::Quote;
    case SDLK_LEFTBRACKET:
      return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET:
      return KeyCode::RightBracket;
    case SDLK_BACKSLASH:
      return KeyCode::Backslash;
    case SDLK_BACKQUOTE:
      return KeyCode::BackQuote;
    case SDLK_PAUSE:
      return KeyCode::Pause;
    case SDLK_AC_BACK:
      return KeyCode::AndroidBack;
    default:
      return KeyCode::None;
  }
}

// The key a US layout prints at a place on the keyboard: what the game's
// driving keys are named by, whatever the layout (an AZERTY keyboard's "Q"
// sits where a US one has "A"). Keys that print nothing carry the same code
// on every layout.
SDL_Keycode UsLayoutKey(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return SDLK_a + (sc - SDL_SCANCODE_A);
  // SDL's scancodes place 0 after 9, while its keycodes place 0 before 1, so this range starts at
  // 1 and 0 has its own case below.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return SDLK_1 + (sc - SDL_SCANCODE_1);
  switch (sc) {
    case SDL_SCANCODE_0:
      return SDLK_0;
    case SDL_SCANCODE_SPACE:
      return SDLK_SPACE;
    case SDL_SCANCODE_RETURN:
      return SDLK_RETURN;
    case SDL_SCANCODE_ESCAPE:
      return SDLK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE:
      return SDLK_BACKSPACE;
    case SDL_SCANCODE_TAB:
      return SDLK_TAB;
    case SDL_SCANCODE_DELETE:
      return SDLK_DELETE;
    case SDL_SCANCODE_MINUS:
      return SDLK_MINUS;
    case SDL_SCANCODE_EQUALS:
      return SDLK_EQUALS;
    case SDL_SCANCODE_COMMA:
      return SDLK_COMMA;
    case SDL_SCANCODE_PERIOD:
      return SDLK_PERIOD;
    case SDL_SCANCODE_SLASH:
      return SDLK_SLASH;
    case SDL_SCANCODE_SEMICOLON:
      return SDLK_SEMICOLON;
    case SDL_SCANCODE_APOSTROPHE:
      return SDLK_QUOTE;
    case SDL_SCANCODE_LEFTBRACKET:
      return SDLK_LEFTBRACKET;
    case SDL_SCANCODE_RIGHTBRACKET:
      return SDLK_RIGHTBRACKET;
    case SDL_SCANCODE_BACKSLASH:
      return SDLK_BACKSLASH;
    case SDL_SCANCODE_GRAVE:
      return SDLK_BACKQUOTE;
    default:
      // Sets SDL's scancode bit, which is how SDL defines the keycodes of arrows, function keys,
      // modifiers and the keypad, so MapKey recognises the result.
      return SDL_SCANCODE_TO_KEYCODE(sc);
  }
}

// Window points to drawable pixels, with y flipped to a bottom-left origin.
Vector2 ToPixels(Uint32 windowId, float x, float y, bool normalized) {
  // Without a window id the window under the mouse is used, then the one with keyboard focus. If
  // there is none, all sizes stay 1 and the scale is 1.
  SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : SDL_GetMouseFocus();
  if (!w) w = SDL_GetKeyboardFocus();
  int ww = 1, wh = 1, dw = 1, dh = 1;
  if (w) {
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
  }
  // Finger positions arrive as 0..1 of the window, so they scale by the drawable size directly: y
  // = 0.25 on a drawable 1200 high gives 900.
  if (normalized) return {x * static_cast<float>(dw), (1.0f - y) * static_cast<float>(dh)};
  const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
  // On a high-density display the drawable is larger than the window. With an 800x600 window and a
  // 1600x1200 drawable, point (100, 50) becomes (200, 1100).
  return {x * sx, static_cast<float>(dh) - y * sy};
}

void LoadMappingDatabase() {
  // SDL carries its own mapping database; a system-wide file adds to it.
  const char* candidates[] = {"/usr/share/sdl2/gamecontrollerdb.txt",
                              "/usr/share/games/sdl2/gamecontrollerdb.txt",
                              "/usr/local/share/sdl2/gamecontrollerdb.txt"};
  for (const char* path : candidates) {
    // The error_code overload keeps exists() from throwing, so a path that cannot be examined is
    // passed over like a missing one.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    const int n = SDL_GameControllerAddMappingsFromFile(path);
    if (n >= 0) Log::Info("Loaded " + std::to_string(n) + " controller mappings from " + path);
  }
}

// Takes the first accelerometer that opens; one that fails to open does not end the search. SDL's
// sensor subsystem must be running, so PlatformOpen calls this after its init has succeeded.
void OpenAccelerometer() {
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    B().accelerometer = SDL_SensorOpen(i);
    if (B().accelerometer) {
      SetAccelerometerPresent(true);
      return;
    }
  }
}

// A direct device is a touch screen. Trackpads report an indirect type and do not count as touch
// support.
bool HasTouchScreen() {
  for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
    if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
  return false;
}

// Device axes in m/s² (reaction to gravity) to g along gravity, turned to the
// screen's orientation.
Vector3 ToTilt(const float* data) {
  const float g = SDL_STANDARD_GRAVITY;
  // A resting sensor reports the push against gravity, hence the minus signs: (0, 0, 9.80665) for
  // a device lying face up becomes (0, 0, -1).
  Vector3 d(-data[0] / g, -data[1] / g, -data[2] / g);
  // The sensor's axes stay fixed to the device when the picture turns, so x and y are rotated to
  // match. In landscape, a reading of 1 g on the device's x axis gives d = (-1, 0, 0) and returns
  // (0, -1, 0), which is down the screen. Portrait and unknown orientations pass through
  // unchanged.
  switch (SDL_GetDisplayOrientation(0)) {
    case SDL_ORIENTATION_LANDSCAPE:
      return {-d.y, d.x, d.z};
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
      return {d.y, -d.x, d.z};
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
      return {-d.x, -d.y, d.z};
    default:
      return d;
  }
}

// Sint16 reaches -32768, which divided by 32767 falls just below -1, so the low end is clamped.
// The high end is exactly 1, and triggers, which start at 0, give 0..1.
float AxisValue(Sint16 v) { return std::max(-1.0f, static_cast<float>(v) / 32767.0f); }

// A case that breaks has its event queued at the end; a case that returns drops it. Fields a case
// leaves alone keep their InputEvent defaults.
void Translate(const SDL_Event& ev) {
  InputEvent e;
  switch (ev.type) {
    case SDL_QUIT:
      e.type = InputEvent::Type::Quit;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat adds nothing to a key already held; repeated characters still arrive as
      // SDL_TEXTINPUT.
      if (ev.key.repeat) return;
      const KeyCode k = MapKey(ev.key.keysym.sym);
      // An event without a place (a synthetic one) sits where its key is named.
      const SDL_Scancode place = ev.key.keysym.scancode;
      // The two codes differ on other layouts: the AZERTY key printing Q gives code Q and physical
      // A.
      const KeyCode at = place == SDL_SCANCODE_UNKNOWN ? k : MapKey(UsLayoutKey(place));
      // A key known by just one of its two codes is still sent, since ApplyKey checks each
      // separately and ignores a zero.
      if (k == KeyCode::None && at == KeyCode::None) return;
      e.type = InputEvent::Type::Key;
      e.code = static_cast<int>(k);
      e.physical = static_cast<int>(at);
      e.down = ev.type == SDL_KEYDOWN;
      break;
    }
    case SDL_TEXTINPUT:
      e.type = InputEvent::Type::Text;
      e.text = ev.text.text;
      break;
    case SDL_TEXTEDITING:
      e.type = InputEvent::Type::TextEditing;
      e.text = ev.edit.text;
      e.code = ev.edit.start;
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return;  // touches arrive as fingers
      e.type = InputEvent::Type::MouseMove;
      e.position = ToPixels(ev.motion.windowID, static_cast<float>(ev.motion.x),
                            static_cast<float>(ev.motion.y), false);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // The finger event already begins a touch; with mouse simulation on, this synthetic click
      // would begin a second one.
      if (ev.button.which == SDL_TOUCH_MOUSEID) return;
      e.type = InputEvent::Type::MouseButton;
      e.down = ev.type == SDL_MOUSEBUTTONDOWN;
      // SDL numbers the middle button 2 and the right one 3, so the engine's order of left, right,
      // middle needs an explicit mapping.
      e.code = ev.button.button == SDL_BUTTON_LEFT     ? 0
               : ev.button.button == SDL_BUTTON_RIGHT  ? 1
               : ev.button.button == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
      // Leaving before the move is queued means an unmapped side button does not shift the pointer
      // either.
      if (e.code < 0) return;
      {
        // The press happens where the button is, even without a motion first.
        InputEvent move;
        move.type = InputEvent::Type::MouseMove;
        move.position = ToPixels(ev.button.windowID, static_cast<float>(ev.button.x),
                                 static_cast<float>(ev.button.y), false);
        // Must be queued ahead of the button event, because ApplyMouseButton starts a simulated
        // touch at the stored mouse position.
        Queue(std::move(move));
      }
      break;
    case SDL_MOUSEWHEEL:
      e.type = InputEvent::Type::MouseWheel;
      // A flipped wheel reports its steps negated, so -1 is turned back into 1. Horizontal
      // scrolling is not read.
      e.value = static_cast<float>(ev.wheel.y) *
                (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      e.type = ev.type == SDL_FINGERDOWN     ? InputEvent::Type::TouchBegin
               : ev.type == SDL_FINGERMOTION ? InputEvent::Type::TouchMove
                                             : InputEvent::Type::TouchEnd;
      e.device = static_cast<int64_t>(ev.tfinger.fingerId);
      e.position = ToPixels(ev.tfinger.windowID, ev.tfinger.x, ev.tfinger.y, true);
      break;
    case SDL_CONTROLLERDEVICEADDED: {
      // For this event `which` is a device index, while removal, button and axis events carry the
      // instance id, so the id is asked of the opened controller.
      SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which);
      if (!c) return;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      // SDL counts opens of the same controller, so a repeated add event closes its extra
      // reference and leaves the stored handle valid.
      if (B().controllers.count(id)) {
        SDL_GameControllerClose(c);
        return;
      }
      B().controllers[id] = c;
      const char* name = SDL_GameControllerName(c);
      Log::Info(std::string("Controller connected: ") + (name ? name : "unnamed"));
      e.type = InputEvent::Type::GamepadAdded;
      e.device = id;
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = B().controllers.find(ev.cdevice.which);
      // A controller that was never stored here has no pad to remove, so nothing is queued.
      if (it == B().controllers.end()) return;
      SDL_GameControllerClose(it->second);
      B().controllers.erase(it);
      Log::Info("Controller disconnected");
      e.type = InputEvent::Type::GamepadRemoved;
      e.device = ev.cdevice.which;
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      e.type = InputEvent::Type::GamepadButton;
      e.device = ev.cbutton.which;
      // GamepadButton lists its values in SDL's button order, so the number passes through
      // unchanged; reordering that enum would remap every controller.
      e.code = ev.cbutton.button;
      e.down = ev.type == SDL_CONTROLLERBUTTONDOWN;
      break;
    case SDL_CONTROLLERAXISMOTION: {
      e.type = InputEvent::Type::GamepadAxis;
      e.device = ev.caxis.which;
      e.code = ev.caxis.axis;  // same order as GamepadAxis
      e.value = AxisValue(ev.caxis.value);
      // SDL's sticks grow downwards; the game's grow upwards.
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || ev.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY)
        e.value = -e.value;
      break;
    }
    case SDL_SENSORUPDATE:
      // Sensor events name their source by instance id, so readings from any other open sensor are
      // ignored.
      if (!B().accelerometer || ev.sensor.which != SDL_SensorGetInstanceID(B().accelerometer))
        return;
      e.type = InputEvent::Type::Acceleration;
      e.vector = ToTilt(ev.sensor.data);
      break;
    default:
      return;
  }
  Queue(std::move(e));
}

}  // namespace

// Calling again while open does nothing. The opened flag is set last, and BeginFrame does not poll
// until it is true.
void PlatformOpen() {
  if (B().opened) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR | SDL_INIT_EVENTS) != 0) {
    Log::Warning(std::string("Game controllers unavailable: ") + SDL_GetError());
    // Falls back to events alone, so keyboard, mouse and touch keep working without controllers or
    // tilt.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
  } else {
    LoadMappingDatabase();
    OpenAccelerometer();
  }
  SetTouchSupported(HasTouchScreen());
  // SDL starts text input with the window; the input method should open
  // only while a field is being edited (Input::StartTextInput).
  SDL_StopTextInput();
  B().opened = true;
}

// Reverses ToPixels: drawable pixels with a bottom-left origin become window points with a
// top-left one.
void PlatformSetTextInput(bool on, Vector2 areaMin, Vector2 areaSize) {
  if (!on) {
    SDL_StopTextInput();
    return;
  }
  // SDL wants window coordinates, top-left origin.
  SDL_Window* w = SDL_GetKeyboardFocus();
  int ww = 1, wh = 1, dw = 1, dh = 1;
  if (w) {
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
  }
  const float sx = dw > 0 ? static_cast<float>(ww) / static_cast<float>(dw) : 1.0f;
  const float sy = dh > 0 ? static_cast<float>(wh) / static_cast<float>(dh) : 1.0f;
  SDL_Rect r;
  r.x = static_cast<int>(areaMin.x * sx);
  // The rectangle's top edge is needed, so the height is subtracted as well. With a 1600x1200
  // drawable in an 800x600 window, a field at (200, 100) sized 400x40 gives y = (1200 - 100 - 40)
  // * 0.5 = 530.
  r.y = static_cast<int>((static_cast<float>(dh) - areaMin.y - areaSize.y) * sy);
  // Truncation could turn a thin field into zero width or height, so each side is kept at 1 or
  // more.
  r.w = std::max(1, static_cast<int>(areaSize.x * sx));
  r.h = std::max(1, static_cast<int>(areaSize.y * sy));
  // Set before text input starts, so the input method already knows where the field is when it
  // opens.
  SDL_SetTextInputRect(&r);
  SDL_StartTextInput();
}

// Empties SDL's event queue. BeginFrame calls this before it collects the engine's queue, so what
// arrives here is handled in the same frame. SDL events that Translate has no case for are
// discarded.
void PlatformPoll() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) Translate(ev);
}

// Handles are closed while their subsystems still run, then the subsystems are released. The map
// and the pointer are cleared too, so a later PlatformOpen starts without stale handles. Calling
// it when not open does nothing.
void PlatformClose() {
  Backend& b = B();
  if (!b.opened) return;
  for (auto& [id, c] : b.controllers) SDL_GameControllerClose(c);
  b.controllers.clear();
  if (b.accelerometer) SDL_SensorClose(b.accelerometer);
  b.accelerometer = nullptr;
  SetAccelerometerPresent(false);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  b.opened = false;
}

// BeginFrame asks this before polling, which keeps runs that never open the back end from polling
// SDL.
bool PlatformOpened() { return B().opened; }

}  // namespace engine::input_detail
