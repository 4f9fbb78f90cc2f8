// RaceUI while a race is set up and run: clearing the screen, the panel
// switch, the race panel's texts by race type, the starting grid, the live
// standings, wrong way, the countdown and its lamps, the message line, the
// drift status, the gauges and the respawn hint.
#include "race_ui/race_ui.h"

#include <cmath>

#include "engine/core/engine_context.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/rich_text.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/tween.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "race/core/race_manager.h"
#include "race/core/rank_manager.h"
#include "race/core/statistics.h"
#include "race_ui/hud_format.h"
#include "race_ui/hud_text.h"
#include "race_ui/waypoint_arrow.h"
#include "vehicles/car/vexa_car_controller.h"
#include "vehicles/input/race_pause.h"
#include "vehicles/kit/car_controller.h"
#include "vehicles/kit/motorbike_controller.h"

// An engine context that starts or ends forgets every link another module set.
bool RegisterRaceUILinksReset() {
  return engine::EngineContext::RegisterService(&RaceUILinks::replayPercent,
                                                &RaceUILinks::ResetAll);
}

using engine::GameObject;
using engine::Text;

namespace {
// Rewrites a text only when it changes (the layout is kept otherwise).
void Put(const engine::Ref<Text>& ref, const std::string& value) {
  if (Text* t = ref.Get(); t && t->text != value) t->text = value;
}
// Compares the object's own active flag, not whether its parents are on, so calling this every
// frame with the same value never reaches SetActive. An empty reference is skipped.
void Show(const engine::Ref<GameObject>& ref, bool shown) {
  if (GameObject* go = ref.Get(); go && go->activeSelf() != shown) go->SetActive(shown);
}
// Gives null for an index outside racerRanks, for a racer that is gone and for one without
// Statistics. The row loops count up to totalRacers, which is a separate number from the list's
// size, so they depend on this range check and stop at the first null.
Statistics* StatsAt(const RankManager& ranks, int i) {
  if (i < 0 || static_cast<size_t>(i) >= ranks.racerRanks.size()) return nullptr;
  GameObject* racer = ranks.racerRanks[static_cast<size_t>(i)].racer.Get();
  return racer ? racer->GetComponent<Statistics>() : nullptr;
}
}  // namespace

// Lists each link by hand. A link added to RaceUILinks must be cleared here too, or its function
// would stay set after the engine context that set it has ended.
void RaceUILinks::ResetAll() {
  replayPercent = nullptr;
  showTournamentTree = nullptr;
  playerInTournamentRace = nullptr;
  driftReadout = nullptr;
  leaveWithoutMenu = nullptr;
}

// A row has no reference to its own box: the box is taken to be the parent of the position text.
// The result is null when that text is unset or has no parent, and SetShown then does nothing.
engine::GameObject* RacerInfoUI::container() const {
  Text* t = position.Get();
  engine::Transform* parent = t ? t->transform()->parent() : nullptr;
  return parent ? parent->gameObject() : nullptr;
}

void RacerInfoUI::SetShown(bool shown) const {
  if (GameObject* c = container(); c && c->activeSelf() != shown) c->SetActive(shown);
}

// ---- lifecycle ----

