// MenuManager: the catalogue's unlock state, the showroom (turntable and
// stat bars), vehicle and track select, and buying through the prompt
// dialog.
#include <algorithm>
#include <cstdio>

#include "engine/input/input.h"
#include "engine/locale/localized_text.h"
#include "engine/math/mathf.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/bounds.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/tween.h"
#include "menu/menu_manager.h"
#include "race/core/player_data.h"
#include "race/core/statistics.h"

using engine::PlayerPrefs;

namespace {

void SetActive(const engine::Ref<engine::GameObject>& ref, bool on) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(on);
}

// The price tag's text child (or its own text).
void SetTagText(const engine::Ref<engine::GameObject>& tag, const std::string& text) {
  engine::GameObject* go = tag.Get();
  if (!go) return;
  if (auto* t = go->GetComponentInChildren<engine::Text>(true)) t->text = text;
}

void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
  if (engine::Text* t = ref.Get()) t->text = text;
}

// Indexed by the numeric value of RaceType, so the order must follow that enum.
const char* const kRaceTypeNames[7] = {"Circuit",     "LapKnockout", "TimeTrial", "SpeedTrap",
                                       "Checkpoints", "Elimination", "Drift"};
// Indexed by the numeric value of AiDifficulty in the same way.
const char* const kDifficultyTexts[4] = {"Custom", "Easy", "Medium", "Hard"};

// Whether the ray meets the box (slab test), in front of its origin.
bool RayHitsBox(const engine::Ray& ray, const engine::Bounds& box) {
  // Keeps the stretch of the ray that lies inside all slabs so far. Starting at 0 rejects a box
  // behind the origin and accepts an origin inside the box. If one axis allows 2 to 4 and the next
  // 5 to 6, tMin becomes 5 and tMax stays 4, a miss.
  float tMin = 0.0f, tMax = 1e30f;
  for (int a = 0; a < 3; ++a) {
    const float o = ray.origin[a], d = ray.direction[a];
    // A ray parallel to this slab never crosses its faces, so it can only miss if it starts
    // outside; skipping the rest avoids dividing by almost zero.
    if (std::abs(d) < 1e-8f) {
      if (o < box.min[a] || o > box.max[a]) return false;
      continue;
    }
    float t0 = (box.min[a] - o) / d, t1 = (box.max[a] - o) / d;
    // A negative direction meets the far face first, so the two distances are put in order.
    if (t0 > t1) std::swap(t0, t1);
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
    if (tMin > tMax) return false;
  }
  return true;
}

}  // namespace

// Works both ways: an unlocked record is written to the preferences, then each flag is read back,
// which brings in earlier purchases. The key is the bare name, for vehicles and tracks alike, so
// names have to be unique across both lists.
void MenuManager::CheckForUnlockedVehiclesAndTracks() {
  for (MenuVehicle& v : menuVehicles) {
    if (v.unlocked) PlayerPrefs::SetInt(v.name, 1);
    v.unlocked = PlayerPrefs::GetInt(v.name) == 1;
  }
  for (MenuTrack& t : menuTracks) {
    if (t.unlocked) PlayerPrefs::SetInt(t.name, 1);
    t.unlocked = PlayerPrefs::GetInt(t.name) == 1;
  }
}

void MenuManager::CycleVehicles() {
  for (size_t i = 0; i < menuVehicles.size(); ++i) {
    engine::Transform* model = menuVehicles[i].vehicle.Get();
    if (!model) continue;
    const bool shown = static_cast<int>(i) == vehicleIndex;
    // Exactly the model at vehicleIndex is active; an index out of range hides them all.
    model->gameObject()->SetActive(shown);
    if (shown) {
      if (engine::Transform* drop = dropPosition.Get()) {
        // Placing the root on the drop point also undoes any turning since it was last shown. The
        // height correction from ShowroomModel sits in the children and is kept.
        model->SetPosition(drop->position());
        model->SetRotation(drop->rotation());
      }
    }
  }
  UpdateUI();
}

void MenuManager::CycleTracks() { UpdateUI(); }

