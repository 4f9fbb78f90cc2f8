// MenuManager: the settings screen. Every change is written to the store at
// once; the race scenes read the stored controls and environment when they
// start, and the graphics level and volume take effect at once.
#include <array>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/graphics_quality.h"
#include "menu/menu_manager.h"
#include "menu/settings_store.h"
#include "race/sound/sound_manager.h"
#include "shell/game/game_manager.h"

using engine::PlayerPrefs;

namespace {

// Sets a toggle without raising onValueChanged, so moving the other toggles of a group from inside
// a handler doesn't start their handlers too. An empty reference is skipped, so a screen may lack
// some of these widgets.
void SetOn(const engine::Ref<engine::Toggle>& ref, bool on) {
  if (engine::Toggle* t = ref.Get()) t->SetIsOnWithoutNotify(on);
}

// The write has already run when this is called, since its result is the argument; a failure is
// only logged and passed back. The setters here ignore the result, so a failed write leaves the
// widget showing the new value.
bool Store(bool written, const char* key) {
  if (!written) engine::Log::Warning(std::string("Settings: could not store ") + key);
  return written;
}

}  // namespace

// The slider value must be stored before the volume is applied, because the fallback branch reads
// it back through settings_store rather than from the slider.
void MenuManager::SetMasterVolFromSlider() {
  const engine::Slider* slider = masterVolume.Get();
  if (!slider) return;
  Store(PlayerPrefs::SetFloat("MasterVolume", slider->value()), "MasterVolume");
  // Heard at once: the global output volume follows the store.
  if (SoundManager* sound = SoundManager::instance.Get())
    sound->SetVolume();
  else
    engine::AudioListener::volume = settings_store::MasterVolume();
}

// The clamped level is both applied and stored, so an out-of-range argument never reaches the
// store from here.
void MenuManager::SetGraphicsQuality(int level) {
  const int clamped = engine::GraphicsQuality::Clamp(level);
  engine::GraphicsQuality::SetQualityLevel(clamped, applyExpensiveGraphicChanges);
  Store(PlayerPrefs::SetInt("GraphicLevel", clamped), "GraphicLevel");
}

// The dropdown's index is used directly as the quality level, so its entries must be in level
// order.
void MenuManager::GetGrahicLevelFromDropdown() {
  if (const engine::Dropdown* d = graphicLevel.Get()) SetGraphicsQuality(d->value());
}

void MenuManager::SetPlayerNameFromInputField() {
  if (const engine::InputField* f = playerName.Get())
    Store(PlayerPrefs::SetString("PlayerName", f->text()), "PlayerName");
}

// `mode` indexes both the toggle list and kSteeringModes and is not checked, so it must be 0 to 3
// and the two lists must keep the same order. Mode 2, for example, turns the wheel toggle on and
// the other three off, then stores kSteeringModes[2].
void MenuManager::SelectSteering(int mode) {
  const std::array<engine::Ref<engine::Toggle>*, 4> toggles = {
      &mobileTouchSteer, &mobileTiltSteer, &mobileWheelSteer, &mobileJoystickSteer};
  for (int i = 0; i < 4; ++i) SetOn(*toggles[static_cast<size_t>(i)], i == mode);
  Store(PlayerPrefs::SetString("MobileControlType", settings_store::kSteeringModes[mode]),
        "MobileControlType");
}

// The bool is ignored in these four: a tap that has just switched the current choice off must
// still select it again.
void MenuManager::ToggleTouchControl(bool) { SelectSteering(0); }
void MenuManager::ToggleTiltControl(bool) { SelectSteering(1); }
void MenuManager::ToggleWheelControl(bool) { SelectSteering(2); }
void MenuManager::ToggleJoystickControl(bool) { SelectSteering(3); }

// Reads the toggle itself, which is why its handler can drop the event's value. The setting is
// stored as the text "True" or "False", not as a number.
void MenuManager::ToggleAutoAccel() {
  const engine::Toggle* t = mobileAutoAcceleration.Get();
  if (!t) return;
  Store(PlayerPrefs::SetString("AutoAcceleration", t->isOn() ? "True" : "False"),
        "AutoAcceleration");
}

// False does nothing, because one environment is left only by choosing the other. The choice goes
// to the toggles, the GameManager and the store together, so the three agree.
void MenuManager::ToggleDayEnvironment(bool b) {
  if (!b) return;
  SetOn(dayEnv, true);
  SetOn(nightEnv, false);
  GameManager::Instance().currentSelectedEnvironment = EnvironmentEnum::DAY;
  Store(PlayerPrefs::SetString("ENVIRONMENT", "Day"), "ENVIRONMENT");
  PlayerPrefs::Save();
}

// Mirror of ToggleDayEnvironment; a change to one of them usually belongs in the other.
void MenuManager::ToggleNightEnvironment(bool b) {
  if (!b) return;
  SetOn(nightEnv, true);
  SetOn(dayEnv, false);
  GameManager::Instance().currentSelectedEnvironment = EnvironmentEnum::NIGHT;
  Store(PlayerPrefs::SetString("ENVIRONMENT", "Night"), "ENVIRONMENT");
  PlayerPrefs::Save();
}

// Takes the wanted layout rather than a toggle's state, so both layout toggles are set from one
// value and exactly one ends up on.
void MenuManager::SetControlButtonsOrientation(bool lefthanded) {
  SetOn(lhsControls, lefthanded);
  SetOn(rhsControls, !lefthanded);
  Store(PlayerPrefs::SetInt("LEFT_HANDED", lefthanded ? 1 : 0), "LEFT_HANDED");
  PlayerPrefs::Save();
}

