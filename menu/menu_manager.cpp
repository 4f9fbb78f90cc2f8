/*
 * Drives the menu as a state machine: an operation changes state, then UpdateUI shows the matching
 * panel, refreshes that screen and places the keyboard focus. The indices vehicleIndex and
 * trackIndex are shared by browsing, the set-up adjusters and the race start. Awake restores them
 * from the preference store, and Start then picks the opening screen. Play branches on the game
 * mode kept in GameManager. Each mode checks that the shown items may be raced, enters Loading,
 * writes the race set-up to the store and ends in BeginRace, which loads the track's scene as a
 * coroutine.
 */
#include "menu/menu_manager.h"

#include <algorithm>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/locale/localization.h"
#include "engine/locale/localized_text.h"
#include "engine/math/mathf.h"
#include "engine/prefs/player_prefs.h"
#include "engine/routines/routine.h"
#include "engine/services/analytics.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "menu/race_paint.h"
#include "race/core/player_data.h"
#include "race/core/race_links.h"
#include "race/sound/sound_manager.h"
#include "shell/game/game_manager.h"

using engine::PlayerPrefs;

namespace {

// Indexed by the numeric value of RaceType, so the order must match that enum. The strings are
// also what goes into the "RaceType" preference and into the "menu.raceType." localization keys,
// so renaming one affects both.
const char* const kRaceTypeNames[7] = {"Circuit",     "LapKnockout", "TimeTrial", "SpeedTrap",
                                       "Checkpoints", "Elimination", "Drift"};
// Indexed by the numeric value of AiDifficulty; AdjustAiDifficulty produces 0 to 3, which covers
// the four entries.
const char* const kDifficultyTexts[4] = {"Custom", "Easy", "Medium", "Hard"};

// An unset or destroyed reference is skipped, which lets callers toggle optional widgets without
// testing them first.
void SetActive(const engine::Ref<engine::GameObject>& ref, bool on) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(on);
}

}  // namespace

std::string MenuManager::CurrencyText(int amount) {
  // The widening to long long comes before the negation because the smallest int has no positive
  // counterpart in int.
  std::string digits = std::to_string(amount < 0 ? -static_cast<long long>(amount) : amount);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the number of digits left is a multiple of three, except at the
    // front. For 1234567 that is at i = 1 (six left) and i = 4 (three left), giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  // The minus sign stands between the symbol and the digits: -1500 becomes "₵-1,500".
  return std::string("₵") + (amount < 0 ? "-" : "") + grouped;
}

void MenuManager::Awake() {
  instance = this;
  // Clamps the stored indices against the catalogue sizes, so the vehicle and track lists have to
  // be filled before Awake runs.
  LoadValues();
  // Escape, the platform's back key or the controller's B.
  const engine::Ref<MenuManager> self(this);
  // The listener holds a Ref instead of a bare this, so a call arriving after the manager is gone
  // does nothing. The returned handle is kept because OnDestroy needs it to unsubscribe.
  backListener_ = engine::EventSystem::onBack.AddListener([self] {
    if (MenuManager* m = self.Get()) m->OnBackKey();
  });
}

void MenuManager::OnDestroy() {
  engine::EventSystem::onBack.RemoveListener(backListener_);
  // Clears the shared pointer only while it still names this object; another manager may have put
  // itself there in its own Awake.
  if (instance.Get() == this) instance = nullptr;
}

void MenuManager::OnBackKey() {
  // The dialogs close first, as their own buttons would.
  for (const Overlay& o : overlays)
    if (o.isOpen && o.isOpen()) {
      // An open overlay uses up the key press even when it has no close function, so the screen
      // beneath does not move. One press closes at most one layer.
      if (o.close) o.close();
      return;
    }
  if (promptPanel && promptPanel->activeSelf())
    ClosePromptPanel();
  else if (welcomeRewardPanel && welcomeRewardPanel->activeSelf())
    CloseWelcomeRewardDialog();
  else
    Back();
}

