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
class Image;
class Text;

class UiQuery {
 public:
  static Text* FindText(std::string_view objectName);
  static Button* FindButton(std::string_view objectName);
  static Image* FindImage(std::string_view objectName);
  // The text of the named object's Text, or "" when there is none.
  static std::string TextOf(std::string_view objectName);

  // Whether a pointer at the object's centre would reach it (or a child):
  // it is on screen and nothing lies over it.
  static bool IsReachable(const GameObject* object);
  // Taps the object's centre; false (nothing queued) when it is not reachable.
  static bool Tap(const GameObject* object, int fingerId = 0);
  static bool TapButton(std::string_view objectName, int fingerId = 0);
  static Vector2 ScreenCenter(const GameObject* object);
};

}  // namespace engine
