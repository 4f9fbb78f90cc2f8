// The race panel of the race screen: what a player reads while racing.
#include <cmath>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "race_ui/hud_sprites.h"
#include "race_ui/hud_theme.h"
#include "race_ui/hud_widgets.h"
#include "race_ui/minimap_view.h"
#include "race_ui/race_ui.h"
#include "race_ui/race_ui_builder.h"
#include "race_ui/race_ui_sections.h"
#include "race_ui/text_alpha.h"

using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using hud::Place;

namespace hud {
namespace {

// Anchors as fractions of the parent, y = 1 being the top. Offsets from a top or right anchor are
// therefore negative to move inwards.
constexpr Vector2 kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f}, kTop{0.5f, 1.0f};
constexpr Vector2 kBottomRight{1.0f, 0.0f}, kBottom{0.5f, 0.0f}, kMiddle{0.5f, 0.5f};

void StatusLines(GameObject& panel, RaceUI& ui, const HudTheme& th) {
  const float m = th.margin;
  const float w = th.statusWidth;
  // Standings repeats this height of 214 to place itself 8 units below, so the two have to change
  // together.
  GameObject* box =
      Picture(panel, "Status", Place{kTopLeft, {m, -m}, {w, 214.0f}}, th.panel)->gameObject();
  // Makes one text line inset by 14 on both sides, hence the 28 taken off the width; y is its
  // distance from the box's top.
  auto line = [&](const char* name, float y, float h, float size, const engine::Color& c) {
    engine::Text* t = Label(*box, name, Place{kTopLeft, {14.0f, y}, {w - 28.0f, h}}, size,
                            TextAnchor::MiddleLeft, c);
    return t;
  };
  engine::Text* rank = line("Rank", -4.0f, 66.0f, th.rankSize, th.text);
  rank->fontStyle = engine::FontStyle::Bold;
  engine::Text* lap = line("Lap", -68.0f, 36.0f, th.lapSize, th.accent);
  lap->fontStyle = engine::FontStyle::Bold;
  ui.racingUI.rank = rank;
  ui.racingUI.lap = lap;
  // The four time lines are 26 apart and 24 high. The last starts at -186 and ends at -210, just
  // inside the box.
  ui.racingUI.currentLapTime = line("CurrentLapTime", -108.0f, 24.0f, th.timeSize, th.text);
  ui.racingUI.previousLapTime = line("PreviousLapTime", -134.0f, 24.0f, th.timeSize, th.textSoft);
  ui.racingUI.bestLapTime = line("BestLapTime", -160.0f, 24.0f, th.timeSize, th.textSoft);
  ui.racingUI.totalTime = line("TotalTime", -186.0f, 24.0f, th.timeSize, th.text);
}

void Standings(GameObject& panel, RaceUI& ui, const HudTheme& th) {
  const float m = th.margin;
  const float rowH = th.standingsRow;
  const float pad = 6.0f;
  // Built with no height, as the number of rows in use is not known yet.
  GameObject* box =
      Picture(panel, "Standings", Place{kTopLeft, {m, -m - 214.0f - 8.0f}, {th.statusWidth, 0.0f}},
              th.panel)
          ->gameObject();
  // The component gets the same row height and padding that place the rows below. If they
  // differed, the box would not match its rows.
  auto* fit = box->AddComponent<FitToShownRows>();
  fit->rowHeight = rowH;
  fit->padding = pad;
  for (int k = 0; k < th.standingsRows; ++k) {
    // Rows follow each other without a gap: with a row height of 24, row 2 is at -6 - 48 = -54.
    GameObject* row =
        Node(*box, "Standings Row " + std::to_string(k),
             Place{kTopLeft, {0.0f, -pad - rowH * static_cast<float>(k)}, {th.statusWidth, rowH}});
    RacerInfoUI info;
    info.position = Label(*row, "Position", Place{{0.0f, 0.5f}, {8.0f, 0.0f}, {30.0f, rowH}},
                          th.standingsSize, TextAnchor::MiddleRight, th.normal);
    info.position->fontStyle = engine::FontStyle::Bold;
    info.name =
        Label(*row, "Name", Place{{0.0f, 0.5f}, {48.0f, 0.0f}, {th.statusWidth - 56.0f, rowH}},
              th.standingsSize, TextAnchor::MiddleLeft, th.normal);
    // Index k in inRaceStandings is the k-th row from the top, so the order of these pushes is the
    // order on screen.
    ui.racingUI.inRaceStandings.push_back(info);
  }
}

// A lamp is a dark disc with a lit disc of the same size as its child. Both start inactive:
// activating the lamp shows it dark, and activating the child as well lights it. Only the outer
// object is returned, so the lit one is reached through it.
GameObject* Lamp(GameObject& parent, const char* name, float x, const engine::Color& lit,
                 const HudTheme& th) {
  const auto& sprites = HudSprites::Get();
  GameObject* lamp = Picture(parent, name, Place{kMiddle, {x, 0.0f}, {th.lampSize, th.lampSize}},
                             th.lampOff, sprites.disc)
                         ->gameObject();
  GameObject* on = Picture(*lamp, "Lit", Place{kMiddle, {0.0f, 0.0f}, {th.lampSize, th.lampSize}},
                           lit, sprites.disc)
                       ->gameObject();
  on->SetActive(false);
  lamp->SetActive(false);
  return lamp;
}

void Countdown(GameObject& panel, RaceUI& ui, const HudTheme& th) {
  // Distance between the lamps' centres. With a lamp size of 48 it is 64, so the centres are at
  // -64, 0 and 64, and the holder is 204 wide.
  const float gap = th.lampSize + 16.0f;
  GameObject* lamps = Node(
      panel, "Lamps", Place{kTop, {0.0f, -th.margin}, {gap * 3.0f + 12.0f, th.lampSize + 16.0f}});
  ui.racingUI.redLight = Lamp(*lamps, "RedLight", -gap, th.lampRed, th);
  ui.racingUI.yellowLight = Lamp(*lamps, "YellowLight", 0.0f, th.lampYellow, th);
  ui.racingUI.greenLight = Lamp(*lamps, "GreenLight", gap, th.lampGreen, th);

  engine::Text* big = Label(panel, "Countdown", Place{kMiddle, {0.0f, 70.0f}, {900.0f, 280.0f}},
                            th.countdownSize, TextAnchor::MiddleCenter, th.accent);
  big->fontStyle = engine::FontStyle::Bold;
  // The offset drops the shadow to the right and down, which keeps the text legible over a bright
  // scene.
  Shadow(*big, {6.0f, -6.0f}, engine::Color{0.0f, 0.0f, 0.0f, 0.65f});
  ui.racingUI.countdown = big;
}

void Messages(GameObject& panel, RaceUI& ui, const HudTheme& th) {
  engine::Text* info = Label(panel, "RaceInfo", Place{kTop, {0.0f, -104.0f}, {1000.0f, 50.0f}},
                             th.infoSize, TextAnchor::MiddleCenter, th.text);
  info->fontStyle = engine::FontStyle::Bold;
  Shadow(*info, {3.0f, -3.0f}, engine::Color{0.0f, 0.0f, 0.0f, 0.7f});
  ui.racingUI.raceInfo = info;

  engine::Image* banner =
      Picture(panel, "WrongWayImage", Place{kMiddle, {0.0f, -40.0f}, {560.0f, 96.0f}},
              engine::Color{th.warning.r, th.warning.g, th.warning.b, 0.72f});
  // Only the image component is switched off here; its object stays active.
  banner->SetEnabled(false);
  ui.racingUI.wrongwayImage = banner;
  // A sibling of the banner with the same place and size, not its child, so hiding one does not
  // hide the other. Both have to be switched when the warning comes or goes.
  engine::Text* wrong =
      Label(panel, "WrongWayText", Place{kMiddle, {0.0f, -40.0f}, {560.0f, 96.0f}}, th.wrongWaySize,
            TextAnchor::MiddleCenter, th.text);
  wrong->fontStyle = engine::FontStyle::Bold;
  wrong->gameObject()->AddComponent<TextAlpha>()->fadeSpeed = 1.6f;
  ui.racingUI.wrongwayText = wrong;

  engine::Text* hint = Label(panel, "RespawnHint", Place{kBottom, {0.0f, 96.0f}, {900.0f, 36.0f}},
                             th.hintSize, TextAnchor::MiddleCenter, th.accent);
  Shadow(*hint, {2.0f, -2.0f}, engine::Color{0.0f, 0.0f, 0.0f, 0.8f});
  ui.respawnHint = hint;

  // A direct child of the race panel: it stays when the rest goes at the finish.
  engine::Text* finished =
      Label(panel, "FinishedText", Place{kMiddle, {0.0f, 60.0f}, {1100.0f, 140.0f}},
            th.finishedSize, TextAnchor::MiddleCenter, th.accent);
  finished->fontStyle = engine::FontStyle::Bold;
  ui.racingUI.finishedText = finished;
}

// Needle angle (degrees, as RaceUI computes it) at `speed` km/h.
float NeedleAngle(const VehicleUI& v, float speed) {
  // The divisor is the largest needle angle, not a top speed. With angles from -20 to 200 and a
  // multiplier of 1, 100 km/h gives t = 0.5 and an angle of 90. From 200 km/h on t stays at 1, so
  // the needle stops at 200 and ticks for higher speeds would fall on the same spot.
  const float t = std::clamp(speed / v.maxNeedleAngle * v.rotationMultiplier, 0.0f, 1.0f);
  return v.minNeedleAngle + (v.maxNeedleAngle - v.minNeedleAngle) * t;
}

void Gauges(GameObject& panel, RaceUI& ui, const HudTheme& th) {
  const auto& sprites = HudSprites::Get();
  const float m = th.margin;
  const float d = th.gaugeSize;
  // Raised by 30 to leave room for the nitro bar underneath, which is 18 high, so 12 units stay
  // free between them.
  GameObject* gauge = Node(panel, "Gauge", Place{kBottomRight, {-m, m + 30.0f}, {d, d}});
  Picture(*gauge, "Dial Face", Place{kMiddle, {0.0f, 0.0f}, {d, d}}, th.gaugeFace, sprites.disc);
  Picture(*gauge, "Dial Rim", Place{kMiddle, {0.0f, 0.0f}, {d, d}}, th.gaugeTick, sprites.ring);
  const float r = d * 0.5f - 12.0f;
  // The angle limits and multiplier are read from RaceUI while building, so they must be set
  // beforehand. Changing them later would move the needle but not the ticks and numbers.
  const VehicleUI& v = ui.vehicleUI;
  // Ticks every 20 km/h, numbered every 40; the needle's own geometry. All
  // ticks first, then all numbers: the overlay draws runs of one texture
  // in one call.
  for (int s = 0; s <= 240; s += 20) {
    const bool major = s % 40 == 0;
    const float len = major ? 16.0f : 9.0f;
    const float a = NeedleAngle(v, static_cast<float>(s));
    const engine::Color c = s >= 200 ? th.gaugeRedline : th.gaugeTick;
    // The pivot is measured in tick lengths and lies far outside the tick, on the dial's centre.
    // With r = 138 and a length of 16 it is 8.625, so the unturned tick covers -138 to -122, left
    // of the centre, and turning it swings it round the dial.
    engine::Image* tick =
        Picture(*gauge, "Tick " + std::to_string(s),
                Place{kMiddle, {0.0f, 0.0f}, {len, major ? 4.0f : 2.5f}, {r / len, 0.5f}}, c);
    // Positive z angles turn counter-clockwise, so the minus sign makes rising speed go clockwise:
    // at an angle of 90 the tick stands straight up.
    tick->transform()->SetLocalRotation(engine::Quat::Euler(0.0f, 0.0f, -a));
  }
  for (int s = 0; s <= 240; s += 40) {
    // The number inside its tick, at the same angle: the needle points left
    // at rest and turns by −angle.
    const float rad = -NeedleAngle(v, static_cast<float>(s)) * 3.14159265f / 180.0f;
    // This is the leftward direction (-1, 0) turned by rad. At an angle of 90, rad is -π/2 and dir
    // comes out as (0, 1), the top of the dial, where the tick is too. The label itself is not
    // rotated, so the numbers stay upright.
    const Vector2 dir(-std::cos(rad), -std::sin(rad));
    Label(*gauge, "Tick Label " + std::to_string(s),
          Place{kMiddle, dir * (r - 32.0f), {44.0f, 22.0f}}, 15.0f, TextAnchor::MiddleCenter,
          s >= 200 ? th.gaugeRedline : th.gaugeTick, std::to_string(s));
  }
  // The pivot is the needle's right end, set on the dial's centre, so it points left when
  // unturned, like the ticks. It ends 6 units short of their outer ends.
  engine::Image* needle = Picture(
      *gauge, "Needle", Place{kMiddle, {0.0f, 0.0f}, {r - 6.0f, 6.0f}, {1.0f, 0.5f}}, th.needle);
  // The transform is kept rather than the image, because the needle is moved by turning it.
  ui.vehicleUI.needle = needle->GetComponent<engine::RectTransform>();
  // Puts the needle at its resting angle, the one NeedleAngle gives for speed 0.
  needle->transform()->SetLocalRotation(engine::Quat::Euler(0.0f, 0.0f, -v.minNeedleAngle));
  Picture(*gauge, "Hub", Place{kMiddle, {0.0f, 0.0f}, {22.0f, 22.0f}}, th.gaugeTick, sprites.disc);
  engine::Text* gear = Label(*gauge, "Gear", Place{kMiddle, {0.0f, 44.0f}, {60.0f, 40.0f}},
                             th.gearSize + 8.0f, TextAnchor::MiddleCenter, th.accent);
  gear->fontStyle = engine::FontStyle::Bold;
  ui.vehicleUI.currentGear = gear;
  engine::Text* speed = Label(*gauge, "Speed", Place{kMiddle, {0.0f, -38.0f}, {150.0f, 56.0f}},
                              th.speedSize, TextAnchor::MiddleCenter, th.text);
  speed->fontStyle = engine::FontStyle::Bold;
  ui.vehicleUI.currentSpeed = speed;
  Label(*gauge, "Unit", Place{kMiddle, {0.0f, -72.0f}, {100.0f, 20.0f}}, 16.0f,
        TextAnchor::MiddleCenter, th.textSoft, "km/h");

  GameObject* nitro = Node(panel, "Nitro", Place{kBottomRight, {-m, m}, {d, 18.0f}});
  Picture(*nitro, "NitroBack", Place{kMiddle, {0.0f, 0.0f}, {d, 18.0f}}, th.nitroBack);
  // 6 units smaller than its back both ways, which leaves a border of 3. Being a filled image, it
  // shrinks by its fill amount while the border stays whole.
  engine::Image* bar =
      Picture(*nitro, "NitroBar", Place{kMiddle, {0.0f, 0.0f}, {d - 6.0f, 12.0f}}, th.nitro);
  bar->type = engine::ImageType::Filled;
  bar->fillMethod = engine::FillMethod::Horizontal;
  ui.vehicleUI.nitroBar = bar;
  // The pivot is the label's right edge and the anchor the bar's left edge, so the text sits
  // outside the bar, ending 8 units before it.
  Label(*nitro, "NitroLabel", Place{{0.0f, 0.5f}, {-8.0f, 0.0f}, {60.0f, 18.0f}, {1.0f, 0.5f}},
        16.0f, TextAnchor::MiddleRight, th.nitro, "NOS");
}

void Map(GameObject& panel, const HudTheme& th, const RaceUIOptions& options) {
  const float s = th.mapSize;
  GameObject* frame =
      Picture(panel, "Minimap Frame", Place{kTopRight, {-th.margin, -th.margin}, {s, s}}, th.panel)
          ->gameObject();
  GameObject* map = Fill(*frame, "Minimap");
  auto* view = map->AddComponent<MinimapView>();
  // Has to be set before MinimapView::Start runs, since Start thins and measures the outline.
  // Leaving it empty is allowed: Start then takes the route's nodes.
  view->outline = options.mapOutline;
  view->roadColor = th.mapRoad;
  view->edgeColor = th.mapRoadEdge;
  view->opponentColor = th.mapOpponent;
  view->playerColor = th.mapPlayer;
  view->startColor = th.mapFinish;
}

void Drift(GameObject& panel, RaceUI& ui, const HudTheme& th) {
  GameObject* drift = Node(panel, "Drift Panel", Place{kTop, {0.0f, -150.0f}, {600.0f, 150.0f}});
  DriftingUI& d = ui.driftUI;
  d.driftPanel = drift;
  d.totalDriftPoints = Label(*drift, "TotalDriftPoints", Place{kTop, {0.0f, 0.0f}, {600.0f, 44.0f}},
                             40.0f, TextAnchor::MiddleCenter, th.text);
  d.currentDriftPoints =
      Label(*drift, "CurrentDriftPoints", Place{kTop, {0.0f, -46.0f}, {600.0f, 32.0f}}, 28.0f,
            TextAnchor::MiddleCenter, th.accent);
  d.driftMultiplier = Label(*drift, "DriftMultiplier", Place{kTop, {0.0f, -80.0f}, {600.0f, 30.0f}},
                            26.0f, TextAnchor::MiddleCenter, th.accent);
  d.driftStatus = Label(*drift, "DriftStatus", Place{kTop, {0.0f, -112.0f}, {600.0f, 30.0f}}, 26.0f,
                        TextAnchor::MiddleCenter, th.text);
  // Hung from the race panel and not from the Drift Panel, so switching the latter leaves these
  // targets as they are. The offset puts them 10 units below the minimap frame, using the same
  // margin and size as Map.
  GameObject* targets =
      Node(panel, "Drift Targets",
           Place{kTopRight, {-th.margin, -th.margin - th.mapSize - 10.0f}, {th.mapSize, 80.0f}});
  d.goldPoints = Label(*targets, "GoldPoints", Place{kTopRight, {0.0f, 0.0f}, {th.mapSize, 24.0f}},
                       20.0f, TextAnchor::MiddleRight, th.gold);
  d.silverPoints =
      Label(*targets, "SilverPoints", Place{kTopRight, {0.0f, -26.0f}, {th.mapSize, 24.0f}}, 20.0f,
            TextAnchor::MiddleRight, th.silver);
  d.bronzePoints =
      Label(*targets, "BronzePoints", Place{kTopRight, {0.0f, -52.0f}, {th.mapSize, 24.0f}}, 20.0f,
            TextAnchor::MiddleRight, th.bronze);
  // Hidden only after its texts are made and stored; they stay reachable through driftUI while the
  // panel is inactive.
  drift->SetActive(false);
}

}  // namespace

// Creates the panel first, because each section is added to it, and stores it in RaceUI so that it
// can be switched as a whole. The sections hand their texts and images to RaceUI as they go. Map
// takes no RaceUI, since its view finds racers and markers in the scene by itself. Gauges needs
// the needle settings in vehicleUI to be in place before this call.
void BuildRacePanel(GameObject& canvas, RaceUI& ui, const HudTheme& th,
                    const RaceUIOptions& options) {
  GameObject* panel = Fill(canvas, "Race Panel");
  ui.racePanel = panel;
  ui.racingUI.playerColor = th.player;
  ui.racingUI.normalColor = th.normal;
  StatusLines(*panel, ui, th);
  Standings(*panel, ui, th);
  Map(*panel, th, options);
  Gauges(*panel, ui, th);
  Drift(*panel, ui, th);
  Countdown(*panel, ui, th);
  Messages(*panel, ui, th);
}

}  // namespace hud
