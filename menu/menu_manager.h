#pragma once
// The one controller of the menu scene "BikeMenu": the screen state machine
// (main, vehicle select, track select, customize, settings, loading), the
// catalogue with buying, the customization cart, the prompt dialog, and the
// hand-over to a race: the race set-up is written to the preference store
// and the race scene is loaded in the background under a progress bar.
//
// Every widget reference may be absent and is then skipped; the catalogue
// lists are required. Buttons of the menu scene (menu_scene.h) call the
// public operations; tests press them by name.
//
// Split over menu_manager.cpp (states, modes, loading), menu_garage.cpp
// (catalogue, showroom, buying), menu_customize.cpp (colours and rims) and
// menu_settings.cpp (volume, graphics, controls, environment).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "menu/menu_camera.h"
#include "menu/menu_records.h"

class MenuManager final : public engine::Behaviour {
  ENGINE_COMPONENT(MenuManager)
 public:
  enum class State {
    Main = 0,
    VehicleSelect = 1,
    TrackSelect = 2,
    Customize = 3,
    Settings = 4,
    Loading = 5
  };

  static inline engine::Ref<MenuManager> instance;

  // ---- configuration (menu_scene.cpp sets these) ----
  State state = State::Main;
  std::vector<MenuVehicle> menuVehicles;
  std::vector<MenuTrack> menuTracks;
  std::vector<VisualUpgrade> bodyColors;
  std::vector<VisualUpgrade> rims;

  engine::Ref<engine::GameObject> mainPanel, vehicleSelectPanel, trackSelectPanel, customizePanel,
      settingsPanel, loadingPanel, trackSelectFreeModePanel, promptPanel, vehicleStats,
      welcomeRewardPanel, colorsPanel;
  engine::Ref<engine::Text> menuState;
  engine::Ref<engine::GameObject> nextArrow, prevArrow;
  engine::Ref<engine::Image> cart, locked;
  engine::Ref<engine::GameObject> vehicleItemPriceTag, trackItemPriceTag, customizationPriceTag;
  // Free-mode race options (value 0.. as the race set-up reads them).
  engine::Ref<engine::Dropdown> lapCountDropdown, aiCountDropdown, aiDifficultyDropdown;
  engine::Ref<engine::Image> loadingBar;
  engine::Ref<engine::Image> loadingSlider;  // the slider's fill
  engine::Ref<engine::Text> loadingPercent, loadingTrackName;
  engine::Ref<engine::Image> loadingTrackImage;
  int maxOpponents = 5;
  int raceTypes = 7;
  // Ad placements (MainMenu 1, SelectionScene 2, LoadingScene1 13).
  int mainMenuSequenceId = 1, gameplaySequenceId = 8, playerSelectionSequenceId = 2,
      levelSelectionSequenceId = 2, loadingSequenceId = 13;

  // Garage widgets.
  engine::Ref<engine::Text> playerCurrency, vehicleName;
  engine::Ref<engine::GameObject> selectVehicleButton, buyVehicleButton, customizeButton;
  engine::Ref<engine::Image> speed, accel, handling, braking;
  engine::Ref<engine::GameObject> vehicleLockedImage;
  engine::Ref<engine::Text> levelNoText, trackName, raceType, lapCount, aiCount, aiDifficulty,
      bestTime, trackLength, coinsRewardText, modeTitle;
  engine::Ref<engine::Image> trackImage;
  engine::Ref<engine::GameObject> raceButton, buyTrackButton, trackLockedImage;
  engine::Ref<engine::Text> promptTitle, promptText;
  engine::Ref<engine::Button> accept, cancel;
  engine::Ref<engine::Transform> dropPosition;
  engine::Ref<MenuCamera> menuCamera;  // framed per screen
  bool autoRotateVehicles = true;
  bool rotateVehicleByDrag = true;
  float rotateSpeed = 5.0f;  // degrees per second
  float rotateDir = 1.0f;

  // Shown by state: the tournament entry (only when the tournament screens
  // are there), the career set-up rows of the track card (not in free
  // mode), the screen title (not on the main screen), the free race type.
  engine::Ref<engine::GameObject> tournamentButton, careerSetup, titleGroup;
  // The free race's type (SelectRaceType 1..4); its caption shows the
  // stored type, which a free race takes.
  engine::Ref<engine::Dropdown> freeRaceType;

