// MenuManager: the customize screen. Colours and rims are previewed on the
// shown vehicle's own materials (copies of the stock ones, so nothing else
// in the game changes colour), bought through the cart, stored per vehicle
// and applied again each time the menu loads.
#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/prefs/player_prefs.h"
#include "menu/menu_manager.h"

using engine::PlayerPrefs;

namespace {

void SetActive(const engine::Ref<engine::GameObject>& ref, bool on) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(on);
}

// Drops the currency sign that CurrencyText is expected to put in front. The length is counted in
// bytes, so a sign that takes several bytes is removed whole.
std::string N0(int amount) {
  std::string s = MenuManager::CurrencyText(amount);
  return s.substr(std::string("₵").size());
}

// Two kinds of key are stored per vehicle. Ownership is the prefix, the option's ID and the
// vehicle name, holding 1; the current choice is the prefix and the vehicle name, holding the list
// index. An option with ID 3 at index 2 gives "BodyColor3" + name = 1 and "CurrentBodyColor" +
// name = 2, so reordering the options changes what a stored choice means.
const char* OwnershipPrefix(bool rim) { return rim ? "VehicleRim" : "BodyColor"; }
const char* CurrentPrefix(bool rim) { return rim ? "CurrentRim" : "CurrentBodyColor"; }

}  // namespace

// Each test guards the lookup after it, so the order of the conditions matters. On failure `out`
// is left as it was and the message goes to the error or the info log, as the caller asks.
bool MenuManager::OptionTexture(const std::vector<VisualUpgrade>& list, int index, int vehicle,
                                engine::TexturePtr& out, const char* what, bool asError) const {
  const bool ok =
      index >= 0 && index < static_cast<int>(list.size()) && vehicle >= 0 &&
      vehicle < static_cast<int>(list[static_cast<size_t>(index)].visualUpgrade.size()) &&
      list[static_cast<size_t>(index)].visualUpgrade[static_cast<size_t>(vehicle)].texture;
  if (ok) {
    out = list[static_cast<size_t>(index)].visualUpgrade[static_cast<size_t>(vehicle)].texture;
    return true;
  }
  const std::string message =
      std::string("You haven't properly configured ") + what +
      " customizations for this vehicle! Ensure you have assigned a material for your "
      "vehicle and the index [" +
      std::to_string(index) + "] of this customization exists or isn't null.";
  if (asError)
    engine::Log::Error(message);
  else
    engine::Log::Info(message);
  return false;
}

// A vehicle index out of range owns nothing, not even a free option.
bool MenuManager::OptionOwned(const VisualUpgrade& option, const char* keyPrefix,
                              int vehicle) const {
  if (vehicle < 0 || vehicle >= static_cast<int>(menuVehicles.size())) return false;
  // A free option is owned from the start, like a vehicle configured as
  // unlocked; otherwise it could never be applied.
  return option.price == 0 ||
         PlayerPrefs::GetInt(keyPrefix + std::to_string(option.ID) +
                             menuVehicles[static_cast<size_t>(vehicle)].name) == 1;
}

// The option records are shared by all vehicles, so their `unlocked` flags describe only the
// vehicle at vehicleIndex and have to be worked out again after it changes.
void MenuManager::CheckForUnlockedCustomizations() {
  for (VisualUpgrade& o : bodyColors) o.unlocked = OptionOwned(o, "BodyColor", vehicleIndex);
  for (VisualUpgrade& o : rims) o.unlocked = OptionOwned(o, "VehicleRim", vehicleIndex);
}

void MenuManager::Customize() {
  ButtonSFX();
  if (vehicleIndex < 0 || vehicleIndex >= static_cast<int>(menuVehicles.size())) return;
  // Only an owned vehicle is painted.
  if (!menuVehicles[static_cast<size_t>(vehicleIndex)].unlocked) return;
  state = State::Customize;
  CheckForUnlockedCustomizations();
  UpdateUI();
}

