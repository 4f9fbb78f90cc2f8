// The shell's parts of the menu: the calendar of daily rewards with its
// collect panel, the timed package's panel and the garage's special offer.
#include <memory>

#include "engine/locale/localization.h"
#include "engine/locale/localized_text.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"
#include "menu/menu_manager.h"
#include "menu/menu_ui_kit.h"
#include "shell/rewards/daily_rewards_panel.h"
#include "shell/rewards/offer_walls.h"
#include "shell/rewards/timed_rewards.h"
#include "shell/screens/shell_screens.h"

using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using menu_ui::Palette;

namespace {

// Builds the shell's widgets on the menu canvas in code and wires them to the reward logic.
// AddShellToMenu runs the three builders and then binds the texts, which needs the widgets to
// exist. The calendar and the gift are overlays: they start hidden, a button on the main panel
// opens them, and an entry in menu.overlays lets the menu ask whether they are open and close
// them. The special offer is a button that its own component shows or hides on each Update.
// Callbacks hold an engine::Ref and test it, so a target that is gone is skipped.
constexpr Vector2 kMiddle{0.5f, 0.5f};

// A dimmed overlay catching the pointers meant for what is under it, with a
// box in the middle; returns the box. Starts hidden.
GameObject* Overlay(GameObject& canvas, const std::string& name, Vector2 size) {
  GameObject* overlay = menu_ui::Fill(&canvas, name);
  menu_ui::Paint(overlay, {0.0f, 0.0f, 0.0f, 0.7f});
  GameObject* box = menu_ui::Rect(overlay, name + " Box", kMiddle, kMiddle, kMiddle, {0, 0}, size);
  menu_ui::Paint(box, Palette::panelLight);
  menu_ui::Paint(menu_ui::Rect(box, name + " Edge", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 4}),
                 Palette::accent, false);
  overlay->SetActive(false);
  // Callers reach the overlay as the box's parent, because that is the object to show and hide.
  return box;
}

engine::Text* TextAt(GameObject* parent, const std::string& name, const std::string& text,
                     float size, Vector2 anchor, Vector2 position, Vector2 box,
                     engine::Color color = Palette::text, bool bold = false) {
  // Both anchors are the same point, so the rectangle keeps the size given in box, and position is
  // the offset of its middle from that point.
  GameObject* go = menu_ui::Rect(parent, name, anchor, anchor, kMiddle, position, box);
  auto* t = go->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = color;
  t->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
  t->verticalOverflow = engine::VerticalWrapMode::Overflow;
  return t;
}

engine::Button* ButtonAt(GameObject* parent, const std::string& name, const std::string& label,
                         Vector2 anchor, Vector2 position, Vector2 size, engine::Color color,
                         std::function<void()> onClick, float font = 24.0f) {
  GameObject* go = menu_ui::Rect(parent, name, anchor, anchor, kMiddle, position, size);
  return menu_ui::MakeButton(go, label, color, std::move(onClick), font);
}

template <class T>
std::function<void()> Call(T* component, void (T::*method)()) {
  // Holding a Ref instead of the raw pointer lets a click that comes after the component is gone
  // do nothing.
  const engine::Ref<T> ref(component);
  return [ref, method] {
    if (T* t = ref.Get()) (t->*method)();
  };
}