void MenuManager::ChooseVehicle() {
  ButtonSFX();
  if (vehicleIndex < 0 || vehicleIndex >= static_cast<int>(menuVehicles.size())) return;
  // A locked vehicle is never the chosen one.
  const MenuVehicle& v = menuVehicles[static_cast<size_t>(vehicleIndex)];
  if (!v.unlocked || !v.available) return;
  // The list index is stored, not the name, so the stored choice depends on the order of the
  // vehicles.
  PlayerPrefs::SetInt("SelectedVehicle", vehicleIndex);
}

void MenuManager::UpdateVehicleSelect() {
  if (vehicleIndex < 0 || vehicleIndex >= static_cast<int>(menuVehicles.size())) return;
  const MenuVehicle& v = menuVehicles[static_cast<size_t>(vehicleIndex)];
  // A Statistics component on the model overrides the catalogue name for display only; preference
  // keys still use v.name.
  std::string name = v.name;
  if (engine::Transform* model = v.vehicle.Get())
    if (auto* stats = model->gameObject()->GetComponent<Statistics>())
      name = stats->racerDetails.vehicleName;
  // The name types in over a second when a car comes on the turntable.
  const std::string shown = v.available ? name : name + " (unavailable)";
  // Typing starts only for a new vehicle or an empty label, so other refreshes of the screen do
  // not restart it.
  if (engine::Text* t = vehicleName.Get();
      t && (typedVehicle_ != vehicleIndex || t->text.empty())) {
    typedVehicle_ = vehicleIndex;
    // A tween still running for the previous name would write into the same label, so it is
    // stopped before the text is cleared.
    engine::Tween::KillAll(t);
    t->text.clear();
    // The rate is the length per second: a name of 12 characters types at 12 per second and takes
    // one second. The minimum of 1 avoids a rate of zero.
    const float glyphs = static_cast<float>(std::max<size_t>(1, shown.size()));
    engine::Tween::Typing(t, shown, glyphs / 1.0f);
  }
  // Three cases follow from two flags: a locked vehicle on offer shows price and Buy, an owned one
  // shows Select and Customize, and an unavailable one shows none of these, whether owned or not.
  SetActive(vehicleItemPriceTag, !v.unlocked && v.available);
  SetTagText(vehicleItemPriceTag, v.unlocked ? std::string() : CurrencyText(v.price));
  SetActive(vehicleLockedImage, !v.unlocked);
  SetActive(selectVehicleButton, v.unlocked && v.available);
  SetActive(buyVehicleButton, !v.unlocked && v.available);
  SetActive(customizeButton, v.unlocked && v.available);
}

void MenuManager::UpdateTrackSelect() {
  if (trackIndex < 0 || trackIndex >= static_cast<int>(menuTracks.size())) return;
  const MenuTrack& t = menuTracks[static_cast<size_t>(trackIndex)];
  char level[32];
  // The index counts from 0 and the label from 1, padded to two digits: index 0 reads 01.
  std::snprintf(level, sizeof level, "Level  %02d", trackIndex + 1);
  SetText(levelNoText, level);
  SetText(trackName, t.available ? t.name : t.name + " (unavailable)");
  SetText(trackLength, t.trackLength);
  if (engine::Image* image = trackImage.Get(); image && t.image) image->sprite = t.image;
  SetText(raceType, kRaceTypeNames[static_cast<int>(t.raceType)]);
  SetText(lapCount, std::to_string(t.laps));
  SetText(aiCount, std::to_string(t.aiCount));
  SetText(aiDifficulty, kDifficultyTexts[static_cast<int>(t.aiDifficulty)]);
  SetActive(trackItemPriceTag, !t.unlocked && t.available);
  SetTagText(trackItemPriceTag, t.unlocked ? std::string() : CurrencyText(t.price));
  SetText(coinsRewardText, CurrencyText(t.coinsRewardAfterCompletion));
  SetActive(trackLockedImage, !t.unlocked);
  // Racing needs a track that is both owned and available; buying needs one that is available but
  // still locked.
  SetActive(raceButton, t.unlocked && t.available);
  SetActive(buyTrackButton, !t.unlocked && t.available);
  // The best time is stored as finished text under the scene name, not the track's display name.
  const std::string key = "BestTime" + t.sceneName;
  SetText(bestTime,
          PlayerPrefs::HasKey(key) ? PlayerPrefs::GetString(key) : std::string("--:--:--"));
}

// ---- buying ----

