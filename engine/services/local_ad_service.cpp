/*
 * Holds the process's ad service and implements one that shows built-in ads as UI objects on the
 * persistent scene. A preload only sets a wait; Tick counts it down and marks the ad ready, and a
 * show call uses that up and opens the card. The shown and completed events come from CloseCard,
 * not from the show call. Initialize creates the object that calls Tick each frame, so without it
 * loading moves on only if something else calls Tick. Interstitials and rewarded videos load
 * separately but share one card, so one is open at a time.
 */
#include "engine/services/local_ad_service.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine_context.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Drives the current local service once a frame on real time, so loading
// and the card's countdown go on while the game is paused.
class HouseAdTicker final : public Behaviour {
  ENGINE_COMPONENT(HouseAdTicker)
 public:
  void Update() override {
    // Looked up each frame because the game can replace the service. The cast gives null when
    // there is none or it is of another type, and the frame then does nothing.
    if (auto* local = dynamic_cast<LocalAdService*>(Ads::Current()))
      local->Tick(Time::unscaledDeltaTime);
  }
};

// The banner's size in canvas units of its 1920 × 1080 reference (320 × 50
// pixels on a 1280 × 720 screen).
constexpr Vector2 kBannerSize{480.0f, 75.0f};

GameObject* Box(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                Vector2 position, Vector2 size) {
  GameObject* go = parent->scene()->CreateGameObject(name, parent->transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return go;
}

Text* Words(GameObject* go, const std::string& text, float size, Color color) {
  auto* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  t->fontStyle = FontStyle::Bold;
  t->color = color;
  return t;
}

}  // namespace

// The function-local static is constructed at first use, so the slot does not depend on the order
// of static initialisation.
std::unique_ptr<AdService>& AdSlot() {
  static std::unique_ptr<AdService> service;
  return service;
}

// An engine context that starts or ends leaves no ad service in place.
[[maybe_unused]] const bool kAdServiceReset =
    EngineContext::RegisterService(&kAdServiceReset, [] { AdSlot().reset(); });

AdService* Ads::Current() { return AdSlot().get(); }

// Replacing a service destroys the old one, together with its scene objects and its event
// subscribers, so handlers must be subscribed again on the new one. Passing nullptr leaves no
// service in place.
void Ads::SetCurrent(std::unique_ptr<AdService> service) { AdSlot() = std::move(service); }

LocalAdService::LocalAdService(LocalAdConfig config) : config_(config) {}

LocalAdService::~LocalAdService() {
  for (Ref<GameObject>* ref : {&ticker_, &cardObject_, &bannerObject_})
    if (GameObject* go = ref->Get()) Destroy(go);
}

void LocalAdService::Initialize(bool consent) {
  personalised_ = consent;
  // A repeated call updates the consent and recreates the ticker if it is gone, but onInitialized
  // is raised only the first time. It is raised inside this call, so a handler has to be
  // subscribed beforehand.
  if (!ticker_.Get()) {
    GameObject* go = SceneManager::PersistentScene().CreateGameObject("House Ads");
    go->AddComponent<HouseAdTicker>();
    ticker_ = Ref<GameObject>(go);
  }
  if (!initialized_) {
    initialized_ = true;
    onInitialized.Raise();
  }
}

void LocalAdService::PreloadInterstitial() {
  if (interstitial_.ready || interstitial_.pending) return;
  interstitial_.pending = true;
  // The gap runs from the last opening: with the default config, a preload 20 s after it waits
  // max(0.5, 60 - 20) = 40 s. Before the first interstitial sinceInterstitial_ is huge, so the
  // difference is negative and only the 0.5 s remain. The check above keeps repeated requests from
  // restarting the wait.
  interstitial_.wait =
      std::max(config_.preloadSeconds, config_.interstitialGapSeconds - sinceInterstitial_);
}

void LocalAdService::PreloadRewardedVideo() {
  if (rewarded_.ready || rewarded_.pending) return;
  rewarded_.pending = true;
  rewarded_.wait = config_.preloadSeconds;
}

// The placement is ignored: one loaded ad serves whichever placement shows it first.
bool LocalAdService::IsInterstitialReady(int) const { return initialized_ && interstitial_.ready; }