// The keyboard and controller start each screen on its main button.
void MenuManager::FocusScreen() {
  // Runs at the end of each UpdateUI. It leaves the focus alone while an overlay or dialog is
  // open, and otherwise moves it only when the screen changed or nothing is selected.
  engine::GameObject* dialog = nullptr;
  if (promptPanel && promptPanel->activeSelf())
    dialog = promptPanel.Get();
  else if (welcomeRewardPanel && welcomeRewardPanel->activeSelf())
    dialog = welcomeRewardPanel.Get();
  for (const Overlay& o : overlays)
    if (o.isOpen && o.isOpen()) return;
  if (dialog) return;  // the open dialog holds the focus
  // The state is recorded only after the dialog checks, so a screen change made beneath a dialog
  // is still noticed at the next refresh once the dialog has closed.
  const int key = static_cast<int>(state);
  // A refresh of the same screen, for instance after changing the laps, must not pull the player's
  // focus back to the first button.
  if (key == focusedState_ && engine::EventSystem::currentSelected()) return;
  focusedState_ = key;
  // Gives the first listed object that is active in the hierarchy, so the order of the list is the
  // order of preference. The select button wins over the buy button when both are visible.
  auto first = [](const std::initializer_list<const engine::Ref<engine::GameObject>*> refs)
      -> engine::GameObject* {
    for (const auto* r : refs)
      if (engine::GameObject* go = r->Get(); go && go->activeInHierarchy()) return go;
    return nullptr;
  };
  engine::GameObject* target = nullptr;
  engine::GameObject* panel = nullptr;
  switch (state) {
    case State::VehicleSelect:
      target = first({&selectVehicleButton, &buyVehicleButton});
      break;
    case State::TrackSelect:
      target = first({&raceButton, &buyTrackButton});
      break;
    case State::Customize:
      panel = colorsPanel.Get();
      break;
    case State::Main:
      panel = mainPanel.Get();
      break;
    case State::Settings:
      panel = settingsPanel.Get();
      break;
    case State::Loading:
      // Nothing can be pressed while loading, so the selection is cleared and the fallback below
      // is skipped.
      engine::EventSystem::SetSelectedGameObject(nullptr);
      return;
  }
  // A visible main button is preferred, then the first selectable of the screen's panel. If
  // neither exists, the search runs without a panel.
  if (target)
    engine::EventSystem::SetSelectedGameObject(target);
  else if (!panel || !engine::EventSystem::SelectFirst(panel))
    engine::EventSystem::SelectFirst(nullptr);
}

void MenuManager::LoadValues() {
  PlayerData::LoadCurrency();
  // Stored indices can point past a catalogue that got shorter; the keys
  // stay, the shown item is the nearest one.
  const int lastVehicle = std::max(0, static_cast<int>(menuVehicles.size()) - 1);
  // The outer max keeps the clamp range valid for an empty list, where size - 1 would be -1. With
  // three tracks a stored index of 5 becomes 2.
  const int lastTrack = std::max(0, static_cast<int>(menuTracks.size()) - 1);
  // Without a stored key the index keeps the value it was configured with.
  if (PlayerPrefs::HasKey("SelectedVehicle"))
    vehicleIndex = engine::Mathf::Clamp(PlayerPrefs::GetInt("SelectedVehicle"), 0, lastVehicle);
  if (PlayerPrefs::HasKey("SelectedTrack"))
    trackIndex = engine::Mathf::Clamp(PlayerPrefs::GetInt("SelectedTrack"), 0, lastTrack);
  CheckForUnlockedVehiclesAndTracks();
  LoadCustomizations();
}

void MenuManager::Start() {
  LoadSettings();
  AttachSettingsHandlers();
  // The three flags are one-shot requests for the opening screen. The one that is used is reset
  // and saved at once, so the next start of the menu does not repeat it. If several are set, the
  // first in this order wins and the others stay stored.
  if (PlayerPrefs::GetInt("PLAYER_SELECTION") == 1) {
    state = State::VehicleSelect;
    PlayerPrefs::SetInt("PLAYER_SELECTION", 0);
    PlayerPrefs::Save();
  } else if (PlayerPrefs::GetInt("TRACK_SELECTION") == 1) {
    state = State::TrackSelect;
    PlayerPrefs::SetInt("TRACK_SELECTION", 0);
    PlayerPrefs::Save();
  } else if (PlayerPrefs::GetInt("TRACK_SELECTION_FREE_MODE") == 1) {
    // Straight back to the free-mode track list after a free race.
    state = State::TrackSelect;
    // The mode has to be restored too, since UpdateCommon shows the free-mode options only when
    // the mode is FREE.
    GameManager::Instance().currentGameMode = GameMode::FREE;
    SetActive(trackSelectFreeModePanel, true);
    PlayerPrefs::SetInt("TRACK_SELECTION_FREE_MODE", 0);
    PlayerPrefs::Save();
  } else {
    state = State::Main;
  }
  CycleVehicles();
  selectedColorID = selectedRimID = selectedUpgradeID = -1;
  autoRotateMemory_ = autoRotate_ = autoRotateVehicles;
  // The dialog comes up at each start of the menu until the stored value is 1.
  if (PlayerPrefs::GetInt("WELCOME_REWARD") != 1) ShowWelcomeRewardDialog();
  engine::Analytics::Current().Event("main_menu_started", "main_menu_started", "started");
  RequestInterstitial(mainMenuSequenceId, "Main Menu");
  // The race scenes paint the player's car with what the garage stored.
  InstallRacePaint();
}