void BuildCalendar(GameObject& canvas, MenuManager& menu) {
  GameObject* holder = menu_ui::Fill(&canvas, "Daily Rewards");
  auto* panel = holder->AddComponent<DailyRewardsPanel>();
  GameObject* box = Overlay(*holder, "Daily Rewards Panel", {1080, 470});
  panel->dailyRewardsPanel = box->transform()->parent()->gameObject();
  TextAt(box, "Daily Rewards Title", "DAILY REWARDS", 34, {0.5f, 1}, {0, -40}, {900, 48},
         Palette::accent, true);
  panel->timeDueText =
      TextAt(box, "Time Due Text", "", 26, {0.5f, 1}, {0, -92}, {1000, 40}, Palette::text, true);

  // The row is centred on the box. With 7 days, for example, it is 7 * 136 + 6 * 12 = 1024 wide,
  // the first card's middle is at -512 + 68 = -444 and the last at 444. An eighth day would make
  // it 1172, more than the box's 1080.
  const int days = static_cast<int>(Zenn_DailyRewards::ShippedConfig().size());
  const float w = 136.0f, gap = 12.0f;
  const float total = static_cast<float>(days) * w + static_cast<float>(days - 1) * gap;
  for (int i = 0; i < days; ++i) {
    const float x = -total * 0.5f + w * 0.5f + static_cast<float>(i) * (w + gap);
    GameObject* card = menu_ui::Rect(box, "Day " + std::to_string(i + 1) + " Card", kMiddle,
                                     kMiddle, kMiddle, {x, 5}, {w, 190});
    menu_ui::Paint(card, Palette::panel, false);
    TextAt(card, "Text Day", "", 22, {0.5f, 1}, {0, -22}, {w, 30}, Palette::text, true);
    GameObject* image =
        menu_ui::Rect(card, "Image Reward", kMiddle, kMiddle, kMiddle, {0, 12}, {64, 64});
    menu_ui::Paint(image, Palette::gold, false);
    TextAt(card, "Text Reward", "", 18, {0.5f, 0}, {0, 46}, {w - 8, 44}, Palette::text);
    TextAt(card, "Text State", "", 16, {0.5f, 0}, {0, 16}, {w - 8, 24}, Palette::dim, true);
    panel->cards.emplace_back(card);
  }
  panel->claimBtn = ButtonAt(box, "Claim Button", "CLAIM", {0.5f, 0}, {-110, 50}, {200, 58},
                             Palette::green, Call(panel, &DailyRewardsPanel::ClaimReward), 28);
  ButtonAt(box, "Close Rewards Button", "CLOSE", {0.5f, 0}, {110, 50}, {200, 58}, Palette::button,
           Call(panel, &DailyRewardsPanel::Close), 24);

  // A sibling of the calendar's overlay, not its child, so either can be shown without the other.
  GameObject* collect = Overlay(*holder, "Reward Collect Panel", {560, 280});
  panel->rewardCollectPanel = collect->transform()->parent()->gameObject();
  GameObject* image =
      menu_ui::Rect(collect, "Image Reward", {0.5f, 1}, {0.5f, 1}, kMiddle, {0, -70}, {80, 80});
  menu_ui::Paint(image, Palette::gold, false);
  TextAt(collect, "Text Info", "", 30, kMiddle, {0, -10}, {520, 50}, Palette::text, true);
  ButtonAt(collect, "Collect Button", "OK", {0.5f, 0}, {0, 46}, {200, 56}, Palette::primary,
           Call(panel, &DailyRewardsPanel::CloseRewardCollectPanel), 26);

  // The main screen's entry, and the menu's back key closing the panels.
  if (GameObject* main = menu.mainPanel.Get()) {
    // Call() binds only methods without arguments, so this one is captured by hand.
    const engine::Ref<DailyRewardsPanel> ref(panel);
    ButtonAt(main, "Daily Rewards Button", "DAILY REWARDS", {1, 0}, {-180, 160}, {300, 58},
             Palette::gold, [ref] {
               if (DailyRewardsPanel* p = ref.Get()) p->ShowDailyRewardsPanel(true);
             });
  }
  const engine::Ref<DailyRewardsPanel> ref(panel);
  // The first function tells whether the overlay is open, the second closes it. While the collect
  // panel is active only that one is closed; Close() is left for a later call.
  menu.overlays.push_back({[ref] {
                             const DailyRewardsPanel* p = ref.Get();
                             return p && p->shown();
                           },
                           [ref] {
                             if (DailyRewardsPanel* p = ref.Get()) {
                               if (p->rewardCollectPanel && p->rewardCollectPanel->activeSelf())
                                 p->CloseRewardCollectPanel();
                               else
                                 p->Close();
                             }
                           }});
}