bool LocalAdService::IsRewardedVideoReady(int) const { return initialized_ && rewarded_.ready; }

void LocalAdService::ShowInterstitial(int placement) {
  if (!IsInterstitialReady(placement) || card_.open) return;
  // Used up before any event is raised, so a handler of the failed event can preload again at
  // once; PreloadInterstitial returns early while ready is set. A failed show leaves the gap clock
  // alone.
  interstitial_.ready = false;
  if (config_.failToShow) {
    onInterstitialFailed.Raise(placement);
    return;
  }
  sinceInterstitial_ = 0.0f;
  Open(false, placement);
}

void LocalAdService::ShowRewardedVideo(int placement) {
  if (!IsRewardedVideoReady(placement) || card_.open) return;
  rewarded_.ready = false;
  if (config_.failToShow) {
    onRewardedVideoFailed.Raise(placement);
    return;
  }
  Open(true, placement);
}

// The order matters: UpdateCard reads card_, FocusCard needs the close button that BuildCard
// makes, and the old focus must be saved before FocusCard moves it.
void LocalAdService::Open(bool rewarded, int placement) {
  card_ = Card{true, rewarded, placement,
               rewarded ? config_.rewardedSeconds : config_.interstitialSeconds};
  BuildCard();
  focusBefore_ = Ref<GameObject>(EventSystem::currentSelectedGameObject());
  FocusCard();
  UpdateCard();
}

// The card holds the focus on its close button while it is open, so Enter /
// A closes it; a screen that selects its own first button under the card
// does not take the focus away.
void LocalAdService::FocusCard() {
  GameObject* root = cardObject_.Get();
  Transform* close = root ? root->transform()->Find("Ad Close Button") : nullptr;
  // Tick calls this every frame, so the selection is set only when it has moved elsewhere.
  if (close && EventSystem::currentSelectedGameObject() != close->gameObject())
    EventSystem::SetSelectedGameObject(close->gameObject());
}

void LocalAdService::Tick(float realSeconds) {
  sinceInterstitial_ += realSeconds;
  for (Loading* l : {&interstitial_, &rewarded_}) {
    if (!l->pending) continue;
    l->wait -= realSeconds;
    if (l->wait <= 0.0f) {
      l->pending = false;
      // Without fill the request ends with nothing ready, and a later preload starts a new wait.
      l->ready = config_.fill;
    }
  }
  if (card_.open) FocusCard();
  // The step that reaches 0 still updates the text, which then switches to the closing message.
  // After that the card stays open, unchanged, until CloseCard.
  if (card_.open && card_.left > 0.0f) {
    card_.left = std::max(0.0f, card_.left - realSeconds);
    UpdateCard();
  }
}

void LocalAdService::CloseCard() {
  if (!card_.open) return;
  // The state is copied and cleared before any event is raised, so a handler that calls CloseCard
  // again returns at once and one that shows another loaded ad is not refused because of this
  // card. For a rewarded video, completed is raised before shown.
  const Card closed = card_;
  card_ = Card{};
  if (GameObject* go = cardObject_.Get()) go->SetActive(false);
  // The focus goes back where it was, or to the screen's first widget.
  GameObject* before = focusBefore_.Get();
  focusBefore_ = {};
  if (before && before->activeInHierarchy())
    EventSystem::SetSelectedGameObject(before);
  else
    EventSystem::SelectFirst();
  if (closed.rewarded) {
    if (closed.left <= 0.0f) onRewardedVideoCompleted.Raise(closed.placement);
    onRewardedVideoShown.Raise(closed.placement);
  } else {
    onInterstitialShown.Raise(closed.placement);
  }
}