void RaceUI::Awake() {
  instance = this;
  ClearScreen();
  // The state carried by the event is ignored, because UpdateUIPanels reads raceState from the
  // RaceManager. The manager must therefore hold the new state before it raises the event.
  RaceEvents::stateChanged.Subscribe(this, [this](RaceState) { UpdateUIPanels(); });
  RaceEvents::countdownText.Subscribe(this, [this](const std::string& t) { SetCountDownText(t); });
  RaceEvents::standingsRebuilt.Subscribe(this, [this] { RefreshInRaceStandings(); });
  RaceEvents::failRace.Subscribe(this, [this](const std::string& title, const std::string& reason) {
    SetFailRace(title, reason);
  });
  // The event carries its colour as a plain vector, read here as x, y, z, w for red, green, blue,
  // alpha. RaceInfo then sets the alpha to 1 itself, so w has no effect on this line.
  RaceEvents::raceInfo.Subscribe(
      this, [this](const std::string& info, float seconds, const engine::Vector4& c) {
        ShowRaceInfo(info, seconds, engine::Color{c.x, c.y, c.z, c.w});
      });
  RaceEvents::driftInfo.Subscribe(this, [this](const std::string& info, const engine::Vector4& c) {
    ShowDriftRaceInfo(info, engine::Color{c.x, c.y, c.z, c.w});
  });
  RaceEvents::rewardText.Subscribe(
      this, [this](const std::string& currency, const std::string& vehicle,
                   const std::string& track) { SetRewardText(currency, vehicle, track); });
  RaceEvents::racePanelChildrenDisabled.Subscribe(this, [this] { DisableRacePanelChildren(); });
  RaceEvents::finishedText.Subscribe(this, [this](const std::string& w) { SetFinishedText(w); });
  RaceEvents::screenFadeOut.Subscribe(
      this, [this](float speed) { StartCoroutine(ScreenFadeOut(speed)); });
  RaceEvents::tournamentPanel.Subscribe(this, [this](TournamentPanel panel, float seconds) {
    switch (panel) {
      case TournamentPanel::RaceComplete:
        ShowTournamentRaceCompletePanel(seconds);
        break;
      case TournamentPanel::TreeChart:
        ShowTournamentTreeChart(seconds);
        break;
      case TournamentPanel::TournamentComplete:
        ShowTournamentCompletePanel(seconds);
        break;
      case TournamentPanel::Exit:
        StartCoroutine(DelayedExit(seconds));
        break;
    }
  });
  // The direction arrow rides on the player's car, not on its ghost (the
  // copy would turn the same arrow over itself).
  RaceEvents::ghostMade.Subscribe(this, [](GameObject* ghost) {
    if (WaypointArrow* arrow = ghost ? ghost->GetComponent<WaypointArrow>() : nullptr)
      arrow->SetEnabled(false);
  });
  // Zero makes the next Update look for the player at once instead of waiting out the counter. The
  // arrow is added only when the car has none, so a second spawn event for the same car does not
  // stack another on it.
  RaceEvents::racersSpawned.Subscribe(this, [this] {
    lookForPlayerIn_ = 0;
    const RaceManager* race = RaceManager::instance.Get();
    GameObject* car = race ? race->player.Get() : nullptr;
    if (car && !car->GetComponent<WaypointArrow>()) car->AddComponent<WaypointArrow>();
  });
  // The pause keys and buttons of the driving controls pause through here,
  // so the pause panel follows.
  RacePause::pauseResume = [] {
    // The hook captures nothing and looks the instance up at the time of the call, so it never
    // holds a pointer to a destroyed screen.
    if (RaceUI* ui = RaceUI::instance.Get()) ui->PauseResume();
  };
  ListenToBack();
}

void RaceUI::OnDestroy() {
  engine::EventSystem::onBack.RemoveListener(backListener_);
  if (GameObject* scope = focusScope_.Get()) engine::EventSystem::PopFocusScope(scope);
  // When another RaceUI has already taken over the instance, its Awake has set the pause hook as
  // well. Clearing either here would cut off the new screen, so both are dropped only while they
  // still belong to this object.
  if (instance.Get() == this) {
    instance = nullptr;
    RacePause::pauseResume = nullptr;
  }
}

void RaceUI::ClearScreen() {
  for (const RacerInfoUI& row : startingGrid) {
    Put(row.position, "");
    Put(row.name, "");
    Put(row.vehicleName, "");
  }
  for (size_t k = 0; k < racingUI.inRaceStandings.size(); ++k) {
    const RacerInfoUI& row = racingUI.inRaceStandings[k];
    // The place numbers of the live standings are written once, here: row 0 gets "1", row 1 gets
    // "2". UpdateStandings later changes just the names and colours. The rows stay hidden until
    // RefreshInRaceStandings shows them.
    Put(row.position, HudDigits(std::to_string(k + 1)));
    row.SetShown(false);
  }
  for (const RacerInfoUI& row : raceResults) {
    row.SetShown(false);  // shown as the results fill them
    Put(row.position, "");
    Put(row.name, "");
    Put(row.vehicleName, "");
    Put(row.bestLapTime, "");
    Put(row.totalTime, "");
  }
  Put(rewardTexts.rewardCurrency, "0000");
  Put(rewardTexts.rewardVehicle, "");
  Put(rewardTexts.rewardTrack, "");
  Put(racingUI.raceInfo, "");
  Put(racingUI.countdown, "");
  Put(racingUI.finishedText, "");
  Put(respawnHint, "");
}

