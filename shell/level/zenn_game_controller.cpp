/*
 * Prepares one level of a race scene at creation, then runs its countdown. Awake picks a level
 * number, hides the dialogs and finish points, keeps the chosen level object and removes the
 * others, then starts the first objective and the timer. The level objects come from the list of
 * the current game mode, while the objective and timer steps read the career list through
 * CareerLevel. Status and objective counts pass through LevelControllerLinks when set, with local
 * fallbacks otherwise.
 */
#include "shell/level/zenn_game_controller.h"

#include <cstdlib>

#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "race/core/race_links.h"

// An engine context that starts or ends forgets every link another module set.
bool RegisterLevelControllerLinksReset() {
  return engine::EngineContext::RegisterService(&LevelControllerLinks::prepareGameState,
                                                &LevelControllerLinks::ResetAll);
}

using engine::GameObject;
using engine::Log;

namespace {
// C#-style "00": at least two digits, the sign in front ("-01").
std::string TwoDigits(int value) {
  // The sign is removed before the digits are counted, so -1 is padded to "01" and then gets its
  // minus. Longer numbers are not cut: 125 stays "125".
  const std::string digits = std::to_string(std::abs(value));
  return (value < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
}
}  // namespace

// An empty std::function tests false, so after this the controller uses its fallbacks again. A
// link added to the struct needs a line here too.
void LevelControllerLinks::ResetAll() {
  prepareGameState = nullptr;
  gameStatus = nullptr;
  currentLevelNumber = nullptr;
  setObjectives = nullptr;
  objectives = nullptr;
  unpauseAudio = nullptr;
}

void Zenn_GameController::Awake() {
  // 1-2. A fresh game clock, and the shell's state (and save file) ready
  // even when a race scene is the first scene to run.
  engine::Time::timeScale = 1.0f;
  if (LevelControllerLinks::unpauseAudio) LevelControllerLinks::unpauseAudio();
  if (LevelControllerLinks::prepareGameState) LevelControllerLinks::prepareGameState();

  // 3. The framework's sound object under "SFXController".
  if (GameObject* parent = GameObject::Find("SFXController")) {
    AudioSource_Parent = parent;
    GameObject* fx = gameObject()->scene()->CreateGameObject("FX_AudioSource");
    fx->transform()->SetPositionAndRotation(parent->transform()->position(),
                                            parent->transform()->rotation());
    fx->transform()->SetParent(parent->transform(), true);
    FX_AudioSource = fx;
  }

  // The order matters: both following steps index by the number chosen here, and ActivateLevel
  // sets the LevelTime that the first TimerTick counts down.
  SpecifyCurrentLevel();  // 4
  InitializeLevel();      // 5
  ActivateLevel();        // 6
  Level_Data* level = CareerLevel();
  // Must follow InitializeLevel, which switches off every finish point of the level, including the
  // one shown here.
  if (level && !level->Objectives.empty()) ActivateFinishPoint();  // 7
  if (level && level->isTimeBased) {                               // 8
    isTimerEnabled = true;
    if (GameObject* timer = Game_Elements.Timer.Get()) timer->SetActive(true);
    // A level of 1 min 30 s starts at 90, so with objectives open and the level not lost this tick
    // already shows "01:29".
    TimerTick();  // the first tick comes at once
    InvokeRepeating(&Zenn_GameController::TimerTick, 1.0f, 1.0f);
  } else {
    isTimerEnabled = false;
    if (GameObject* timer = Game_Elements.Timer.Get()) timer->SetActive(false);
  }
}

void Zenn_GameController::SpecifyCurrentLevel() {
  if (RaceLinks::GameModeNow() == GameMode::CHAMPIONSHIP) {
    // The draw is a zero-based index; adding 1 gives the 1-based number that ActivateLevel
    // expects.
    currentLevel = engine::Random::Range(0, static_cast<int>(championshipModeTracks.size())) + 1;
  } else {
    const int t = engine::PlayerPrefs::GetInt("TrackIndex", 0) + 1;
    // Stored index 0 gives level 1 and 49 gives level 50; index 50 gives 51, which wraps to level
    // 1.
    currentLevel = t < 51 ? t : t - 50;
  }
  Log::Info("Current Level is : =========== " + std::to_string(currentLevel));
}

// Looks in Levels whatever the game mode. The pointer refers into the vector, so it must not be
// kept across a change to Levels.
Level_Data* Zenn_GameController::CareerLevel() {
  const int index = currentLevel - 1;
  if (index >= 0 && index < static_cast<int>(Levels.size()))
    return &Levels[static_cast<size_t>(index)];
  // Both InitializeLevel and Awake ask for the level, so without this flag one missing level would
  // be logged twice.
  if (!careerLevelMissing_) {
    careerLevelMissing_ = true;
    Log::Error("Level " + std::to_string(currentLevel) + " is not in the career level list (" +
               std::to_string(Levels.size()) + " levels); its objectives and timer are skipped.");
  }
  return nullptr;
}

// The linked count wins when there is one. Without it the count stays as ActivateLevel set it,
// since nothing in this class lowers localObjectives_.
int Zenn_GameController::Objectives() const {
  return LevelControllerLinks::objectives ? LevelControllerLinks::objectives() : localObjectives_;
}

void Zenn_GameController::InitializeLevel() {
  engine::Time::timeScale = 1.0f;
  // The Timer object is left out because Awake switches it on or off once it knows whether the
  // level is timed.
  for (const auto* dialog :
       {&Game_Elements.LevelComplete, &Game_Elements.FinalComplete, &Game_Elements.LevelFailed,
        &Game_Elements.GameExit, &Game_Elements.LoadingScreen, &Game_Elements.PauseMenu,
        &Game_Elements.HelpScreen})
    if (GameObject* go = dialog->Get()) go->SetActive(false);

  Level_Data* level = CareerLevel();
  if (!level) return;
  if (level->Objectives.empty()) {
    Log::Error("No Objectives have been defined in the inspector !");
  } else {
    const int levelNumber = LevelControllerLinks::currentLevelNumber
                                ? LevelControllerLinks::currentLevelNumber()
                                : currentLevel;
    for (size_t k = 0; k < level->Objectives.size(); ++k) {
      const Objectives_Info& objective = level->Objectives[k];
      // All points start hidden so that ActivateFinishPoint can reveal them one at a time.
      if (GameObject* finish = objective.FinishPoint.Get()) finish->SetActive(false);
      if (objective.Instruction.empty())
        Log::Warning("Please write insctruction for Level->" + std::to_string(levelNumber) +
                     " Objective->" + std::to_string(k + 1) + " in the inspector !");
    }
  }
  for (const ItemSpawner& item : level->Items) {
    GameObject* go = item.Item.Get();
    engine::Transform* at = item.SpawnPoint.Get();
    // An item moves to its spawn point only when both references resolve; otherwise it stays where
    // the scene put it.
    if (go && at) go->transform()->SetPositionAndRotation(at->position(), at->rotation());
  }
  if (level->GiveReward && level->RewardLevels.empty())
    Log::Error("No Rewards have been defined in the inspector !");
}

void Zenn_GameController::ActivateLevel() {
  const GameMode mode = RaceLinks::GameModeNow();
  // Any mode other than FREE or CHAMPIONSHIP uses the career list.
  std::vector<Level_Data>& list = mode == GameMode::FREE           ? FreeModeLevels
                                  : mode == GameMode::CHAMPIONSHIP ? championshipModeTracks
                                                                   : Levels;
  if (list.empty()) {
    Log::Error("No level to activate: the level list of this game mode is empty.");
    return;
  }
  int index = currentLevel - 1;
  if (index < 0 || index >= static_cast<int>(list.size())) {
    Log::Error("Level " + std::to_string(currentLevel) + " is not in the level list (" +
               std::to_string(list.size()) + " levels); the last level is raced.");
    // Number 7 in a list of 3 becomes index 2. currentLevel itself is not changed, so CareerLevel
    // still judges by the number 7.
    index = static_cast<int>(list.size()) - 1;
  }
  const Level_Data& chosen = list[static_cast<size_t>(index)];
  GameObject* keep = chosen.LevelObject.Get();
  if (keep) keep->SetActive(true);
  for (size_t k = 0; k < list.size(); ++k) {
    GameObject* other = list[k].LevelObject.Get();
    // Two entries may share one object: the chosen level stays.
    if (static_cast<int>(k) == index || !other || other == keep) continue;
    // Off at once, so nothing in this scene's start finds its path or grid.
    other->SetActive(false);
    engine::Destroy(other);
  }
  const int objectives = static_cast<int>(chosen.Objectives.size());
  // The count comes from the level really activated. It is stored locally even when the link is
  // set, so Objectives() has a value either way.
  localObjectives_ = objectives;
  if (LevelControllerLinks::setObjectives) LevelControllerLinks::setObjectives(objectives);
  ObjectivesLeft = objectives;
  // Minutes and seconds become one count of seconds: 2 min 30 s gives 150.
  LevelTime = static_cast<float>(chosen.Minutes * 60 + chosen.Seconds);
}

// Each call moves on by one objective. With two objectives the first call shows point 0, the
// second hides it and shows point 1, and the third only hides point 1. FinishCount then stays at
// 2, so further calls change nothing more.
void Zenn_GameController::ActivateFinishPoint() {
  Level_Data* level = CareerLevel();
  if (!level) return;
  const int n = static_cast<int>(level->Objectives.size());
  const int c = FinishCount;
  // Gives null for an index outside the list, so a missing neighbour needs no separate check by
  // the code below.
  auto finishPoint = [&](int k) -> GameObject* {
    return k >= 0 && k < n ? level->Objectives[static_cast<size_t>(k)].FinishPoint.Get() : nullptr;
  };
  if (c >= n) {
    if (GameObject* previous = finishPoint(c - 1)) previous->SetActive(false);
    return;
  }
  if (c > 0)
    if (GameObject* previous = finishPoint(c - 1)) previous->SetActive(false);
  if (GameObject* current = finishPoint(c)) current->SetActive(true);
  instructionText = level->Objectives[static_cast<size_t>(c)].Instruction;
  ++FinishCount;
}

void Zenn_GameController::TimerTick() {
  // The repeating call goes on during a pause, so the countdown resumes at the next tick after
  // TimerPaused is cleared.
  if (TimerPaused) return;
  const std::string status =
      LevelControllerLinks::gameStatus ? LevelControllerLinks::gameStatus() : "";
  const bool lost = status == "Loose";
  // The clock stands still once the level is lost or no objectives are left, but the read-out
  // below is still rewritten.
  if (LevelTime >= 0.0f && !lost && Objectives() > 0) LevelTime -= 1.0f;
  const int whole = static_cast<int>(LevelTime);
  minutes = whole / 60;
  seconds = whole % 60;
  time = TwoDigits(minutes) + ":" + TwoDigits(seconds);
  timerText = time;
  GameObject* countdown = SFX_Elements.CountDown.Get();
  // At 15 the text turns red and the countdown object comes on; at exactly 0 the other branch
  // switches that object off.
  if (LevelTime > 0.0f && LevelTime <= 15.0f) {
    timerTextRed = true;
    if (countdown) countdown->SetActive(true);
  } else if (LevelTime == 0.0f && !lost && Objectives() > 0) {
    if (countdown) countdown->SetActive(false);
  }
}
