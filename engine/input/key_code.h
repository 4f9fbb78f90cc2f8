#pragma once
// Keyboard keys, mouse buttons and game-controller buttons and axes, with the
// names that scene data and settings use for them.
//
// Key names: the enumerator name ("LeftShift", "Return", "V", "Alpha1",
// "UpArrow") or the lower-case spoken form ("left shift", "return", "v", "1",
// "up"). Look-ups ignore case.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// One key per line; the formatter has no stable layout for this table.
// clang-format off
#define ENGINE_KEY_CODES(KEY)      \
  KEY(None, "none")                \
  KEY(A, "a")                      \
  KEY(B, "b")                      \
  KEY(C, "c")                      \
  KEY(D, "d")                      \
  KEY(E, "e")                      \
  KEY(F, "f")                      \
  KEY(G, "g")                      \
  KEY(H, "h")                      \
  KEY(I, "i")                      \
  KEY(J, "j")                      \
  KEY(K, "k")                      \
  KEY(L, "l")                      \
  KEY(M, "m")                      \
  KEY(N, "n")                      \
  KEY(O, "o")                      \
  KEY(P, "p")                      \
  KEY(Q, "q")                      \
  KEY(R, "r")                      \
  KEY(S, "s")                      \
  KEY(T, "t")                      \
  KEY(U, "u")                      \
  KEY(V, "v")                      \
  KEY(W, "w")                      \
  KEY(X, "x")                      \
  KEY(Y, "y")                      \
  KEY(Z, "z")                      \
  KEY(Alpha0, "0")                 \
  KEY(Alpha1, "1")                 \
  KEY(Alpha2, "2")                 \
  KEY(Alpha3, "3")                 \
  KEY(Alpha4, "4")                 \
  KEY(Alpha5, "5")                 \
  KEY(Alpha6, "6")                 \
  KEY(Alpha7, "7")                 \
  KEY(Alpha8, "8")                 \
  KEY(Alpha9, "9")                 \
  KEY(Space, "space")              \
  KEY(Return, "return")            \
  KEY(Escape, "escape")            \
  KEY(Backspace, "backspace")      \
  KEY(Tab, "tab")                  \
  KEY(Delete, "delete")            \
  KEY(LeftShift, "left shift")     \
  KEY(RightShift, "right shift")   \
  KEY(LeftControl, "left ctrl")    \
  KEY(RightControl, "right ctrl")  \
  KEY(LeftAlt, "left alt")         \
  KEY(RightAlt, "right alt")       \
  KEY(UpArrow, "up")               \
  KEY(DownArrow, "down")           \
  KEY(LeftArrow, "left")           \
  KEY(RightArrow, "right")         \
  KEY(F1, "f1")                    \
  KEY(F2, "f2")                    \
  KEY(F3, "f3")                    \
  KEY(F4, "f4")                    \
  KEY(F5, "f5")                    \
  KEY(F6, "f6")                    \
  KEY(F7, "f7")                    \
  KEY(F8, "f8")                    \
  KEY(F9, "f9")                    \
  KEY(F10, "f10")                  \
  KEY(F11, "f11")                  \
  KEY(F12, "f12")                  \
  KEY(Home, "home")                \
  KEY(End, "end")                  \
  KEY(PageUp, "page up")           \
  KEY(PageDown, "page down")       \
  KEY(Insert, "insert")            \
  KEY(Minus, "-")                  \
  KEY(Equals, "=")                 \
  KEY(Comma, ",")                  \
  KEY(Period, ".")                 \
  KEY(Slash, "/")                  \
  KEY(Semicolon, ";")              \
  KEY(Quote, "'")                  \
  KEY(LeftBracket, "[")            \
  KEY(RightBracket, "]")           \
  KEY(Backslash, "\\")             \
  KEY(BackQuote, "`")              \
  KEY(KeypadEnter, "enter")        \
  KEY(Pause, "pause")              \
  KEY(AndroidBack, "android back")
// clang-format on

enum class KeyCode : int {
#define ENGINE_KEY_ENUM(name, spoken) name,
  ENGINE_KEY_CODES(ENGINE_KEY_ENUM)
#undef ENGINE_KEY_ENUM
      Count
};

// Game-controller buttons, numbered as "joystick button N" (0..20).
enum class GamepadButton : int {
  // The order is SDL's own controller button order, starting at 0. Reordering would break the SDL
  // back end, the "joystick button N" names and the table kButtonNames together.
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Misc1,
  Paddle1,
  Paddle2,
  Paddle3,
  Paddle4,
  Touchpad,
  // Equals 21, one past Touchpad. New buttons go before it and need a matching entry in
  // kButtonNames.
  Count
};

// Sticks are -1..1 with up and right positive; triggers 0..1.
enum class GamepadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// Returns an empty optional for an empty or unknown name. "return" and "enter" are different keys:
// the second is KeypadEnter.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
// The enumerator name ("LeftShift").
std::string KeyName(KeyCode key);
// Accepts the enumerator name or "joystick button N" with N in decimal, ignoring case; other input
// gives an empty optional.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);

}  // namespace engine