void RaceUI::Start() {
  if (fadeOnStart && screenFade) StartCoroutine(ScreenFadeOut(fadeSpeed));
  if (RaceLinks::GameModeNow() == GameMode::CHAMPIONSHIP &&
      !(RaceUILinks::playerInTournamentRace && RaceUILinks::playerInTournamentRace()))
    ShowTournamentTreeChart(0.0f);
  // stateChanged reports later changes, so the panels for the state the race is already in have to
  // be set here once.
  ConfigureRaceTypePanels();
  UpdateUIPanels();
  // The best time is stored per scene: a scene named "Harbour" gives the key "BestTimeHarbour".
  // Without an active scene the key stays empty, and WriteRaceTypeTexts then shows the text for no
  // best time.
  if (engine::Scene* scene = engine::SceneManager::GetActiveScene())
    bestKey_ = "BestTime" + scene->name();
}

// The two results panels exclude each other, and the race type picks one. Start calls this, so the
// RaceManager must have its raceType and drift point targets by then; without a manager the panels
// stay as the scene has them.
void RaceUI::ConfigureRaceTypePanels() {
  const RaceManager* race = RaceManager::instance.Get();
  if (!race) return;
  const bool drift = race->raceType == RaceType::Drift;
  Show(driftUI.driftPanel, drift);
  Show(raceResultsPanel, !drift);
  Show(driftResultsPanel, drift);
  if (drift) {
    Put(driftUI.goldPoints, GroupedWhole(race->goldDriftPoints));
    Put(driftUI.silverPoints, GroupedWhole(race->silverDriftPoints));
    Put(driftUI.bronzePoints, GroupedWhole(race->bronzeDriftPoints));
  }
}

// ---- panels ----

void RaceUI::UpdateUIPanels() {
  const RaceManager* race = RaceManager::instance.Get();
  if (!race) return;
  // Panels are told apart by the address of the member, not by the object they refer to. Pass the
  // member itself: a copy of the reference would match none of the six, and its panel would be
  // switched off and on again at each call.
  auto only = [this](const engine::Ref<GameObject>& shown) {
    for (const engine::Ref<GameObject>* panel : {&startingGridPanel, &racePanel, &pausePanel,
                                                 &failRacePanel, &raceCompletePanel, &replayPanel})
      if (panel != &shown) Show(*panel, false);
    Show(shown, true);
  };
  switch (race->raceState) {
    case RaceState::StartingGrid:
      Show(mskControlsCanvas, false);
      only(startingGridPanel);
      FocusPanel(startingGridPanel.Get(), startButton.Get());
      break;
    case RaceState::Racing:
      // The touch controls (and their pause button) come with the race on a
      // touch screen, whether or not a starting grid was shown first.
      Show(mskControlsCanvas, engine::Input::touchSupported());
      only(racePanel);
      FocusPanel(nullptr, nullptr);
      break;
    case RaceState::Paused:
      only(pausePanel);
      FocusPanel(pausePanel.Get(), resumeButton.Get());
      break;
    case RaceState::Complete:
      if (RaceLinks::GameModeNow() == GameMode::CHAMPIONSHIP) {
        // In a championship the results panel is opened by the tournament flow, not by the state
        // change. Its state is noted before only() forces it on and is put back afterwards, while
        // the other five panels are still hidden.
        const bool shown = raceCompletePanel && raceCompletePanel->activeSelf();
        only(raceCompletePanel);
        Show(raceCompletePanel, shown);
      } else {
        only(raceCompletePanel);
      }
      FocusPanel(raceCompletePanel.Get(), nextButton.Get());
      StartPendingReward();
      break;
    case RaceState::KnockedOut:
      only(failRacePanel);
      FocusPanel(failRacePanel.Get(), failRestartButton.Get());
      break;
    case RaceState::Replay:
      break;
  }
}