void BuildTimedPackage(GameObject& canvas, MenuManager& menu) {
  GameObject* box = Overlay(canvas, "Timed Rewards Panel", {560, 300});
  GameObject* overlay = box->transform()->parent()->gameObject();
  TextAt(box, "Timed Title", "GIFT OF THE DAY", 32, {0.5f, 1}, {0, -40}, {500, 44}, Palette::accent,
         true);
  engine::Text* info =
      TextAt(box, "Timed Info Text", "", 26, kMiddle, {0, 10}, {520, 60}, Palette::text, true);
  // No component owns this object: the listeners share it and keep it alive as long as the buttons
  // hold them. onCurrencyChanged captures only the menu's Ref, so there is no ownership cycle.
  auto timed = std::make_shared<TimedRewards>(TimedRewards::Shipped());
  const engine::Ref<MenuManager> menuRef(&menu);
  timed->onCurrencyChanged = [menuRef] {
    if (MenuManager* m = menuRef.Get()) m->UpdateUI();
  };
  const engine::Ref<engine::Text> infoRef(info);
  const engine::Ref<GameObject> overlayRef(overlay);
  // Created without a handler, because the handler needs a Ref to this very button.
  engine::Button* claim = ButtonAt(box, "Timed Claim Button", "CLAIM", {0.5f, 0}, {-110, 46},
                                   {200, 56}, Palette::green, nullptr, 26);
  const engine::Ref<engine::Button> claimRef(claim);
  auto refresh = [timed, infoRef, claimRef] {
    // A positive result is the day that can be claimed, anything else means none is ready: 3 gives
    // "DAY 3 IS READY" in the built-in text and enables the button, 0 asks to come back tomorrow
    // and disables it.
    const int day = timed->AvailableReward();
    if (engine::Button* b = claimRef.Get()) b->interactable = day > 0;
    const engine::Localization& texts = engine::Localization::Instance();
    if (engine::Text* t = infoRef.Get())
      t->text = day > 0
                    ? texts.Format("shell.timed.ready", {std::to_string(day)}, "DAY {0} IS READY")
                    : texts.Get("shell.timed.tomorrow", "COME BACK TOMORROW");
  };
  claim->onClick.AddListener([timed, infoRef, claimRef] {
    auto text = timed->ClaimPrize();
    // Without a text from ClaimPrize the old message stays; the button goes off either way, until
    // refresh runs at the next opening.
    if (engine::Text* t = infoRef.Get(); t && text) t->text = *text;
    if (engine::Button* b = claimRef.Get()) b->interactable = false;
  });
  auto close = [overlayRef] {
    // Pops the focus scope only if the panel is open, so that a push is matched by one pop even
    // when close is called twice.
    if (GameObject* o = overlayRef.Get(); o && o->activeSelf()) {
      o->SetActive(false);
      engine::EventSystem::PopFocusScope(o);
      engine::EventSystem::SetSelectedGameObject(nullptr);
    }
  };
  ButtonAt(box, "Timed Close Button", "CLOSE", {0.5f, 0}, {110, 46}, {200, 56}, Palette::button,
           close);
  if (GameObject* main = menu.mainPanel.Get())
    ButtonAt(main, "Gift Button", "GIFT", {1, 0}, {-180, 90}, {300, 52}, Palette::button,
             [overlayRef, refresh] {
               GameObject* o = overlayRef.Get();
               // An open panel is left alone, or its focus scope would be pushed twice.
               if (!o || o->activeSelf()) return;
               // Run at each opening, before the panel shows, since the available day may have
               // changed since the last time.
               refresh();
               o->SetActive(true);
               engine::EventSystem::PushFocusScope(o);
               engine::EventSystem::SelectFirst(o);
             });
  menu.overlays.push_back({[overlayRef] {
                             const GameObject* o = overlayRef.Get();
                             return o && o->activeSelf();
                           },
                           close});
}

// The special offer: while vehicle 1 is shown and locked.
class SpecialOfferShown final : public engine::Behaviour {
  ENGINE_COMPONENT(SpecialOfferShown)
 public:
  engine::Ref<MenuManager> menu;
  engine::Ref<GameObject> holder;
  void Update() override {
    const MenuManager* m = menu.Get();
    GameObject* h = holder.Get();
    if (!m || !h) return;
    // The size test comes before the access to element 1, which a list of one vehicle does not
    // have.
    const bool show = m->state == MenuManager::State::VehicleSelect && m->vehicleIndex == 1 &&
                      m->menuVehicles.size() > 1 && !m->menuVehicles[1].unlocked;
    if (h->activeSelf() != show) h->SetActive(show);
  }
};

void BuildSpecialOffer(GameObject& canvas, MenuManager& menu) {
  // Left, under the stat bars (the house banner keeps the corner below).
  GameObject* holder =
      menu_ui::Rect(&canvas, "Special Offer", {0, 0}, {0, 0}, kMiddle, {250, 120}, {360, 56});
  GameObject* dialog = menu_ui::Fill(holder, "Special Offer Dialog");
  auto* offer = holder->AddComponent<SpecialRewardOfferWall>();
  offer->OfferWallDialog = dialog;
  // The template argument is spelled out because the offer's own type and the base class of the
  // method would otherwise give two answers for T.
  offer->watchAdButton =
      ButtonAt(dialog, "Special Offer Button", "WATCH AD: UNLOCK FREE", kMiddle, {0, 0}, {360, 56},
               Palette::gold, Call<OfferWallBase>(offer, &OfferWallBase::ShowRewardedVideo), 22);
  offer->showOneTime = true;
  const engine::Ref<MenuManager> menuRef(&menu);
  offer->onComplete = [menuRef] {
    // Index 1 is the vehicle SpecialOfferShown tests, so change both together; once it is
    // unlocked, the next Update hides the offer.
    if (MenuManager* m = menuRef.Get()) m->UnlockPlayerAtIndex(1);
  };
  // Put on the canvas and not on the holder, since the holder is what it deactivates.
  auto* shown = canvas.AddComponent<SpecialOfferShown>();
  shown->menu = &menu;
  shown->holder = holder;
  holder->SetActive(false);
}

}  // namespace

void AddShellToMenu(engine::Scene&, GameObject& canvas, MenuManager& menu) {
  BuildSpecialOffer(canvas, menu);
  BuildCalendar(canvas, menu);
  BuildTimedPackage(canvas, menu);
  // The fixed texts from the string tables, by their widgets' names.
  engine::LocalizedText::BindTree(&canvas, "shell.");
}
