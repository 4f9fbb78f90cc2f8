#pragma once
// MobileControlManager: the race kit's touch controls of a race scene (one,
// `instance`): a touch panel (steer buttons) and a tilt panel, each with its
// UIButtons below the manager. When created it stores "MobileControlType" =
// "Touch" if the key is absent.
//
// UpdateControls(control), run by the player's PlayerControl at its start:
// the stored "MobileControlType" shows one panel ("Touch": the touch panel
// and TouchSteer, "Tilt": the tilt panel and TiltToSteer; any other text
// changes nothing), then every UIButton below is wired by its action:
// Accelerate, Brake, Handbrake, SteerLeft, SteerRight and Nitro become the
// input manager's touch buttons (a shown button before a hidden one of the
// same action); Respawn respawns the player on a click; SwitchCamera moves
// the race kit's chase camera to its next view on a click (when there is
// one); Pause pauses or resumes the race on a click (RacePause). Wiring
// again replaces the earlier wiring.
#include <utility>
#include <vector>

#include "engine/scene/behaviour.h"

class PlayerControl;
class UIButton;

class MobileControlManager final : public engine::Behaviour {
  ENGINE_COMPONENT(MobileControlManager)
 public:
  static inline engine::Ref<MobileControlManager> instance;

  engine::Ref<PlayerControl> playerControl;
  engine::Ref<engine::GameObject> touchPanel, tiltPanel;

  void UpdateControls(PlayerControl* control);
  // Both panels hidden (a race-kit vehicle driven from the keyboard).
  void HidePanels();

  void Awake() override;
  void OnDestroy() override;

 private:
  void Unwire();
  std::vector<std::pair<engine::Ref<UIButton>, int>> clickListeners_;
};
