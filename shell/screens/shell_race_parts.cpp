// The shell's parts of the race screen: the coins offer on the results and
// the nitro refill offer during the race.
#include "engine/locale/localized_text.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "menu/menu_ui_kit.h"
#include "race/core/race_manager.h"
#include "race_ui/race_ui.h"
#include "shell/rewards/offer_walls.h"
#include "shell/screens/shell_screens.h"

using engine::GameObject;
using engine::Vector2;
using menu_ui::Palette;

namespace {

// Adds two rewarded-video offers to the race scene: coins on the results box and a nitro refill
// while racing. AddShellToRaceScene builds both, binds the localized texts and then fills in the
// coin amount, in that order, since the later steps work on what the earlier ones created. The
// nitro offer has two parts: a button that NitroOfferButton shows and hides on each Update, and a
// dialog that the button opens. If the panel an offer hangs on is missing, that offer is not
// built.
constexpr Vector2 kMiddle{0.5f, 0.5f};

engine::Button* ButtonAt(GameObject* parent, const std::string& name, const std::string& label,
                         Vector2 anchor, Vector2 position, Vector2 size, engine::Color color,
                         std::function<void()> onClick, float font = 22.0f) {
  GameObject* go = menu_ui::Rect(parent, name, anchor, anchor, kMiddle, position, size);
  return menu_ui::MakeButton(go, label, color, std::move(onClick), font);
}

// T and B are deduced separately, so a method declared in a base class can be bound to a derived
// component.
template <class T, class B = T>
std::function<void()> Call(T* component, void (B::*method)()) {
  const engine::Ref<T> ref(component);
  return [ref, method] {
    if (T* t = ref.Get()) (t->*method)();
  };
}

void CoinsOffer(RaceUI& ui) {
  GameObject* panel = ui.raceCompletePanel.Get();
  engine::Transform* box = panel ? panel->transform()->Find("Box") : nullptr;
  if (!box) return;
  GameObject* holder = menu_ui::Rect(box->gameObject(), "Coins Offer", {1, 0}, {1, 0}, kMiddle,
                                     {-150, 118}, {250, 48});
  auto* offer = holder->AddComponent<CoinsRewardOfferwall>();
  offer->rewardText = ui.rewardTexts.rewardCurrency;
  GameObject* dialog = menu_ui::Fill(holder, "Coins Offer Dialog");
  offer->OfferWallDialog = dialog;
  // The label takes its amount from the component, which is why that is added first; a coinsToGive
  // of 500 reads "WATCH AD  +500".
  offer->watchAdButton =
      ButtonAt(dialog, "Watch Ad Coins Button", "WATCH AD  +" + std::to_string(offer->coinsToGive),
               kMiddle, {0, 0}, {250, 48}, Palette::gold,
               Call<CoinsRewardOfferwall, OfferWallBase>(offer, &OfferWallBase::ShowRewardedVideo));
}

// Shows the nitro offer's button while racing with the nitro empty and a
// video ready.
class NitroOfferButton final : public engine::Behaviour {
  ENGINE_COMPONENT(NitroOfferButton)
 public:
  engine::Ref<NitroRewardOfferwall> offer;
  engine::Ref<engine::Image> nitroBar;
  engine::Ref<GameObject> button;
  void Update() override {
    NitroRewardOfferwall* o = offer.Get();
    GameObject* b = button.Get();
    if (!o || !b) return;
    const RaceManager* race = RaceManager::instance.Get();
    if (race && !o->player) o->player = race->player;  // spawned after the scene was built
    const engine::Image* bar = nitroBar.Get();
    // The nitro refills by itself: the offer stays a few seconds after it
    // was last empty.
    if (bar && bar->fillAmount() < 0.01f)
      held_ = 3.0f;
    else
      held_ -= engine::Time::deltaTime;
    // All the conditions must hold; testing race first also guards the access to raceState when
    // there is no race manager.
    const bool show =
        race && race->raceState == RaceState::Racing && held_ > 0.0f && o->videoReady();
    if (b->activeSelf() != show) b->SetActive(show);
  }