void MenuManager::OpenPrompt(const std::string& title, const std::string& text, bool confirm) {
  // Each visible button runs exactly the handler of this dialog.
  if (engine::Button* a = accept.Get()) {
    // The same two buttons serve every dialog, so handlers from the previous one must go first or
    // one press would run both.
    a->onClick.RemoveAllListeners();
    // The handler holds a Ref and tests it when pressed, so it does nothing if the manager can no
    // longer be reached.
    const engine::Ref<MenuManager> self(this);
    if (confirm)
      a->onClick.AddListener([self] {
        if (MenuManager* m = self.Get()) m->AcceptPrompt();
      });
    else
      a->onClick.AddListener([self] {
        if (MenuManager* m = self.Get()) m->ClosePromptPanel();
      });
  }
  if (engine::Button* c = cancel.Get()) {
    if (confirm) {
      c->onClick.RemoveAllListeners();
      const engine::Ref<MenuManager> self(this);
      c->onClick.AddListener([self] {
        if (MenuManager* m = self.Get()) m->ClosePromptPanel();
      });
    }
    // A plain notice has only the accept button, which then just closes it; a question shows
    // cancel as well.
    c->gameObject()->SetActive(confirm);
  }
  CreatePromptPanel(title, text);
}

void MenuManager::CreatePromptPanel(const std::string& title, const std::string& prompt) {
  // The texts in the player's language: the English text names its entry
  // in the string tables ("menu.prompt." + text) and is the fallback.
  for (auto [ref, text] : {std::pair{&promptTitle, &title}, std::pair{&promptText, &prompt}})
    if (engine::Text* t = ref->Get()) {
      t->text = *text;
      // The English wording is part of the key, so changing a prompt's text also changes which
      // table entry is looked up.
      engine::LocalizedText* l = engine::LocalizedText::Bind(t, "menu.prompt." + *text);
      l->defaultText = *text;
      l->Refresh();
    }
  SetActive(promptPanel, true);
  // The keys stay inside the dialog until it closes.
  if (engine::GameObject* panel = promptPanel.Get()) {
    // Popping first leaves a single scope when one dialog replaces another without closing, as
    // happens when AcceptPrompt cannot take the money.
    engine::EventSystem::PopFocusScope(panel);
    engine::EventSystem::PushFocusScope(panel);
    if (engine::Button* a = accept.Get())
      engine::EventSystem::SetSelectedGameObject(a->gameObject());
  }
}

// Notes what is for sale, its index and its price, then opens a dialog. No money moves and nothing
// is unlocked until AcceptPrompt.
void MenuManager::Buy() {
  ButtonSFX();
  // Cleared first, so an early return leaves no older sale waiting to be accepted.
  sale_ = Sale::None;
  const char* what = nullptr;
  if (state == State::VehicleSelect && vehicleIndex >= 0 &&
      vehicleIndex < static_cast<int>(menuVehicles.size()) &&
      menuVehicles[static_cast<size_t>(vehicleIndex)].available) {
    sale_ = Sale::Vehicle;
    saleIndex_ = vehicleIndex;
    salePrice_ = menuVehicles[static_cast<size_t>(vehicleIndex)].price;
    what = "buy this vehicle";
  } else if (state == State::TrackSelect && trackIndex >= 0 &&
             trackIndex < static_cast<int>(menuTracks.size()) &&
             menuTracks[static_cast<size_t>(trackIndex)].available) {
    sale_ = Sale::Track;
    saleIndex_ = trackIndex;
    salePrice_ = menuTracks[static_cast<size_t>(trackIndex)].price;
    what = "buy this track";
  } else if (state == State::Customize) {
    sale_ = Sale::Cart;
    saleIndex_ = vehicleIndex;
    // The cart's price is the total last worked out by UpdateCustomize.
    salePrice_ = incartCr;
    what = "make this purchase";
  } else {
    return;
  }
  // A balance equal to the price is enough. When it falls short the sale is dropped, so the notice
  // has nothing to accept.
  if (PlayerData::currency < salePrice_) {
    sale_ = Sale::None;
    OpenPrompt("NOT ENOUGH CURRENCY", std::string("You do not have enough currency to ") + what,
               false);
    return;
  }
  const char* confirm = sale_ == Sale::Vehicle ? "Do you really want to purchase this vehicle?"
                        : sale_ == Sale::Track ? "Do you really want to purchase this track?"
                                               : "Do you really want to make this purchase?";
  OpenPrompt("CONFIRM ACTION", confirm, true);
}

