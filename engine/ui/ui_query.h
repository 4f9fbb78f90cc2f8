#pragma once
// Finding widgets by object name and operating them like a player would, for
// tests and headless runs. Look-ups see active objects of the running scenes.
// Tap queues a real finger press and release through InputSimulator at the
// widget's centre: run two frames (down, then up and click) for it to act.
#include <string>
#include <string_view>

#include "engine/math/vector.h"

namespace engine {

class GameObject;
class Button;
class DrawList2D;
class Selectable;
class Slider;
class Toggle;
class Image;
class Text;

class UiQuery {
 public:
  static Text* FindText(std::string_view objectName);
  static Button* FindButton(std::string_view objectName);
  static Image* FindImage(std::string_view objectName);
  static Toggle* FindToggle(std::string_view objectName);
  static Slider* FindSlider(std::string_view objectName);
  static Selectable* FindSelectable(std::string_view objectName);
  // The name of the object that has the keyboard / controller focus, or "".
  static std::string SelectedName();
  // The text of the named object's Text, or "" when there is none.
  static std::string TextOf(std::string_view objectName);

  // Whether a pointer at the object's centre would reach it (or a child):
  // it is on screen and nothing lies over it.
  static bool IsReachable(const GameObject* object);
  // Taps the object's centre; false (nothing queued) when it is not reachable.
  static bool Tap(const GameObject* object, int fingerId = 0);
  static bool TapButton(std::string_view objectName, int fingerId = 0);
  static Vector2 ScreenCenter(const GameObject* object);

  // Fills `list` with what the renderer would draw over the 3D view now
  // (every canvas and the focus highlight), without a window.
  static void BuildDrawList(DrawList2D& list);
};

}  // namespace engine
