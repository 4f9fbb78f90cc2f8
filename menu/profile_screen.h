#pragma once
// The profile's widgets on the menu canvas: the summary on the main screen
// ("Profile Button": avatar, name, flag and language name; a tap opens the
// dialog) and the profile dialog "Profile Window Panel" with its
// PlayerProfileWindow ("Avatar 0".."Avatar 5", "Profile Name",
// "Profile Save Button", "Profile Close Button", "Profile Message"). Also
// fills the menu's avatar pictures and language flags (drawn in code).
namespace engine {
class GameObject;
}
class MenuManager;

void BuildProfileScreens(engine::GameObject& canvas, MenuManager& menu);