void MenuManager::Update() {
  using engine::Input;
  // The arrow keys and the d-pad move the focus; Q / E and the shoulder
  // buttons browse the cars and tracks from wherever the focus is.
  if (state == State::VehicleSelect || state == State::TrackSelect) {
    const bool left = Input::GetKeyDown(engine::KeyCode::Q) ||
                      Input::GetGamepadButtonDown(engine::GamepadButton::LeftShoulder);
    const bool right = Input::GetKeyDown(engine::KeyCode::E) ||
                       Input::GetGamepadButtonDown(engine::GamepadButton::RightShoulder);
    // Browsing stops while the prompt is open, because a purchase dialog sells the item fixed when
    // it opened and the shown item should not change behind it.
    const bool dialog = promptPanel && promptPanel->activeSelf();
    if (left && !dialog) PreviousArrow();
    if (right && !dialog) NextArrow();
  }
  RotateVehicle();
  LerpStats();
  // Written every frame, so a change of the balance shows up without anyone having to announce it.
  if (engine::Text* t = playerCurrency.Get()) t->text = CurrencyText(PlayerData::currency);
}

// ---- navigation ----

void MenuManager::Back() {
  // Steps one screen back: tracks to vehicles, vehicles and customization to their parent screen,
  // settings to wherever they were opened from. On the main screen it quits the application.
  ButtonSFX();
  switch (state) {
    case State::Main:
      engine::Application::Quit();
      break;
    case State::VehicleSelect:
      state = State::Main;
      typedVehicle_ = -1;
      // Browsing does not count as choosing: on leaving, the index returns to the stored vehicle,
      // clamped as in LoadValues, and CycleVehicles then shows that one.
      vehicleIndex = engine::Mathf::Clamp(PlayerPrefs::GetInt("SelectedVehicle", 0), 0,
                                          std::max(0, static_cast<int>(menuVehicles.size()) - 1));
      CycleVehicles();
      break;
    case State::TrackSelect:
      state = State::VehicleSelect;
      trackIndex = engine::Mathf::Clamp(PlayerPrefs::GetInt("SelectedTrack", 0), 0,
                                        std::max(0, static_cast<int>(menuTracks.size()) - 1));
      SetActive(trackSelectFreeModePanel, false);
      break;
    case State::Customize:
      // A colour or rim that was previewed but not applied must not stay on the car once the
      // screen is left.
      RevertCustomizationChanges();
      state = State::VehicleSelect;
      break;
    case State::Settings:
      state = previousState;
      break;
    // A running load cannot be called off from here, so the state stays as it is.
    case State::Loading:
      break;
  }
  UpdateUI();
}

void MenuManager::NextArrow() {
  ButtonSFX();
  if (state == State::VehicleSelect && !menuVehicles.empty()) {
    prevVehicleIndex = vehicleIndex;
    // Wraps at the end: with three vehicles, index 2 is followed by 0. The emptiness test above
    // keeps this from selecting an index in an empty list.
    vehicleIndex = vehicleIndex + 1 >= static_cast<int>(menuVehicles.size()) ? 0 : vehicleIndex + 1;
    CycleVehicles();
  } else if (state == State::TrackSelect && !menuTracks.empty()) {
    trackIndex = trackIndex + 1 >= static_cast<int>(menuTracks.size()) ? 0 : trackIndex + 1;
    CycleTracks();
  }
}