void LocalAdService::BuildCard() {
  // The card is built once, then hidden and shown again; it is rebuilt only if its object is gone.
  if (GameObject* existing = cardObject_.Get()) {
    existing->SetActive(true);
    return;
  }
  Scene& scene = SceneManager::PersistentScene();
  GameObject* root = scene.CreateGameObject("Ad Card");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 900;
  canvas->referenceResolution = {1280.0f, 720.0f};
  canvas->screenMatchMode = ScreenMatchMode::Expand;
  root->AddComponent<RectTransform>();
  GameObject* back = Box(root, "Ad Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  back->AddComponent<Image>()->color = Color(0.04f, 0.05f, 0.08f, 0.96f);
  GameObject* panel = Box(root, "Ad Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {820, 420});
  panel->AddComponent<Image>()->color = Color(0.95f, 0.62f, 0.1f, 1.0f);
  Words(Box(panel, "Ad Title", {0.5f, 1}, {0.5f, 1}, {0, -80}, {760, 90}), "RACER GARAGE", 64,
        Color(0.08f, 0.08f, 0.1f, 1));
  Words(Box(panel, "Ad Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {760, 80}),
        "New paint, new rims, new tracks: race on!", 30, Color(0.1f, 0.1f, 0.12f, 1));
  Words(Box(root, "Ad Countdown", {0.5f, 0}, {0.5f, 0}, {0, 90}, {700, 50}), "", 30,
        Color::White());
  GameObject* close = Box(root, "Ad Close Button", {1, 1}, {1, 1}, {-70, -60}, {90, 90});
  close->AddComponent<Image>()->color = Color(0.85f, 0.2f, 0.15f, 1);
  Words(Box(close, "Ad Close Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 90}), "X", 48,
        Color::White());
  // The listener captures nothing and finds the service at the click, so it keeps no pointer to
  // one that has been replaced.
  close->AddComponent<Button>()->onClick.AddListener([] {
    if (auto* local = dynamic_cast<LocalAdService*>(Ads::Current())) local->CloseCard();
  });
  cardObject_ = Ref<GameObject>(root);
}

void LocalAdService::UpdateCard() {
  GameObject* countdown = GameObject::Find("Ad Countdown");
  if (!countdown) return;
  auto* text = countdown->GetComponent<Text>();
  // Rounded up, so 4.2 s left shows 5 and 0.01 s shows 1. The earned message therefore appears
  // only at 0, the same point from which CloseCard raises the completion.
  const int seconds = static_cast<int>(std::ceil(card_.left));
  if (card_.rewarded) {
    text->text =
        seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned: close the ad";
  } else {
    text->text =
        seconds > 0 ? "Ad ends in " + std::to_string(seconds) + " s" : "Close the ad to go on";
  }
}

// Ids count up from 1, but showing and hiding ignore them: all views share one banner object.
int LocalAdService::CreateBannerView() { return ++bannerViews_; }

void LocalAdService::ShowBanner(int, int placement) { BuildBanner(placement); }

void LocalAdService::HideBanner(int) {
  bannerShown_ = false;
  if (GameObject* go = bannerObject_.Get()) go->SetActive(false);
}

void LocalAdService::BuildBanner(int) {
  bannerShown_ = true;
  if (GameObject* existing = bannerObject_.Get()) {
    existing->SetActive(true);
    return;
  }
  Scene& scene = SceneManager::PersistentScene();
  GameObject* root = scene.CreateGameObject("Ad Banner");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 800;
  // Scaled as the race's touch controls are (laid out from the bottom-left
  // corner of a 1920 × 1080 screen), and placed in the gap their layout
  // leaves at the bottom between the steering (left) and the brake and gas
  // (right); the race screen's gauges and nitro bar are in the right corner.
  canvas->referenceResolution = {1920.0f, 1080.0f};
  canvas->screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  canvas->matchWidthOrHeight = 0.5f;
  root->AddComponent<RectTransform>();
  GameObject* strip =
      Box(root, "Ad Banner Strip", {0, 0}, {0, 0}, {960.0f, kBannerSize.y * 0.5f}, kBannerSize);
  auto* stripImage = strip->AddComponent<Image>();
  stripImage->color = Color(0.95f, 0.62f, 0.1f, 0.9f);
  stripImage->raycastTarget = false;  // clicks go through to the screen below
  Words(Box(strip, "Ad Banner Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kBannerSize.x - 24, 69}),
        "RACER GARAGE: race on!", 34, Color(0.08f, 0.08f, 0.1f, 1));
  bannerObject_ = Ref<GameObject>(root);
}

}  // namespace engine