 private:
  // Seconds the button may still show. Set to 3 whenever the bar is under 1 percent full and
  // counted down otherwise: if the bar is last empty at 10 s, this reaches 0 at about 13 s. A
  // missing bar counts as not empty.
  float held_ = 0.0f;
};

void NitroOffer(engine::Scene& scene, RaceUI& ui) {
  GameObject* racePanel = ui.racePanel.Get();
  GameObject* canvas = racePanel ? racePanel->transform()->parent()->gameObject() : nullptr;
  if (!canvas) return;
  // A scene object of its own, so the offer and its controller do not depend on the dialog or the
  // button being active.
  GameObject* holder = scene.CreateGameObject("Nitro Offer");
  auto* offer = holder->AddComponent<NitroRewardOfferwall>();

  GameObject* dialog = menu_ui::Fill(canvas, "Nitro Offer Panel");
  menu_ui::Paint(dialog, {0.0f, 0.0f, 0.0f, 0.6f});
  GameObject* box =
      menu_ui::Rect(dialog, "Nitro Offer Box", kMiddle, kMiddle, kMiddle, {0, 0}, {520, 230});
  menu_ui::Paint(box, Palette::panelLight);
  GameObject* title = menu_ui::Rect(box, "Nitro Offer Title Box", {0.5f, 1}, {0.5f, 1}, kMiddle,
                                    {0, -50}, {480, 60});
  menu_ui::Label(title, "Nitro Offer Title", "OUT OF NITRO: WATCH AN AD TO REFILL?", 24,
                 engine::TextAnchor::MiddleCenter, Palette::text, true);
  ButtonAt(box, "Nitro Watch Button", "WATCH", {0.5f, 0}, {-110, 50}, {190, 56}, Palette::green,
           Call(offer, &NitroRewardOfferwall::ShowRewardedVideo));
  ButtonAt(box, "Nitro No Button", "NO", {0.5f, 0}, {110, 50}, {190, 56}, Palette::button,
           Call(offer, &NitroRewardOfferwall::CancelRewardedVideo));
  offer->OfferWallDialog = dialog;
  dialog->SetActive(false);

  engine::Button* open =
      ButtonAt(racePanel, "Nitro Offer Button", "REFILL NOS (AD)", {1, 0}, {-420, 30}, {220, 40},
               Palette::gold, Call(offer, &NitroRewardOfferwall::OpenOffer), 18);
  // Off until NitroOfferButton finds the conditions met.
  open->gameObject()->SetActive(false);
  auto* shown = holder->AddComponent<NitroOfferButton>();
  shown->offer = offer;
  shown->nitroBar = ui.vehicleUI.nitroBar;
  shown->button = open->gameObject();
}

}  // namespace

void AddShellToRaceScene(engine::Scene& scene, RaceUI& ui, RaceManager&) {
  CoinsOffer(ui);
  NitroOffer(scene, ui);
  // The fixed texts from the string tables, by their widgets' names.
  if (GameObject* racePanel = ui.racePanel.Get()) {
    GameObject* canvas = racePanel->transform()->parent()->gameObject();
    engine::LocalizedText::BindTree(canvas, "shell.");
    // Runs after BindTree so that the LocalizedText components looked up here are in place; a text
    // without one keeps its label. The amount is passed as an argument so that a translated label
    // can show the same number as the component holds.
    for (CoinsRewardOfferwall* offer : canvas->GetComponentsInChildren<CoinsRewardOfferwall>(true))
      for (engine::Text* t : offer->gameObject()->GetComponentsInChildren<engine::Text>(true))
        if (auto* l = t->GetComponent<engine::LocalizedText>())
          l->SetArgs({std::to_string(offer->coinsToGive)});
  }
}