// Takes an option's ID but remembers its position in the list, which is what ApplyOption expects
// later. Nothing is stored in the preferences here.
void MenuManager::Preview(bool rim, int id) {
  ButtonSFX();
  if (vehicleIndex < 0 || vehicleIndex >= static_cast<int>(menuVehicles.size())) return;
  const MenuVehicle& v = menuVehicles[static_cast<size_t>(vehicleIndex)];
  const engine::MaterialPtr& material = rim ? v.VehicleRims : v.vehicleBody;
  if (!material) return;
  bool& remembered = rim ? rimRemembered_ : colRemembered_;
  // Only the first preview of a kind saves the old texture; saving again on the second would keep
  // a preview as the one to go back to. A separate flag is used because the saved texture may
  // itself be null.
  if (!remembered) {
    (rim ? lastRimTex : lastColTex) = material->mainTexture;
    remembered = true;
  }
  std::vector<VisualUpgrade>& list = rim ? rims : bodyColors;
  // An owned option costs 0, so the cart counts only what is still to be paid for. The loop runs
  // to the end, so with a repeated ID the last match wins.
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].ID != id) continue;
    (rim ? selectedRimID : selectedColorID) = static_cast<int>(i);
    (rim ? rimPrice : bodyColPrice) = list[i].unlocked ? 0 : list[i].price;
    engine::TexturePtr texture;
    if (OptionTexture(list, static_cast<int>(i), vehicleIndex, texture, rim ? "rim" : "color",
                      false))
      material->mainTexture = texture;
  }
  UpdateUI();
}

void MenuManager::SelectColor(int c) { Preview(false, c); }
void MenuManager::SelectRim(int r) { Preview(true, r); }

// Stores ownership and the current choice, then paints the vehicle. It takes no money and checks
// no ownership: callers must have done so first, as AcceptPrompt does by deducting the price and
// LoadCustomizations by asking OptionOwned.
bool MenuManager::ApplyOption(bool rim, int index, int v) {
  std::vector<VisualUpgrade>& list = rim ? rims : bodyColors;
  if (index < 0 || index >= static_cast<int>(list.size()) || v < 0 ||
      v >= static_cast<int>(menuVehicles.size())) {
    engine::Log::Error(std::string("No ") + (rim ? "rim" : "colour") + " option " +
                       std::to_string(index) + " for vehicle " + std::to_string(v) +
                       "; nothing applied.");
    return false;
  }
  VisualUpgrade& option = list[static_cast<size_t>(index)];
  const MenuVehicle& vehicle = menuVehicles[static_cast<size_t>(v)];
  // The flag speaks for the shown vehicle only, so applying a stored choice to another one must
  // not set it.
  if (v == vehicleIndex) option.unlocked = true;
  const std::string owned = OwnershipPrefix(rim) + std::to_string(option.ID) + vehicle.name;
  // A free option gets its ownership key here too, so it stays owned for this vehicle even if it
  // is given a price later.
  if (!PlayerPrefs::HasKey(owned)) PlayerPrefs::SetInt(owned, 1);
  PlayerPrefs::SetInt(CurrentPrefix(rim) + vehicle.name, index);
  const engine::MaterialPtr& material = rim ? vehicle.VehicleRims : vehicle.vehicleBody;
  engine::TexturePtr texture;
  // Without a material the index -1 is passed on purpose: it makes OptionTexture fail and log the
  // error. Ownership and choice are already stored by then.
  if (!material)
    OptionTexture(list, -1, v, texture, rim ? "rim" : "color", true);
  else if (OptionTexture(list, index, v, texture, rim ? "rim" : "color", true))
    material->mainTexture = texture;
  // Forgetting the saved texture keeps RevertCustomizationChanges, which runs when the prompt
  // closes, from putting the old paint back over the new.
  if (v == vehicleIndex) {
    // The applied texture is no longer a preview.
    (rim ? lastRimTex : lastColTex) = nullptr;
    (rim ? rimRemembered_ : colRemembered_) = false;
  }
  return true;
}

void MenuManager::ApplyColorCustomization(int bodyCol, int tovehicleIndex) {
  ApplyOption(false, bodyCol, tovehicleIndex);
}
void MenuManager::ApplyRimCustomization(int rimIndex, int tovehicleIndex) {
  ApplyOption(true, rimIndex, tovehicleIndex);
}