  // Customize widgets.
  engine::Ref<engine::GameObject> apply, buy;

  // Settings widgets (settings_screen.cpp builds them; menu_settings.cpp).
  engine::Ref<engine::Slider> masterVolume;
  engine::Ref<engine::Dropdown> graphicLevel;  // option index = quality level
  engine::Ref<engine::InputField> playerName;
  engine::Ref<engine::Toggle> mobileTouchSteer, mobileTiltSteer, mobileWheelSteer,
      mobileJoystickSteer, mobileAutoAcceleration;
  engine::Ref<engine::Toggle> dayEnv, nightEnv, lhsControls, rhsControls;
  bool applyExpensiveGraphicChanges = true;

  // ---- state ----
  int vehicleIndex = 0;
  int prevVehicleIndex = 0;
  int trackIndex = 0;
  int raceTypeIndex = 1;
  int aiDiffIndex = 1;
  std::shared_ptr<engine::AsyncOperation> async;
  State previousState = State::Main;
  // Cart.
  int incartCr = 0, bodyColPrice = 0, rimPrice = 0, upgradePrice = 0;
  int selectedColorID = -1, selectedRimID = -1, selectedUpgradeID = -1;
  engine::TexturePtr lastColTex, lastRimTex;
  bool raycastTarget = false;  // a drag on the shown vehicle is going on

  // The tournament entry of the main screen: the tournament screens set
  // this; unset, the entry is hidden.
  static inline std::function<void()> openTournaments;
  // Whether the selected tournament may be raced (it was entered with its
  // fee in this run and is neither completed nor cancelled). Unset: yes.
  // When it may not, Play in tournament mode opens the tournaments instead.
  static inline std::function<bool()> tournamentRaceAllowed;
  // Panels other modules open over the screens (the daily rewards): while
  // one `isOpen` it holds the focus, and the back key calls its `close`.
  struct Overlay {
    std::function<bool()> isOpen;
    std::function<void()> close;
  };
  std::vector<Overlay> overlays;

  // ---- profile (menu_profile.cpp) ----
  // A flag per language; a language without an entry shows no flag.
  struct CountryLanguage {
    int language = 0;  // the save file's language value
    engine::SpritePtr flag;
  };
  engine::Ref<engine::GameObject> profileWindowPanel;
  std::vector<engine::SpritePtr> avaterImages;  // by the stored "SELECTED_AVATAR"
  engine::Ref<engine::Image> playerAvatarImage, selectedCountryFlag;
  engine::Ref<engine::Text> playerNameText, selectedLanguage;
  std::vector<CountryLanguage> languages;
  // Longest wall-clock gap between two loading bar updates of the last
  // load, in seconds (the loading benchmark reads it).
  double longestLoadingGap = 0.0;

  // ---- lifecycle ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- navigation (menu_manager.cpp) ----
  void Back();
  void NextArrow();
  void PreviousArrow();
  void VehicleSelect();
  void TrackSelect();
  void Settings();
  void SelectMode(int mode);
  void SelectTrack(int track_index);
  void SelectRaceType(int race_type);
  void AdjustRaceType(int val);
  void AdjustLaps(int val);
  void AdjustAiCount(int val);
  void AdjustAiDifficulty(int val);
  void Play();
  void PlayCareerMode();
  void PlayFreeMode();
  void PlayTournamentRace();
  void OpenTournaments();
  void LogAnalyticsEvent(const std::string& eventName);
  void ButtonSFX();
  void UpdateUI();

  // ---- catalogue and buying (menu_garage.cpp) ----
  void CycleVehicles();
  void CycleTracks();
  void ChooseVehicle();
  void Buy();
  void AcceptPrompt();
  void ClosePromptPanel();
  void CreatePromptPanel(const std::string& title, const std::string& prompt);
  void CheckForUnlockedVehiclesAndTracks();
  void ShowWelcomeRewardDialog();
  void CloseWelcomeRewardDialog();
  void GiveCoins(int coins);
  void UnlockPlayerAtIndex(int index);
  void RotateVehicle();
  void LerpStats();

