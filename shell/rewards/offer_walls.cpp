/*
 * Connects rewarded-video requests to what the player sees and receives in three offers. Awake
 * creates the request slot; Start fills in its placement, hides the dialog and, for the coins and
 * special offers, begins the repeated check that reveals it. When the ad service completes a
 * request, the slot calls back into RewardedVideoCompleted, which hides the dialog and pays. The
 * nitro offer has no repeated check: OpenOffer freezes engine time, and the answer to the dialog
 * lets it run again.
 */
#include "shell/rewards/offer_walls.h"

#include "engine/scene/game_object.h"
#include "engine/services/ad_service.h"
#include "engine/time/time.h"
#include "race/core/player_data.h"
#include "race/core/race_manager.h"
#include "race/core/race_vehicle.h"
#include "race_ui/delayed_counter.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& ref, bool shown) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(shown);
}

void Preload() {
  if (engine::AdService* service = engine::Ads::Current()) service->PreloadRewardedVideo();
}

// A fresh request slot whose reward reaches the component through a handle.
template <class T>
std::shared_ptr<RewardedOffer> MakeOffer(T* self, AdPlacement placement) {
  auto offer = std::make_shared<RewardedOffer>(placement);
  // The callback holds a Ref and looks it up when the reward arrives, so a component that no
  // longer resolves is skipped.
  const engine::Ref<T> ref(self);
  offer->onReward = [ref] {
    if (T* t = ref.Get()) t->RewardedVideoCompleted();
  };
  return offer;
}

}  // namespace

// ---- coins and special offers ----

void OfferWallBase::Awake() { offer_ = MakeOffer(this, SequenceID); }

void OfferWallBase::Start() {
  // Copies the placement again, so a value set on the component after Awake still reaches the
  // slot.
  offer_->SequenceID = SequenceID;
  SetShown(OfferWallDialog, false);
  if (engine::Button* b = watchAdButton.Get()) b->interactable = false;
  PreloadAtStart();
  polling_ = true;
  InvokeRepeating(&OfferWallBase::CheckRewardedVideo, 0.0f, 5.0f);
}

void OfferWallBase::OnDestroy() { offer_.reset(); }

void OfferWallBase::CheckRewardedVideo() {
  // While a request is out the check does nothing, so the button stays disabled. Once the request
  // ends unpaid, the next check can enable it again.
  if (!offer_ || offer_->pending()) return;
  if (!offer_->CheckRewardedVideo()) return;
  SetShown(OfferWallDialog, true);
  if (engine::Button* b = watchAdButton.Get()) {
    b->gameObject()->SetActive(true);
    b->interactable = true;
  }
}

void OfferWallBase::ShowRewardedVideo() {
  if (!offer_ || !offer_->ShowRewardedVideo()) return;
  if (engine::Button* b = watchAdButton.Get()) b->interactable = false;
}

void OfferWallBase::RewardedVideoCompleted() {
  // One reward with `showOneTime`: the checks stop after a paid video only,
  // so a video closed early or failed leaves the offer to the next check.
  if (showOneTime && polling_) {
    CancelInvoke(&OfferWallBase::CheckRewardedVideo);
    polling_ = false;
  }
  SetShown(OfferWallDialog, false);
  if (engine::Button* b = watchAdButton.Get()) b->interactable = false;
  // Virtual call: the derived offer pays here, before the message goes out.
  Reward();
  if (message) message();
  Preload();
}

void CoinsRewardOfferwall::Reward() {
  PlayerData::AddCurrency(coinsToGive);
  engine::Text* text = rewardText.Get();
  if (!text) return;
  // Adding 0 turns the current text into a plain number for std::stoi. With 1000 coins, "500"
  // counts from 500 to 1500, and "abc" from 0 to 1000.
  const std::string shown = AddCoinsToRewardText(text->text, 0);
  const std::string total = AddCoinsToRewardText(text->text, coinsToGive);
  DelayedCounter* counter = text->GetComponent<DelayedCounter>();
  // Counting up needs an enabled counter on an active object; otherwise the total is written at
  // once.
  if (counter && counter->enabled() && text->gameObject()->activeInHierarchy())
    counter->StartCounting(std::stoi(shown), std::stoi(total));
  else
    text->text = total;
}

void SpecialRewardOfferWall::Reward() {
  if (onComplete) onComplete();
}

void SpecialRewardOfferWall::PreloadAtStart() { Preload(); }

// ---- nitro offer ----

void NitroRewardOfferwall::Awake() { offer_ = MakeOffer(this, SequenceID); }

void NitroRewardOfferwall::Start() {
  offer_->SequenceID = SequenceID;
  HideDialog();
  Preload();
}

void NitroRewardOfferwall::OnDestroy() { offer_.reset(); }

bool NitroRewardOfferwall::videoReady() const {
  const engine::AdService* service = engine::Ads::Current();
  return service && service->IsRewardedVideoReady(static_cast<int>(SequenceID));
}

void NitroRewardOfferwall::OpenOffer() {
  engine::GameObject* dialog = OfferWallDialog.Get();
  // Returning before the time scale is touched means a race without a dialog to answer is not
  // frozen.
  if (!dialog || dialog->activeSelf()) return;
  dialog->SetActive(true);
  engine::Time::timeScale = 0.0f;  // the race waits for the answer
}

void NitroRewardOfferwall::ShowRewardedVideo() {
  // Nothing ready (or a request already out): the dialog stays for "no".
  if (offer_) offer_->ShowRewardedVideo();
}

void NitroRewardOfferwall::RewardedVideoCompleted() {
  HideDialog();
  if (engine::GameObject* p = player.Get())
    if (RaceVehicle* vehicle = p->GetComponent<RaceVehicle>()) vehicle->SetNitro(100.0f);
  Resume();
  Preload();
}

void NitroRewardOfferwall::CancelRewardedVideo() {
  HideDialog();
  if (engine::GameObject* p = player.Get())
    if (RaceVehicle* vehicle = p->GetComponent<RaceVehicle>()) vehicle->SetNitro(0.0f);
  Resume();
}

void NitroRewardOfferwall::HideDialog() { SetShown(OfferWallDialog, false); }

void NitroRewardOfferwall::Resume() {
  // A race paused under the dialog stays paused.
  const RaceManager* race = RaceManager::instance.Get();
  if (!race || race->raceState != RaceState::Paused) engine::Time::timeScale = 1.0f;
}