void MenuManager::PreviousArrow() {
  ButtonSFX();
  if (state == State::VehicleSelect && !menuVehicles.empty()) {
    prevVehicleIndex = vehicleIndex;
    // Wraps the other way: with three vehicles, index 0 is followed by 2.
    vehicleIndex = vehicleIndex <= 0 ? static_cast<int>(menuVehicles.size()) - 1 : vehicleIndex - 1;
    CycleVehicles();
  } else if (state == State::TrackSelect && !menuTracks.empty()) {
    trackIndex = trackIndex <= 0 ? static_cast<int>(menuTracks.size()) - 1 : trackIndex - 1;
    CycleTracks();
  }
}

void MenuManager::VehicleSelect() {
  ButtonSFX();
  state = State::VehicleSelect;
  UpdateUI();
  RequestInterstitial(playerSelectionSequenceId, "Player Selection");
}

void MenuManager::TrackSelect() {
  ButtonSFX();
  state = State::TrackSelect;
  UpdateUI();
  RequestInterstitial(levelSelectionSequenceId, "Level Selection");
}

void MenuManager::Settings() {
  ButtonSFX();
  if (state == State::Settings) {
    state = previousState;
  } else {
    // Remembered only on the way in. Recording it while already in Settings would make Back return
    // to Settings itself.
    previousState = state;
    state = State::Settings;
  }
  UpdateUI();
}

void MenuManager::SelectMode(int mode) {
  // A value outside 0 to 2 leaves the current mode unchanged, so Play's switch keeps meeting a
  // mode it handles.
  if (mode < 0 || mode > 2) return;
  GameManager::Instance().currentGameMode = static_cast<GameMode>(mode);
}

// Stores the number as given; the adjusters and ShownItemsOwned compare it with the list size
// before they index with it.
void MenuManager::SelectTrack(int track_index) { trackIndex = track_index; }

// Maps 2, 3 and 4 to their types and anything else to "Circuit". The result lives only in the
// preference store, which is how it reaches a free race: PlayFreeMode does not write "RaceType"
// itself.
void MenuManager::SelectRaceType(int race_type) {
  const char* name = race_type == 2   ? "LapKnockout"
                     : race_type == 3 ? "Elimination"
                     : race_type == 4 ? "Checkpoints"
                                      : "Circuit";
  PlayerPrefs::SetString("RaceType", name);
  UpdateUI();
}

void MenuManager::AdjustRaceType(int val) {
  // The index counts from 1 while the enum counts from 0, hence the - 1 below. It stops at the
  // ends instead of wrapping: stepping down from 1 stays at 1, which is "Circuit".
  raceTypeIndex = engine::Mathf::Clamp(raceTypeIndex + val, 1, raceTypes);
  // raceTypes is a public setting, so the upper limit of 7 is checked again here to keep the cast
  // within the entries of kRaceTypeNames.
  if (trackIndex >= 0 && trackIndex < static_cast<int>(menuTracks.size()) && raceTypeIndex >= 1 &&
      raceTypeIndex <= 7)
    menuTracks[static_cast<size_t>(trackIndex)].raceType = static_cast<RaceType>(raceTypeIndex - 1);
  UpdateUI();
}

void MenuManager::AdjustLaps(int val) {
  if (trackIndex >= 0 && trackIndex < static_cast<int>(menuTracks.size())) {
    MenuTrack& t = menuTracks[static_cast<size_t>(trackIndex)];
    // The change goes into the catalogue entry in memory, where PlayCareerMode reads it. A race
    // has at least one lap.
    t.laps = engine::Mathf::Clamp(t.laps + val, 1, 1000);
  }
  UpdateUI();
}

void MenuManager::AdjustAiCount(int val) {
  if (trackIndex >= 0 && trackIndex < static_cast<int>(menuTracks.size())) {
    MenuTrack& t = menuTracks[static_cast<size_t>(trackIndex)];
    // Zero is allowed here and means a career race without opponents, whereas the free mode starts
    // at one.
    t.aiCount = engine::Mathf::Clamp(t.aiCount + val, 0, maxOpponents);
  }
  UpdateUI();
}

void MenuManager::AdjustAiDifficulty(int val) {
  // Counts from 1 like the race type. Stepping up from 3 gives 4, stored as enum value 3, which
  // PlayCareerMode writes as "Hard".
  aiDiffIndex = engine::Mathf::Clamp(aiDiffIndex + val, 1, 4);
  if (trackIndex >= 0 && trackIndex < static_cast<int>(menuTracks.size()))
    menuTracks[static_cast<size_t>(trackIndex)].aiDifficulty =
        static_cast<AiDifficulty>(aiDiffIndex - 1);
  UpdateUI();
}