  // ---- customization (menu_customize.cpp) ----
  void Customize();
  void SelectColor(int c);
  void SelectRim(int r);
  void ApplyCustomizationChanges();
  void ApplyColorCustomization(int bodyCol, int tovehicleIndex);
  void ApplyRimCustomization(int rimIndex, int tovehicleIndex);
  void LoadCustomizations();
  void CheckForUnlockedCustomizations();
  void RevertCustomizationChanges();

  // ---- settings (menu_settings.cpp) ----
  void SetMasterVolFromSlider();
  void SetGraphicsQuality(int level);
  void GetGrahicLevelFromDropdown();
  void SetPlayerNameFromInputField();
  // The profile summary: the stored name ("(玩家)" without one, shown as
  // typed), the avatar (a stored number out of range reads 0), the flag and
  // the name of the saved language ("HINDI" for Unknown).
  void UpdateProfile();
  engine::SpritePtr GetCountryFlag(int language) const;
  // The language's name as the profile shows it.
  static std::string ProfileLanguageName(int language);
  // The stored avatar, clamped to the pictures there are.
  int SelectedAvatar() const;
  // Shows the profile dialog once per installation ("ASKED_FOR_PROFILE_SET").
  void ShowProfileSelectPanel();
  // Opens and closes the profile dialog (the summary's button, Close, Escape).
  void OpenProfileWindow();
  void CloseProfileWindow();
  // The save file's language value (SaveData.language).
  static int SavedLanguage();
  // The steering toggles: each turns itself on and the others off and stores
  // its method ("Touch", "Tilt", "Wheel", "Joystick"); `b` is ignored.
  void ToggleTouchControl(bool b);
  void ToggleTiltControl(bool b);
  void ToggleWheelControl(bool b);
  void ToggleJoystickControl(bool b);
  void ToggleAutoAccel();
  // Only when `b`: that environment chosen, stored and saved.
  void ToggleDayEnvironment(bool b);
  void ToggleNightEnvironment(bool b);
  void SetControlButtonsOrientation(bool lefthanded);

  // "₵" and the amount with comma groups.
  static std::string CurrencyText(int amount);

 private:
  void LoadValues();
  // The settings screen's controls from the store, then their handlers.
  void LoadSettings();
  void AttachSettingsHandlers();
  void SelectSteering(int mode);
  void UpdateCommon();
  void UpdateVehicleSelect();
  void UpdateTrackSelect();
  void UpdateCustomize();
  void ShowOnly(engine::GameObject* panel);
  void BeginRace(const char* analyticsEvent);
  bool ShownItemsOwned(bool needTrack);
  engine::Routine LoadScene();
  void SetLoadingProgress(float p);
  void RequestInterstitial(int placement, const char* label);
  void OpenPrompt(const std::string& title, const std::string& text, bool confirm);
  // The option's texture for the vehicle; logs the configuration message
  // (as an error when applying) and gives false when there is none.
  bool OptionTexture(const std::vector<VisualUpgrade>& list, int index, int vehicle,
                     engine::TexturePtr& out, const char* what, bool asError) const;
  bool OptionOwned(const VisualUpgrade& option, const char* keyPrefix, int vehicle) const;
  void Preview(bool rim, int id);
  bool ApplyOption(bool rim, int index, int tovehicleIndex);

  // What the open purchase dialog sells, fixed when it opened.
  enum class Sale { None, Vehicle, Track, Cart };
  Sale sale_ = Sale::None;
  int saleIndex_ = -1;
  int salePrice_ = 0;
  // A preview remembers the texture from before the first preview (which
  // may be none) until it is applied or reverted.
  bool colRemembered_ = false, rimRemembered_ = false;
  bool autoRotateMemory_ = true;
  bool autoRotate_ = true;
  double lastLoadingUpdate_ = 0.0;
  // Keyboard and controller focus: the screen whose first button was last
  // given the focus, and the listener of the screen's back key.
  int focusedState_ = -1;
  int typedVehicle_ = -1;  // whose name was last typed in
  int backListener_ = 0;
  void FocusScreen();
  void OnBackKey();
};