// Fills the widgets through the calls that don't notify, so loading doesn't run the change
// handlers. The graphics level is the exception to a pure read: SetGraphicsQuality also writes the
// clamped level back.
void MenuManager::LoadSettings() {
  if (engine::Slider* s = masterVolume.Get())
    s->SetValueWithoutNotify(settings_store::MasterVolume());
  // A stored level (clamped to the levels there are) is applied; otherwise
  // the platform's current level stays and the dropdown shows it.
  if (PlayerPrefs::HasKey("GraphicLevel")) SetGraphicsQuality(settings_store::GraphicLevel());
  // Reads the level in force, so this has to come after the stored level has been applied above.
  if (engine::Dropdown* d = graphicLevel.Get())
    d->SetValueWithoutNotify(engine::GraphicsQuality::GetQualityLevel());
  // With no stored name the field keeps the text it has.
  if (engine::InputField* f = playerName.Get())
    if (PlayerPrefs::HasKey("PlayerName"))
      f->SetTextWithoutNotify(PlayerPrefs::GetString("PlayerName"));
  SetOn(mobileAutoAcceleration, settings_store::AutoAcceleration());
  const std::string steering = settings_store::SteeringMode();
  // At most one comparison can match, so at most one steering toggle is on.
  SetOn(mobileTouchSteer, steering == "Touch");
  SetOn(mobileTiltSteer, steering == "Tilt");
  SetOn(mobileWheelSteer, steering == "Wheel");
  SetOn(mobileJoystickSteer, steering == "Joystick");
  const EnvironmentEnum env = settings_store::Environment();
  // The GameManager gets the stored environment here too, so it is right even when the player
  // never touches the toggles.
  GameManager::Instance().currentSelectedEnvironment = env;
  SetOn(dayEnv, env == EnvironmentEnum::DAY);
  SetOn(nightEnv, env == EnvironmentEnum::NIGHT);
  // The layout toggles show the stored layout too, so the screen never
  // shows neither (or the wrong one) on.
  const bool left = settings_store::LeftHanded();
  SetOn(lhsControls, left);
  SetOn(rhsControls, !left);
}

// Connects the widgets to the setters above. It only adds listeners and removes none, so it is
// meant to run once for each set of widgets, after the references are filled in.
void MenuManager::AttachSettingsHandlers() {
  const engine::Ref<MenuManager> self(this);
  // Wraps an operation so that the menu is looked up again at each event; once the menu is gone
  // the listener does nothing.
  auto with = [self](auto f) {
    return [self, f](auto&&... args) {
      if (MenuManager* m = self.Get()) f(*m, args...);
    };
  };
  // The choices of one kind act as one group: a tap on the one that is on
  // leaves it on (its operation runs again), a tap on another moves the
  // choice there.
  using engine::Toggle;
  auto bind = [](const engine::Ref<Toggle>& ref, auto listener) {
    if (Toggle* t = ref.Get()) t->onValueChanged.AddListener(std::move(listener));
  };
  // With Day stored, a tap on Day switches it off and v is false, but the store still says DAY, so
  // true is passed and the toggle goes back on. With Night stored, a false from this toggle is
  // passed on as false and ignored.
  bind(dayEnv, with([](MenuManager& m, bool v) {
         m.ToggleDayEnvironment(v || settings_store::Environment() == EnvironmentEnum::DAY);
       }));
  bind(nightEnv, with([](MenuManager& m, bool v) {
         m.ToggleNightEnvironment(v || settings_store::Environment() == EnvironmentEnum::NIGHT);
       }));
  // The setter gets a fixed true, not v: with the left-handed layout stored, a tap that switches
  // this toggle off must choose left-handed again.
  bind(lhsControls, with([](MenuManager& m, bool v) {
         if (v || settings_store::LeftHanded()) m.SetControlButtonsOrientation(true);
       }));
  bind(rhsControls, with([](MenuManager& m, bool v) {
         if (v || !settings_store::LeftHanded()) m.SetControlButtonsOrientation(false);
       }));
  const std::array<engine::Ref<Toggle>*, 4> steering = {&mobileTouchSteer, &mobileTiltSteer,
                                                        &mobileWheelSteer, &mobileJoystickSteer};
  // `i` is captured by value, so each listener keeps its own mode number after the loop ends.
  for (int i = 0; i < 4; ++i)
    bind(*steering[static_cast<size_t>(i)], with([i](MenuManager& m, bool v) {
      const bool mine = settings_store::SteeringMode() == settings_store::kSteeringModes[i];
      // An "off" from a toggle that isn't the stored mode is no choice. An "off" from the stored
      // one passes on and is switched back on by SelectSteering.
      if (!v && !mine) return;
      switch (i) {
        case 0:
          m.ToggleTouchControl(v);
          break;
        case 1:
          m.ToggleTiltControl(v);
          break;
        case 2:
          m.ToggleWheelControl(v);
          break;
        default:
          m.ToggleJoystickControl(v);
          break;
      }
    }));
  bind(mobileAutoAcceleration, with([](MenuManager& m, bool) { m.ToggleAutoAccel(); }));
  if (engine::Slider* s = masterVolume.Get())
    s->onValueChanged.AddListener(with([](MenuManager& m, float) { m.SetMasterVolFromSlider(); }));
  // Bound to the end of editing, so the name is stored once per edit and not for each character.
  if (engine::InputField* f = playerName.Get())
    f->onEndEdit.AddListener(
        with([](MenuManager& m, const std::string&) { m.SetPlayerNameFromInputField(); }));
  if (engine::Dropdown* d = graphicLevel.Get())
    d->onValueChanged.AddListener(
        with([](MenuManager& m, int) { m.GetGrahicLevelFromDropdown(); }));
}