// ---- each frame ----

void RaceUI::Update() {
  if (!player) {
    // The player appears when the racers are spawned; until then a look
    // now and then (a tag look-up walks the scene).
    if (--lookForPlayerIn_ > 0) return;
    // From 5 the counter lets four updates pass and looks again on the fifth. The look is repeated
    // until the tagged object also has Statistics; the panels are first written in the update
    // after it was found.
    lookForPlayerIn_ = 5;
    GameObject* tagged = GameObject::FindWithTag("Player");
    Statistics* stats = tagged ? tagged->GetComponent<Statistics>() : nullptr;
    if (!stats) return;
    player = stats;
    playerObject = tagged;
    return;
  }
  UpdateRacePanel();
  UpdateGauges();
}

// The place, lap and time lines are written in every race state, also while paused. The switch
// then adds what belongs to one state, and the respawn hint runs last in all of them so that it
// can also take itself off the screen.
void RaceUI::UpdateRacePanel() {
  RaceManager* race = RaceManager::instance.Get();
  Statistics* p = player.Get();
  if (!race || !p) return;
  WriteRaceTypeTexts(*race, *p);
  switch (race->raceState) {
    case RaceState::Complete:
      if (race->raceType == RaceType::Drift)
        UpdateDriftResults(*p);
      else
        UpdateRaceResults(*race);
      break;
    case RaceState::Racing:
      UpdateStandings(*race);
      UpdateWrongWay(*p);
      break;
    case RaceState::StartingGrid:
      UpdateStartingGrid();
      break;
    default:
      break;
  }
  UpdateRespawnHint(*race, *p);
}

// Builds the shared texts first, then lets the race type choose which line gets which. Each case
// writes all five lines (rank, lap, current, total, previous) and blanks those it has no use for;
// a new case must do the same, or a line would keep its old text. Without a RankManager the number
// of racers reads 0.
void RaceUI::WriteRaceTypeTexts(RaceManager& race, Statistics& p) {
  const RankManager* ranks = RankManager::instance.Get();
  const int racers = ranks ? ranks->currentRacers : 0;
  const std::string rankText =
      HudText("race.hud.pos", {std::to_string(p.rank), std::to_string(racers)});
  const std::string lapOf =
      HudText("race.hud.lap", {std::to_string(p.lap), std::to_string(race.totalLaps)});
  const std::string last = p.prevLapTime.empty() ? HudText("race.hud.lastNone")
                                                 : HudText("race.hud.last", {p.prevLapTime});
  // The stored time is read again on each pass, so a record saved during the race shows up without
  // any event.
  const std::string best =
      !bestKey_.empty() && engine::PlayerPrefs::HasKey(bestKey_)
          ? HudText("race.hud.best", {engine::PlayerPrefs::GetString(bestKey_)})
          : HudText("race.hud.bestNone");
  const std::string total = HudText("race.hud.total", {p.totalRaceTime});
  const std::string current = HudText("race.hud.current", {p.currentLapTime});
  Put(racingUI.bestLapTime, best);
  switch (race.raceType) {
    case RaceType::Circuit:
    case RaceType::LapKnockout:
    case RaceType::SpeedTrap:
      Put(racingUI.rank, rankText);
      Put(racingUI.lap, lapOf);
      Put(racingUI.currentLapTime, current);
      Put(racingUI.totalTime, total);
      Put(racingUI.previousLapTime, last);
      break;
    case RaceType::TimeTrial:
      Put(racingUI.rank, rankText);
      Put(racingUI.lap, HudText("race.hud.lapOnly", {std::to_string(p.lap)}));
      Put(racingUI.currentLapTime, current);
      Put(racingUI.totalTime, total);
      Put(racingUI.previousLapTime, last);
      break;
    case RaceType::Checkpoints:
      Put(racingUI.rank, rankText);
      // The total covers the whole race: 12 checkpoints over 3 laps read as 36. The size is made
      // signed before the multiplication, so it is not mixed with the signed lap count as an
      // unsigned value.
      Put(racingUI.lap,
          HudText("race.hud.checkpoint",
                  {std::to_string(p.checkpoint),
                   std::to_string(static_cast<long long>(p.checkpoints.size()) * race.totalLaps)}));
      Put(racingUI.currentLapTime, HudText("race.hud.clock", {p.currentLapTime}));
      Put(racingUI.totalTime, "");
      Put(racingUI.previousLapTime, "");
      break;
    case RaceType::Elimination:
      Put(racingUI.rank, rankText);
      Put(racingUI.lap, lapOf);
      // The current-time line shows the manager's eliminationCounter here, in place of the
      // player's own lap time.
      Put(racingUI.currentLapTime,
          HudText("race.hud.clock", {RaceManager::FormatTime(race.eliminationCounter)}));
      Put(racingUI.totalTime, total);
      Put(racingUI.previousLapTime, last);
      break;
    case RaceType::Drift:
      WriteDriftPanel();
      Put(racingUI.rank, "");
      Put(racingUI.lap, lapOf);
      Put(racingUI.currentLapTime, HudText("race.hud.time", {p.currentLapTime}));
      Put(racingUI.totalTime, total);
      Put(racingUI.previousLapTime, last);
      break;
  }
}