void MenuManager::ApplyCustomizationChanges() {
  ButtonSFX();
  // Only what is already owned goes on for free; anything else needs the
  // cart (Buy).
  if (selectedColorID >= 0 && selectedColorID < static_cast<int>(bodyColors.size()) &&
      OptionOwned(bodyColors[static_cast<size_t>(selectedColorID)], "BodyColor", vehicleIndex))
    ApplyColorCustomization(selectedColorID, vehicleIndex);
  // Colour and rim are judged separately, so an owned colour is applied even when the chosen rim
  // is not owned.
  if (selectedRimID >= 0 && selectedRimID < static_cast<int>(rims.size()) &&
      OptionOwned(rims[static_cast<size_t>(selectedRimID)], "VehicleRim", vehicleIndex))
    ApplyRimCustomization(selectedRimID, vehicleIndex);
  Back();
}

// Puts back the textures saved by Preview and empties the cart. The textures must be restored
// before the flags are cleared, since the flags tell whether there is anything to restore. A
// selection of -1 means none.
void MenuManager::RevertCustomizationChanges() {
  if (vehicleIndex >= 0 && vehicleIndex < static_cast<int>(menuVehicles.size())) {
    const MenuVehicle& v = menuVehicles[static_cast<size_t>(vehicleIndex)];
    if (colRemembered_ && v.vehicleBody) v.vehicleBody->mainTexture = lastColTex;
    if (rimRemembered_ && v.VehicleRims) v.VehicleRims->mainTexture = lastRimTex;
  }
  selectedColorID = selectedRimID = selectedUpgradeID = -1;
  lastColTex = lastRimTex = nullptr;
  colRemembered_ = rimRemembered_ = false;
  incartCr = bodyColPrice = rimPrice = upgradePrice = 0;
}

void MenuManager::LoadCustomizations() {
  for (size_t i = 0; i < menuVehicles.size(); ++i) {
    for (bool rim : {false, true}) {
      const std::string key = CurrentPrefix(rim) + menuVehicles[i].name;
      if (!PlayerPrefs::HasKey(key)) continue;
      const std::vector<VisualUpgrade>& list = rim ? rims : bodyColors;
      const int index = PlayerPrefs::GetInt(key);
      // A shorter option list, or a value not written by the garage: the
      // stored choice is left alone and the stock paint stays.
      if (index < 0 || index >= static_cast<int>(list.size())) {
        engine::Log::Warning("\"" + key + "\" = " + std::to_string(index) +
                             " is not an option of this garage; ignored.");
        continue;
      }
      // Ownership is checked before ApplyOption, which would otherwise write the ownership key
      // itself and hand out the option for free.
      if (!OptionOwned(list[static_cast<size_t>(index)], OwnershipPrefix(rim),
                       static_cast<int>(i))) {
        engine::Log::Warning("\"" + key + "\" names an option not owned for " +
                             menuVehicles[i].name + "; ignored.");
        continue;
      }
      ApplyOption(rim, index, static_cast<int>(i));
    }
  }
}

// The total is rebuilt from its parts at each refresh. A colour at 500 with an owned rim at 0
// gives 500, so Buy shows and Apply hides; two owned choices give 0 and the reverse.
void MenuManager::UpdateCustomize() {
  incartCr = bodyColPrice + rimPrice + upgradePrice;
  for (auto* list : {&bodyColors, &rims})
    for (const VisualUpgrade& o : *list)
      if (engine::GameObject* go = o.priceText.Get())
        if (auto* t = go->GetComponentInChildren<engine::Text>(true))
          t->text = o.unlocked ? engine::Localization::Instance().Get("menu.owned", "Owned")
                               : N0(o.price);
  SetActive(colorsPanel, true);
  // Apply also needs a selection, because an empty cart alone has nothing to apply.
  SetActive(apply, incartCr <= 0 &&
                       (selectedColorID >= 0 || selectedRimID >= 0 || selectedUpgradeID >= 0));
  SetActive(buy, incartCr > 0);
  SetActive(customizationPriceTag, true);
  if (engine::GameObject* tag = customizationPriceTag.Get())
    if (auto* t = tag->GetComponentInChildren<engine::Text>(true)) t->text = N0(incartCr) + " Cr";
}
