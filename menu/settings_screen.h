#pragma once
// The settings screen of the menu ("Settings Panel"): master volume,
// graphics quality, the player's name, steering method, auto-acceleration,
// button layout, day or night races, and the keys. It sets the menu
// manager's settings widgets; the manager loads them from the store and
// binds them (menu_settings.cpp).
//
// Widget names (tests and screens find them): "Master Volume" (slider),
// "Graphic Level" (dropdown), "Player Name" (text field), the toggles
// "Touch Steer", "Tilt Steer", "Wheel Steer", "Joystick Steer",
// "Auto Acceleration", "Day Env", "Night Env", "Left Handed",
// "Right Handed", and the text "Desktop Steering" (shown only without a
// touch screen: the keyboard and controller drive there).
namespace engine {
class GameObject;
}
class MenuManager;

void BuildSettingsScreen(engine::GameObject& canvas, MenuManager& menu);