void RaceUI::WriteDriftPanel() {
  GameObject* p = playerObject.Get();
  RaceUILinks::DriftReadout d;
  // When no scorer is linked or it returns false, the texts keep what they last showed. A current
  // drift of 0 and a multiplier of 1 are shown as blanks, so those two texts appear just while
  // there is something to report.
  if (!p || !RaceUILinks::driftReadout || !RaceUILinks::driftReadout(*p, d)) return;
  Put(driftUI.totalDriftPoints, HudText("race.hud.points", {GroupedWhole(d.total)}));
  Put(driftUI.currentDriftPoints,
      d.current > 0.0f ? HudText("race.hud.pointsGained", {GroupedWhole(d.current)}) : "");
  Put(driftUI.driftMultiplier,
      d.multiplier >= 2 ? HudText("race.hud.multiplier", {std::to_string(d.multiplier)}) : "");
}

void RaceUI::UpdateStartingGrid() {
  const RankManager* ranks = RankManager::instance.Get();
  if (startingGrid.empty() || !ranks) return;
  // Bounded by both the racers and the rows: 8 racers on a grid of 6 rows fill 6. A racer without
  // Statistics ends the loop, and the rows after it keep their earlier text.
  for (int i = 0; i < ranks->totalRacers && i < static_cast<int>(startingGrid.size()); ++i) {
    Statistics* s = StatsAt(*ranks, i);
    if (!s) break;
    const RacerInfoUI& row = startingGrid[static_cast<size_t>(i)];
    Put(row.position, HudDigits(std::to_string(s->rank)));
    // Names are escaped so that markup characters in them appear as typed instead of being read as
    // rich text tags.
    Put(row.name, engine::EscapeRichText(s->racerDetails.racerName));
    Put(row.vehicleName, s->racerDetails.vehicleName);
  }
}

// Shows one row per racer, up to the rows there are, and leaves the others hidden: 4 racers with 6
// rows show the first 4. A race with a single racer shows no standings, and UpdateStandings has
// the same limit of two.
void RaceUI::RefreshInRaceStandings() {
  const RankManager* ranks = RankManager::instance.Get();
  if (!ranks || ranks->totalRacers < 2) return;
  const int rows = static_cast<int>(racingUI.inRaceStandings.size());
  for (int i = 0; i < rows && i < ranks->totalRacers; ++i)
    racingUI.inRaceStandings[static_cast<size_t>(i)].SetShown(true);
}