// ---- the three modes ----

void MenuManager::Play() {
  switch (GameManager::Instance().currentGameMode) {
    case GameMode::CAREER:
      PlayCareerMode();
      break;
    case GameMode::FREE:
      PlayFreeMode();
      break;
    case GameMode::CHAMPIONSHIP:
      PlayTournamentRace();
      break;
  }
  engine::Analytics::Current().Event("main_menu_ended", "main_menu_ended", "ended");
}

// The gate in front of each mode. Beyond ownership it proves both indices to be in range, which
// the mode functions and LoadScene rely on when they index the lists. With needTrack false a
// locked track passes as long as it is available.
bool MenuManager::ShownItemsOwned(bool needTrack) {
  // The arrows and SelectTrack reach locked items; only owned ones race.
  const bool vehicleOk = vehicleIndex >= 0 &&
                         vehicleIndex < static_cast<int>(menuVehicles.size()) &&
                         menuVehicles[static_cast<size_t>(vehicleIndex)].unlocked &&
                         menuVehicles[static_cast<size_t>(vehicleIndex)].available;
  const bool trackOk = trackIndex >= 0 && trackIndex < static_cast<int>(menuTracks.size()) &&
                       menuTracks[static_cast<size_t>(trackIndex)].available &&
                       (!needTrack || menuTracks[static_cast<size_t>(trackIndex)].unlocked);
  if (vehicleOk && trackOk) return true;
  // When both items fail, the message names the vehicle.
  engine::Log::Warning(std::string("The shown ") + (vehicleOk ? "track" : "vehicle") +
                       " is locked or unavailable; it cannot be raced.");
  UpdateUI();
  return false;
}

void MenuManager::PlayCareerMode() {
  if (!ShownItemsOwned(true)) return;
  state = State::Loading;
  UpdateUI();
  const MenuTrack& t = menuTracks[static_cast<size_t>(trackIndex)];
  const MenuVehicle& v = menuVehicles[static_cast<size_t>(vehicleIndex)];
  // "SelectedTrack" is the key the menu restores its own track from; the other modes leave it
  // alone, so their track does not become the remembered one.
  PlayerPrefs::SetInt("SelectedTrack", trackIndex);
  PlayerPrefs::SetInt("TrackIndex", trackIndex);
  PlayerPrefs::SetInt("PlayerVehicleIndex", vehicleIndex);
  PlayerPrefs::SetString("PlayerVehicle", v.resourceName);
  // The race set-up travels as text and numbers in the store, with the enums turned into names
  // through the tables at the top.
  PlayerPrefs::SetString("RaceType", kRaceTypeNames[static_cast<int>(t.raceType)]);
  PlayerPrefs::SetString("AiDifficulty", kDifficultyTexts[static_cast<int>(t.aiDifficulty)]);
  PlayerPrefs::SetInt("Opponents", t.aiCount);
  PlayerPrefs::SetInt("Laps", t.laps);
  PlayerPrefs::SetInt("CoinsRewardOnRaceComplete", t.coinsRewardAfterCompletion);
  BeginRace("career_mode_started");
}

void MenuManager::PlayFreeMode() {
  if (!ShownItemsOwned(true)) return;
  state = State::Loading;
  UpdateUI();
  const MenuVehicle& v = menuVehicles[static_cast<size_t>(vehicleIndex)];
  PlayerPrefs::SetInt("TrackIndex", trackIndex);
  PlayerPrefs::SetInt("PlayerVehicleIndex", vehicleIndex);
  PlayerPrefs::SetString("PlayerVehicle", v.resourceName);
  // Option 0, an unknown value and a missing dropdown all give "Easy".
  const int difficulty = aiDifficultyDropdown ? aiDifficultyDropdown->value() : 0;
  PlayerPrefs::SetString("AiDifficulty", difficulty == 1   ? "Medium"
                                         : difficulty == 2 ? "Hard"
                                                           : "Easy");
  // The dropdown counts from 0 but its first option stands for one opponent, so value 2 stores 3.
  // The laps below work the same way, and a missing dropdown gives 1.
  PlayerPrefs::SetInt("Opponents", (aiCountDropdown ? aiCountDropdown->value() : 0) + 1);
  PlayerPrefs::SetInt("Laps", (lapCountDropdown ? lapCountDropdown->value() : 0) + 1);
  // A free race pays this fixed amount, not the track's own coinsRewardAfterCompletion.
  PlayerPrefs::SetInt("CoinsRewardOnRaceComplete", 100);
  BeginRace("free_mode_started");
}

