#include "app/race_hud_line.h"

#include <string>

#include "engine/scene/find.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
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
  rect->anchorMin = {0.0f, 1.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->pivot = {0.5f, 1.0f};
  rect->sizeDelta = {0.0f, 80.0f};
  rect->anchoredPosition = {0.0f, -20.0f};
  auto* text = textObject->AddComponent<Text>();
  text->fontSize = 44.0f;
  text->alignment = TextAnchor::UpperCenter;
  text->color = Color{1.0f, 1.0f, 1.0f, 1.0f};
  auto* line = canvasObject->AddComponent<RaceHudLine>();
  line->label = text;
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
    text->text.clear();
    return;
  }
  const int lap = std::max(1, std::min(player->lap, race->totalLaps));
  std::string line = "Place " + std::to_string(std::max(1, player->rank)) + "/" +
                     std::to_string(racers) + "    Lap " + std::to_string(lap) + "/" +
                     std::to_string(race->totalLaps) + "    " +
                     RaceManager::FormatTime(player->totalTimeCounter);
  if (player->finishedRace) line += "    比赛完成";
  text->text = line;
}
