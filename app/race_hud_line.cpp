/*
 * Builds a canvas with a status line and a two-layer countdown, and keeps the two current in
 * different ways. Create wires everything once; after that Update rewrites the status line from
 * the race manager and the racers' statistics, while the countdown changes only when the race
 * announces a new text. The texts are held through handles, so one that has been destroyed is
 * skipped.
 */
#include "app/race_hud_line.h"

#include <string>

#include "engine/scene/find.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "race/core/race_events.h"
#include "race/core/race_manager.h"
#include "race/core/statistics.h"

using namespace engine;

RaceHudLine* RaceHudLine::Create() {
  GameObject* canvasObject = GameObject::Create("Race Line Canvas");
  canvasObject->AddComponent<Canvas>();
  canvasObject->AddComponent<RectTransform>();
  GameObject* textObject = GameObject::Create("Race Line");
  textObject->transform()->SetParent(canvasObject->transform(), false);
  auto* rect = textObject->AddComponent<RectTransform>();
  // Spans the top edge: with the anchors at 0 and 1 across, a width delta of 0 adds nothing to the
  // canvas width.
  rect->anchorMin = {0.0f, 1.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->pivot = {0.5f, 1.0f};
  rect->sizeDelta = {0.0f, 80.0f};
  rect->anchoredPosition = {0.0f, -20.0f};
  auto* text = textObject->AddComponent<Text>();
  text->fontSize = 44.0f;
  text->alignment = TextAnchor::UpperCenter;
  text->color = Color{1.0f, 1.0f, 1.0f, 1.0f};
  // The countdown in the middle, over a dark copy a little below right so
  // it reads on the sky and on the road alike.
  auto makeCountdown = [canvasObject](const char* name, Vector2 offset, Color color) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(canvasObject->transform(), false);
    auto* middle = go->AddComponent<RectTransform>();
    middle->anchorMin = {0.0f, 0.5f};
    middle->anchorMax = {1.0f, 0.5f};
    middle->pivot = {0.5f, 0.5f};
    middle->sizeDelta = {0.0f, 320.0f};
    middle->anchoredPosition = Vector2{0.0f, 60.0f} + offset;
    auto* big = go->AddComponent<Text>();
    big->fontSize = 220.0f;
    big->alignment = TextAnchor::MiddleCenter;
    big->horizontalOverflow = HorizontalWrapMode::Overflow;
    big->verticalOverflow = VerticalWrapMode::Overflow;
    big->color = color;
    return big;
  };
  // The shadow is created first, so that it comes earlier among the canvas's children than the
  // bright text meant to lie over it.
  Text* shadow = makeCountdown("Race Countdown Shadow", {6.0f, -6.0f}, Color{0.0f, 0.0f, 0.0f, 0.6f});
  Text* big = makeCountdown("Race Countdown", {0.0f, 0.0f}, Color{1.0f, 0.85f, 0.1f, 1.0f});

  auto* line = canvasObject->AddComponent<RaceHudLine>();
  line->label = text;
  line->countdown = big;
  // Bound to the read-out: the handler goes with it.
  const Ref<Text> shown(big), under(shadow);
  RaceEvents::countdownText.Subscribe(line, [shown, under](const std::string& value) {
    if (Text* t = shown.Get()) t->text = value;
    if (Text* t = under.Get()) t->text = value;
  });
  return line;
}

void RaceHudLine::Update() {
  Text* text = label.Get();
  RaceManager* race = RaceManager::instance.Get();
  if (!text || !race) return;
  Statistics* player = nullptr;
  int racers = 0;
  for (Statistics* s : FindObjectsOfType<Statistics>()) {
    ++racers;
    if (s->IsPlayer()) player = s;
  }
  if (!player) {
    // Without a player there is no place or lap to show, and the old line would otherwise stay on
    // screen.
    text->text.clear();
    return;
  }
  // The lap counter can run past the total at the finish: lap 4 of 3 is shown as 3, and a lap of 0
  // as 1.
  const int lap = std::max(1, std::min(player->lap, race->totalLaps));
  std::string line = "Place " + std::to_string(std::max(1, player->rank)) + "/" +
                     std::to_string(racers) + "    Lap " + std::to_string(lap) + "/" +
                     std::to_string(race->totalLaps) + "    " +
                     RaceManager::FormatTime(player->totalTimeCounter);
  if (player->finishedRace) line += "    比赛完成";
  text->text = line;
}