void MenuManager::PlayTournamentRace() {
  // An unset hook counts as permission; only a hook that answers false diverts to the tournament
  // screens.
  if (tournamentRaceAllowed && !tournamentRaceAllowed()) {
    engine::Log::Warning("No tournament has been entered; the tournaments are shown instead.");
    OpenTournaments();
    return;
  }
  // The track need not be unlocked for a tournament, but its index must be valid because LoadScene
  // takes the scene from it.
  if (!ShownItemsOwned(false)) return;
  state = State::Loading;
  UpdateUI();
  PlayerPrefs::SetInt("PlayerVehicleIndex", vehicleIndex);
  PlayerPrefs::SetString("RaceType", "Circuit");
  PlayerPrefs::SetString("AiDifficulty", "Hard");
  PlayerPrefs::SetInt("Opponents", 1);
  PlayerPrefs::SetInt("Laps", 2);
  BeginRace("tournament_started");
}

void MenuManager::OpenTournaments() {
  ButtonSFX();
  if (openTournaments) openTournaments();
}

// Called last by all three modes, after the set-up is in the store, because the scene being loaded
// replaces this menu.
void MenuManager::BeginRace(const char* analyticsEvent) {
  StartCoroutine(LoadScene());
  engine::Analytics::Current().Event(analyticsEvent, analyticsEvent, "started");
  RequestInterstitial(loadingSequenceId, "Loading");
}

void MenuManager::SetLoadingProgress(float p) {
  const double now = engine::Time::WallClockSeconds();
  // Zero means that no update has happened yet in this load, so the first call only sets the
  // starting mark and records no gap.
  if (lastLoadingUpdate_ > 0.0)
    longestLoadingGap = std::max(longestLoadingGap, now - lastLoadingUpdate_);
  lastLoadingUpdate_ = now;
  if (engine::Image* bar = loadingBar.Get()) bar->SetFillAmount(p);
  if (engine::Image* slider = loadingSlider.Get()) slider->SetFillAmount(p);
  // The percentage is cut off, not rounded: 0.456 shows as "45%".
  if (engine::Text* t = loadingPercent.Get())
    t->text = std::to_string(static_cast<int>(p * 100.0f)) + "%";
}

engine::Routine MenuManager::LoadScene() {
  const std::string scene = menuTracks[static_cast<size_t>(trackIndex)].sceneName;
  // Both values restart with each load; otherwise the time since an earlier load would count as a
  // gap.
  longestLoadingGap = 0.0;
  lastLoadingUpdate_ = 0.0;
  async = engine::SceneManager::LoadSceneAsync(scene);
  // Without a load to wait for, the menu has to leave Loading itself, since Back does nothing in
  // that state.
  if (!async) {
    engine::Log::Error("The race scene \"" + scene + "\" is not known; the race cannot start.");
    state = State::Main;
    UpdateUI();
    co_return;
  }
  const MenuTrack& track = menuTracks[static_cast<size_t>(trackIndex)];
  if (engine::Text* t = loadingTrackName.Get()) t->text = track.name;
  if (engine::Image* i = loadingTrackImage.Get(); i && track.image) i->sprite = track.image;
  // Empties the bar and takes the first time mark, so the gap measurement also covers the wait
  // before the first step.
  SetLoadingProgress(0.0f);
  // The new scene replaces this one (and ends this routine) once the load
  // is done; the bar shows each step of the builder.
  while (!async->isDone()) {
    SetLoadingProgress(async->progress());
    // Hands control back for one frame, so the bar can be drawn between two progress readings.
    co_await engine::NextFrame();
  }
}

void MenuManager::LogAnalyticsEvent(const std::string& eventName) {
  engine::Analytics::Current().Event(eventName, eventName, eventName);
}

void MenuManager::ButtonSFX() {
  // The click is simply silent when there is no sound manager.
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound("Button", true);
}