void MenuManager::AcceptPrompt() {
  // The item and the price are the ones shown when the dialog opened, even
  // if the arrows moved on since.
  const Sale sale = sale_;
  // The pending sale is taken and cleared before anything else, so a second press finds Sale::None
  // and cannot charge again.
  sale_ = Sale::None;
  if (sale == Sale::None) return ClosePromptPanel();
  // The money is taken before anything is unlocked; if that fails, neither records nor preferences
  // change.
  if (!PlayerData::DeductCurrency(salePrice_)) {
    // The balance changed since the dialog opened (or the store refused).
    const char* what = sale == Sale::Vehicle ? "buy this vehicle"
                       : sale == Sale::Track ? "buy this track"
                                             : "make this purchase";
    OpenPrompt("NOT ENOUGH CURRENCY", std::string("You do not have enough currency to ") + what,
               false);
    return;
  }
  if (sale == Sale::Vehicle) {
    // Buy checked this index against the list before it set the sale.
    MenuVehicle& v = menuVehicles[static_cast<size_t>(saleIndex_)];
    v.unlocked = true;
    // This is the key CheckForUnlockedVehiclesAndTracks reads, so the purchase still counts when
    // the flags are next rebuilt.
    PlayerPrefs::SetInt(v.name, 1);
  } else if (sale == Sale::Track) {
    MenuTrack& t = menuTracks[static_cast<size_t>(saleIndex_)];
    t.unlocked = true;
    PlayerPrefs::SetInt(t.name, 1);
  } else {
    // The previewed options become owned and applied, then back to
    // vehicle select.
    if (selectedColorID >= 0) ApplyColorCustomization(selectedColorID, saleIndex_);
    // The selections must be applied before ClosePromptPanel, which resets them to -1.
    if (selectedRimID >= 0) ApplyRimCustomization(selectedRimID, saleIndex_);
    Back();
  }
  UpdateUI();
  // Closing also reverts previews, but ApplyOption has already dropped the saved textures of what
  // was bought, so the new paint stays.
  ClosePromptPanel();
}

// Shared ending for accepting, cancelling and dismissing a notice. Because it reverts the
// customization, cancelling a cart purchase also drops the previewed paint and empties the cart.
void MenuManager::ClosePromptPanel() {
  sale_ = Sale::None;
  SetActive(promptPanel, false);
  if (engine::GameObject* panel = promptPanel.Get()) engine::EventSystem::PopFocusScope(panel);
  focusedState_ = -1;
  RevertCustomizationChanges();
  UpdateUI();
}

void MenuManager::ShowWelcomeRewardDialog() {
  if (PlayerPrefs::GetInt("WELCOME_REWARD") == 1) return;
  SetActive(welcomeRewardPanel, true);
  if (engine::GameObject* panel = welcomeRewardPanel.Get()) {
    engine::EventSystem::PushFocusScope(panel);
    engine::EventSystem::SelectFirst(panel);
  }
  // Marked as seen when shown, not when closed, and saved at once, so quitting with the dialog
  // open does not bring it back.
  PlayerPrefs::SetInt("WELCOME_REWARD", 1);
  PlayerPrefs::Save();
}

void MenuManager::CloseWelcomeRewardDialog() {
  ButtonSFX();
  SetActive(welcomeRewardPanel, false);
  if (engine::GameObject* panel = welcomeRewardPanel.Get())
    engine::EventSystem::PopFocusScope(panel);
  focusedState_ = -1;
  FocusScreen();
}

void MenuManager::GiveCoins(int coins) {
  PlayerData::AddCurrency(coins);
  UpdateUI();
}

void MenuManager::UnlockPlayerAtIndex(int index) {
  if (index < 0 || index >= static_cast<int>(menuVehicles.size())) return;
  // The preference is written first because the check that follows reads the record's flag from
  // it.
  PlayerPrefs::SetInt(menuVehicles[static_cast<size_t>(index)].name, 1);
  CheckForUnlockedVehiclesAndTracks();
  UpdateUI();
}

// ---- showroom ----