void RaceUI::UpdateStandings(RaceManager& race) {
  const RankManager* ranks = RankManager::instance.Get();
  if (!ranks || racingUI.inRaceStandings.empty() || ranks->totalRacers < 2) return;
  const Statistics* p = player.Get();
  for (int i = 0; i < ranks->totalRacers && i < static_cast<int>(racingUI.inRaceStandings.size());
       ++i) {
    Statistics* s = StatsAt(*ranks, i);
    if (!s) break;
    const RacerInfoUI& row = racingUI.inRaceStandings[static_cast<size_t>(i)];
    // In a speed trap race the racer's recorded speed follows the name. It comes from the rank
    // entry with the same index i that StatsAt used, so name and speed belong to the same racer.
    if (race.raceType == RaceType::SpeedTrap)
      Put(row.name,
          HudText("race.hud.speedTrap",
                  {engine::EscapeRichText(s->racerDetails.racerName),
                   ShortestFloat(ranks->racerRanks[static_cast<size_t>(i)].speedRecord)}));
    else
      Put(row.name, engine::EscapeRichText(s->racerDetails.racerName));
    // The player's row is found by comparing Statistics pointers, not names, so two racers with
    // the same name are still coloured correctly. The colours are set on each pass because the
    // racer behind a row changes with every overtaking.
    const engine::Color& c = s == p ? racingUI.playerColor : racingUI.normalColor;
    if (Text* t = row.position.Get()) t->color = c;
    if (Text* t = row.name.Get()) t->color = c;
  }
}

void RaceUI::UpdateWrongWay(Statistics& p) {
  Put(racingUI.wrongwayText, p.goingWrongway ? HudText("race.hud.wrongWay") : "");
  if (engine::Image* image = racingUI.wrongwayImage.Get())
    if (image->enabled() != p.goingWrongway) image->SetEnabled(p.goingWrongway);
}

namespace {
// The player's race-kit controller whose values the gauges show: the
// motorbike's when the object carries both.
const KitVehicle* KitGauges(const GameObject& p) {
  if (const auto* bike = p.GetComponent<Motorbike_Controller>()) return bike;
  return p.GetComponent<Car_Controller>();
}
}  // namespace