void MenuManager::RequestInterstitial(int placement, const char* label) {
  // The advertising hook is optional; without it the request is dropped and the menu carries on.
  if (RaceLinks::showInterstitial) RaceLinks::showInterstitial(placement, label);
}

// ---- refresh ----

void MenuManager::UpdateUI() {
  // Comes first because it switches the panels on and off, which the focus search at the end
  // depends on.
  UpdateCommon();
  switch (state) {
    case State::VehicleSelect:
      UpdateVehicleSelect();
      break;
    case State::TrackSelect:
      UpdateTrackSelect();
      break;
    case State::Customize:
      UpdateCustomize();
      break;
    default:
      break;
  }
  // Main and Loading have no title. The old text then stays in place, but UpdateCommon hides the
  // title group on those two screens.
  const char* title = state == State::VehicleSelect ? "VehicleSelect"
                      : state == State::TrackSelect ? "TrackSelect"
                      : state == State::Customize   ? "Customize"
                      : state == State::Settings    ? "Settings"
                                                    : nullptr;
  if (engine::Text* t = menuState.Get(); t && title)
    engine::LocalizedText::Bind(t, std::string("menu.state.") + title);
  // Has to come last: it accepts only buttons that are active in the hierarchy, and the calls
  // above decide which ones are.
  FocusScreen();
}

void MenuManager::ShowOnly(engine::GameObject* panel) {
  // Turns on the one panel that matches and turns the others off in the same pass. A null panel
  // matches none, so all six are hidden.
  for (auto* ref : {&mainPanel, &vehicleSelectPanel, &trackSelectPanel, &customizePanel,
                    &settingsPanel, &loadingPanel})
    if (engine::GameObject* go = ref->Get()) go->SetActive(go == panel);
}

void MenuManager::UpdateCommon() {
  if (engine::Image* c = cart.Get()) c->SetEnabled(state == State::Customize);
  const bool arrows = state == State::VehicleSelect || state == State::TrackSelect;
  SetActive(nextArrow, arrows);
  SetActive(prevArrow, arrows);
  SetActive(vehicleStats, state == State::VehicleSelect || state == State::Customize);
  engine::GameObject* shown = nullptr;
  switch (state) {
    case State::Main:
      shown = mainPanel.Get();
      break;
    case State::VehicleSelect:
      shown = vehicleSelectPanel.Get();
      break;
    case State::TrackSelect:
      shown = trackSelectPanel.Get();
      break;
    case State::Customize:
      shown = customizePanel.Get();
      break;
    case State::Settings:
      shown = settingsPanel.Get();
      break;
    case State::Loading:
      shown = loadingPanel.Get();
      break;
  }
  ShowOnly(shown);
  // The track card and the paint card stand on the right: the car moves left.
  if (MenuCamera* cam = menuCamera.Get())
    cam->framingGoal = state == State::TrackSelect || state == State::Customize
                           ? engine::Vector3(1.1f, 0.0f, 0.0f)
                           : engine::Vector3(0.0f);
  // The button exists only in effect while the tournament hook is set; this is read again at every
  // refresh, so a hook set later takes effect at the next one.
  SetActive(tournamentButton, static_cast<bool>(openTournaments));
  SetActive(titleGroup, state != State::Main && state != State::Loading);
  // Only FREE hides these rows, so tournament mode keeps them visible.
  SetActive(careerSetup, GameManager::Instance().currentGameMode != GameMode::FREE);
  // What a free race will take: the stored type, which may be a career
  // race's (Drift, ...) until a type is picked here.
  if (engine::Dropdown* d = freeRaceType.Get())
    if (engine::Text* t = d->captionText.Get()) {
      const std::string type = PlayerPrefs::GetString("RaceType", "Circuit");
      t->text = engine::Localization::Instance().Get("menu.raceType." + type, type);
    }
  // The free-mode options only on the free-mode track list.
  SetActive(
      trackSelectFreeModePanel,
      state == State::TrackSelect && GameManager::Instance().currentGameMode == GameMode::FREE);
  // Price tags and the lock picture belong to the item screens and could otherwise remain visible
  // over the main screen after going back.
  if (state == State::Main) {
    SetActive(vehicleItemPriceTag, false);
    SetActive(trackItemPriceTag, false);
    SetActive(customizationPriceTag, false);
    if (engine::Image* l = locked.Get()) l->SetEnabled(false);
  }
}