void MenuManager::RotateVehicle() {
  if (vehicleIndex < 0 || vehicleIndex >= static_cast<int>(menuVehicles.size())) return;
  engine::Transform* model = menuVehicles[static_cast<size_t>(vehicleIndex)].vehicle.Get();
  if (!model) return;
  using engine::Input;
  if (autoRotate_)
    model->Rotate(engine::Vector3(0.0f, rotateSpeed * engine::Time::deltaTime * rotateDir, 0.0f));
  if (!rotateVehicleByDrag) return;

  const engine::Vector2 pointer =
      Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
  // The primary button: the left mouse button, or a finger on a touch screen.
  const bool finger = Input::touchCount() > 0 && !Input::GetTouch(0).fromMouse;
  const bool down = Input::GetMouseButtonDown(0) ||
                    (finger && Input::GetTouch(0).phase == engine::TouchPhase::Began);
  const bool up = Input::GetMouseButtonUp(0) ||
                  (finger && (Input::GetTouch(0).phase == engine::TouchPhase::Ended ||
                              Input::GetTouch(0).phase == engine::TouchPhase::Canceled));
  if (down) {
    engine::Camera* cam = engine::Camera::main();
    // A press on the UI leaves before any drag state changes, so a button over the car does not
    // grab it.
    if (!cam || engine::EventSystem::IsPointerOverUi()) return;
    const engine::Ray ray = cam->ScreenPointToRay(pointer);
    bool any = false, onModel = false;
    engine::Bounds box;
    for (auto* r : model->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
      engine::Bounds b;
      if (!r->GetWorldBounds(b)) continue;
      if (!any)
        box = b;
      else
        box.Encapsulate(b);
      any = true;
    }
    // The test uses one box around all the renderers, so a press close beside the bodywork can
    // still count as the car.
    onModel = any && RayHitsBox(ray, box);
    if (onModel) {
      autoRotate_ = false;
      raycastTarget = true;
    } else {
      // The garage floor and walls: the turntable goes on turning.
      raycastTarget = false;
      // autoRotateMemory_ decides whether the turntable may resume; if it is false the model stays
      // still.
      if (autoRotateMemory_) autoRotate_ = true;
    }
  } else if (up) {
    const float vx = engine::Screen::width() > 0
                         ? pointer.x / static_cast<float>(engine::Screen::width())
                         : 0.5f;
    // Only a press that began on the car sets the direction. Released at 300 on a screen 1200
    // wide, vx is 0.25 and the direction 1; from the middle rightwards it is -1.
    if (raycastTarget) rotateDir = vx < 0.5f ? 1.0f : -1.0f;
    if (autoRotateMemory_) autoRotate_ = true;
    // Cleared only after the direction was chosen from it; this also gives the camera its orbit
    // back below.
    raycastTarget = false;
  } else if (raycastTarget && Input::touchCount() > 0) {
    // Pixels are used directly as the angle: moving 10 to the right passes -10 about the vertical
    // axis.
    const engine::Touch t = Input::GetTouch(0);
    if (t.phase == engine::TouchPhase::Moved)
      model->Rotate(engine::Vector3(0.0f, -t.deltaPosition.x, 0.0f));
  }
  // A drag of the car turns the car, not the camera.
  if (MenuCamera* cam = menuCamera.Get()) cam->holdOrbit = raycastTarget;
}

// Each call closes a fraction of the remaining gap, so the bars move fast at first and then
// settle. At a frame time of 0.02 the fraction is 0.06, and a bar at 0 heading for 0.5 goes to
// 0.03. It has to be called every frame to reach the values.
void MenuManager::LerpStats() {
  if (vehicleIndex < 0 || vehicleIndex >= static_cast<int>(menuVehicles.size())) return;
  const MenuVehicle& v = menuVehicles[static_cast<size_t>(vehicleIndex)];
  const float k = 3.0f * engine::Time::deltaTime;
  const std::pair<engine::Ref<engine::Image>*, float> bars[] = {
      {&speed, v.speed}, {&accel, v.acceleration}, {&handling, v.handling}, {&braking, v.braking}};
  for (const auto& [bar, value] : bars)
    if (engine::Image* image = bar->Get())
      image->SetFillAmount(engine::Mathf::Lerp(image->fillAmount(), value, k));
}
