#pragma once
// RaceKeys: the race's own keys, read once a frame in the race scene on any
// device: Escape or the controller's Start pauses and resumes the race
// (RacePause, so the pause panel follows); R or the controller's Y puts the
// player's car back on the route at its last passed node, as the race's
// own respawn does (not while paused, not before the start or after the
// player's finish). A race-kit vehicle's controls (PlayerControl) read
// their own pause and respawn keys; RaceKeys then leaves both to them.
#include "engine/input/key_code.h"
#include "engine/scene/behaviour.h"

class PlayerControl;

class RaceKeys final : public engine::Behaviour {
  ENGINE_COMPONENT(RaceKeys)
 public:
  engine::KeyCode pauseKey = engine::KeyCode::Escape;
  engine::KeyCode respawnKey = engine::KeyCode::R;
  engine::GamepadButton pauseButton = engine::GamepadButton::Start;
  engine::GamepadButton respawnButton = engine::GamepadButton::Y;
  float ignoreCollisionTime = 3.0f;  // s the respawned car passes through others

  void Update() override;
  // Puts the player's car back on the route; false when it could not.
  static bool RespawnPlayer(float ignoreCollisionTime = 3.0f);

 private:
  engine::Ref<PlayerControl> kit_;
  int lookIn_ = 0;
};