// Takes its values from the first controller found: Vexa_CarControllerV3, then the kit's
// motorbike, then the kit's car. With none of them it returns early and the gauges keep their last
// reading.
void RaceUI::UpdateGauges() {
  GameObject* p = playerObject.Get();
  if (!p) return;
  std::string speedText, gearText;
  float speed = 0.0f, nitro = 0.0f;
  if (const Vexa_CarControllerV3* car = p->GetComponent<Vexa_CarControllerV3>()) {
    // The sign is dropped so that reversing moves the needle upwards too, and the text cuts the
    // fraction off instead of rounding: -87.9 shows as 87.
    speed = std::fabs(car->speed);
    speedText = std::to_string(static_cast<long long>(std::trunc(speed)));
    // A negative direction wins over neutral, and neutral over the gear number. currentGear counts
    // from zero, so 0 is shown as "1".
    gearText = car->direction < 0                  ? "R"
               : car->direction == 0 || car->NGear ? "N"
                                                   : std::to_string(car->currentGear + 1);
    // The fill amount is a fraction of the bar: a NoS of 50 fills half of it. The kit's
    // nitroCapacity below is passed on unscaled.
    nitro = car->NoS / 100.0f;
  } else if (const KitVehicle* kit = KitGauges(*p)) {
    // The race kit's own read-out: its whole speed with the unit's name
    // ("87MPH"), the display gear, the nitro tank.
    speed = kit->currentSpeed;
    speedText = ShortestFloat(kit->currentSpeed) +
                (kit->tuning()._speedUnit == SpeedUnit::MPH ? "MPH" : "KPH");
    gearText = std::to_string(kit->currentGear);
    nitro = kit->nitroCapacity;
  } else {
    return;
  }
  VehicleUI& v = vehicleUI;
  Put(v.currentSpeed, speedText);
  Put(v.currentGear, gearText);
  // The sweep end doubles as the speed scale (rest at +20°, full sweep at
  // 220 / 0.85 ≈ 259 km/h with the defaults).
  float t = speed / v.maxNeedleAngle * v.rotationMultiplier;
  // A zero maxNeedleAngle with a speed of zero gives NaN, which std::clamp would hand back
  // unchanged, so it is caught first. At the defaults noted above, 130 km/h gives a t of about 0.5
  // and the needle stands halfway between its two end angles.
  t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
  v.needleRotation = v.minNeedleAngle + (v.maxNeedleAngle - v.minNeedleAngle) * t;
  if (engine::RectTransform* needle = v.needle.Get())
    needle->transform()->SetLocalRotation(engine::Quat::Euler(0.0f, 0.0f, -v.needleRotation));
  if (engine::Image* bar = v.nitroBar.Get()) bar->SetFillAmount(nitro);
  // A look-up by name walks the whole scene: while the 3D texts are
  // missing they are looked for once a second, not every frame.
  if ((!v.speedText3D || !v.gearText3D) && --lookFor3DTextsIn_ <= 0) {
    // The counter is the last part of the condition, so it runs down only while a text is missing.
    // A text that was found is kept, and the next search is for the other one alone.
    lookFor3DTextsIn_ = 50;
    if (!v.speedText3D)
      if (GameObject* go = GameObject::Find("3DSpeedText"))
        v.speedText3D = go->GetComponent<engine::TextMesh>();
    if (!v.gearText3D)
      if (GameObject* go = GameObject::Find("3DGearText"))
        v.gearText3D = go->GetComponent<engine::TextMesh>();
  }
  if (engine::TextMesh* m = v.speedText3D.Get(); m && m->text != speedText) m->text = speedText;
  if (engine::TextMesh* m = v.gearText3D.Get(); m && m->text != gearText) m->text = gearText;
}

void RaceUI::UpdateRespawnHint(RaceManager& race, Statistics& p) {
  // Without a hint text nothing is tracked either, so the timer and the last position stay
  // untouched.
  if (!respawnHint) return;
  GameObject* car = playerObject.Get();
  // The car may stand still without being stuck before the start, after the finish, when knocked
  // out or during a pause. Any of these sets the timer back to zero, so the full wait begins again
  // afterwards.
  const bool racing =
      race.raceState == RaceState::Racing && race.raceStarted && !p.finishedRace && !p.knockedOut;
  const float dt = engine::Time::deltaTime;
  // A frame with a dt of 0 is left out: the limit would be 0 m, no distance is below that, and the
  // time gathered so far would be lost.
  if (car && racing && dt > 0.0f) {
    const engine::Vector3 at = car->transform()->position();
    // The first sample has no earlier position to compare with and counts as no movement. Later
    // the limit scales with the frame: at a dt of 0.02 s, a car that moved less than 0.02 m adds
    // 0.02 s to the timer.
    const float moved =
        havePlayerPosition_ ? engine::Vec3::Distance(at, lastPlayerPosition_) : 0.0f;
    lastPlayerPosition_ = at;
    havePlayerPosition_ = true;
    // Below 1 m/s counts as standing (against a wall, in the grass).
    stillFor_ = moved < 1.0f * dt ? stillFor_ + dt : 0.0f;
  } else if (!racing) {
    stillFor_ = 0.0f;
  }
  Put(respawnHint, racing && stillFor_ >= respawnHintSeconds ? respawnHintText : "");
}

// ---- operations ----

void RaceUI::SetCountDownText(const std::string& value) {
  Text* countdown = racingUI.countdown.Get();
  if (!countdown) return;
  countdown->text = HudDigits(value);
  if (value.empty()) {
    Show(racingUI.redLight, false);
    Show(racingUI.yellowLight, false);
    Show(racingUI.greenLight, false);
    return;
  }
  Show(racingUI.redLight, true);
  Show(racingUI.yellowLight, true);
  Show(racingUI.greenLight, true);
  auto light = [](const engine::Ref<GameObject>& lamp) {
    GameObject* go = lamp.Get();
    // The lit part of a lamp is its first child. Nothing in this method switches that child off,
    // so the lamps add up: after "3" and "2" both red and yellow are lit. The check for children
    // must come first, since front() on an empty list is undefined.
    if (!go || go->transform()->children().empty()) return;
    go->transform()->children().front()->gameObject()->SetActive(true);
  };
  // Compares the value as it came in, not the text after HudDigits, so the lamps do not depend on
  // how digits are displayed.
  if (value == "3") light(racingUI.redLight);
  if (value == "2") light(racingUI.yellowLight);
  if (value == "1") light(racingUI.greenLight);
  // One short pulse per step (a new one replaces the running one).
  engine::Tween::ScalePulse(countdown->gameObject(), 1.35f, 0.35f).SetTime(engine::TweenTime::Real);
}

void RaceUI::ShowRaceInfo(const std::string& info, float seconds, const engine::Color& c) {
  StartCoroutine(RaceInfo(info, seconds, c));
}

// Shows one message, waits, fades it and then starts the next one waiting. The text itself is the
// busy flag: while it is not empty, new messages go to raceInfos. The parameters are taken by
// value because the coroutine goes on after the caller's strings are gone.
engine::Routine RaceUI::RaceInfo(std::string info, float seconds, engine::Color c) {
  Text* line = racingUI.raceInfo.Get();
  if (!line) co_return;
  if (!line->text.empty()) {
    // Busy: queued, without its colour and duration (served last in, first out).
    raceInfos.push_back(std::move(info));
    co_return;
  }
  line->text = HudDigits(info);
  // The fade of the message before left the line nearly transparent, so the alpha has to be put
  // back to 1.
  line->color = engine::Color{c.r, c.g, c.b, 1.0f};
  co_await engine::WaitForSeconds(seconds);
  float alpha = 1.0f;
  while (true) {
    // The text is fetched anew after each wait, because it may have been destroyed in the
    // meantime; the coroutine then ends quietly.
    line = racingUI.raceInfo.Get();
    if (!line) co_return;
    // Falls by 2 per second, so the fade takes half a second whatever the frame rate. The loop is
    // left before a value of zero or less is written.
    alpha -= 2.0f * engine::Time::deltaTime;
    if (alpha <= 0.0f) break;
    line->color.a = alpha;
    co_await engine::NextFrame();
  }
  // Must be emptied before the next message starts, or RaceInfo would find the line busy and put
  // that message back in the queue. With A on screen and B and C waiting, C follows first and then
  // B, each white and for 2 seconds.
  line->text.clear();
  if (!raceInfos.empty()) {
    std::string next = std::move(raceInfos.back());
    raceInfos.pop_back();
    StartCoroutine(RaceInfo(std::move(next), 2.0f, engine::Color::White()));
  }
}

void RaceUI::ShowDriftRaceInfo(const std::string& info, const engine::Color& c) {
  StartCoroutine(DriftStatusRoutine(info, c));
}

engine::Routine RaceUI::DriftStatusRoutine(std::string info, engine::Color c) {
  Text* line = driftUI.driftStatus.Get();
  if (!line) co_return;
  line->text = HudDigits(info);
  line->color = c;
  co_await engine::WaitForSeconds(2.0f);
  // Looked up again after the two seconds, since the pointer from before the wait may no longer be
  // valid.
  if (Text* t = driftUI.driftStatus.Get()) t->text.clear();
}

void RaceUI::StartCountDown(float seconds) {
  RaceManager* race = RaceManager::instance.Get();
  if (!race) return;
  race->StartCountdown(seconds);
  Show(mskControlsCanvas, engine::Input::touchSupported());
}

// Does not touch the panels: they follow when the manager reports its new state through
// stateChanged.
void RaceUI::PauseResume() {
  if (RaceManager* race = RaceManager::instance.Get()) race->PauseRace();
}
