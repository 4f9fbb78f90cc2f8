// RaceManager: countdown, start, pause, the elimination clock, knock-outs,
// the player's end of race and reward, respawns and driver switches.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/rich_text.h"
#include "engine/scene/find.h"
#include "engine/scene/layers.h"
#include "engine/services/analytics.h"
#include "engine/time/time.h"
#include "race/core/player_data.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "race/core/race_manager.h"
#include "race/core/race_recorder.h"
#include "race/core/race_vehicle.h"
#include "race/core/racer_control.h"
#include "race/core/rank_manager.h"
#include "race/core/statistics.h"

using engine::GameObject;
using engine::Log;
using engine::Transform;

namespace {
// A message of the race in the current language (the default text when no
// table has the key).
std::string Localized(const char* key, const char* fallback) {
  return engine::Localization::Instance().Get(key, fallback);
}

uint64_t KeyOf(const engine::Object* o) {
  const engine::ObjectId id = o->id();
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// Calling an empty std::function throws, so an unset link is tested first and the request is
// dropped.
void RequestInterstitial(int placement) {
  if (RaceLinks::showInterstitial) RaceLinks::showInterstitial(placement, "Gameplay");
}
}  // namespace

// ---- countdown and start ----

void RaceManager::StartCountdown(float delay) { StartCoroutine(Countdown(delay)); }

// The action is taken by value so that it lives in the coroutine's frame across the wait; a
// reference to the caller's temporary lambda would dangle by the time it runs.
engine::Routine RaceManager::FadeThen(float duration, float delay, std::function<void()> middle) {
  RaceEvents::fadeInOut.Emit(duration, delay);
  // The fader's middle comes at delay + duration / 2 of real time.
  co_await engine::WaitForSecondsRealtime(delay + duration * 0.5f);
  if (middle) middle();
}

engine::Routine RaceManager::Countdown(float delay) {
  // Once per race: a second press of the grid's start button must not run a
  // second countdown (and a second StartRace).
  if (raceState == RaceState::Racing || raceType == RaceType::TimeTrial || countdownStarted_)
    co_return;
  countdownStarted_ = true;

  // The state turns to Racing in the middle of the fade, 3.0 × 0.5 = 1.5 s of real time from its
  // start, while the count goes on by itself. Vehicles are released later, by StartRace.
  StartCoroutine(FadeThen(3.0f, 0.0f, [this] { SwitchRaceState(RaceState::Racing); }));
  RaceEvents::musicCue.Emit(RaceMusicCue::BeforeCountdown);
  co_await engine::WaitForSeconds(delay);

  // One above the first number, because each step subtracts before it shows: from 3 this starts at
  // 4 and the first text is "3".
  currentCountdownTime = countdownFrom + 1;
  startCountdown = true;
  while (startCountdown) {
    // The timer loses a third of the frame time, so a full step from 1.0 down to 0.01 takes about
    // 2.97 s. With the default start of 0.18 the first number comes about 0.51 s after the delay.
    countdownTimer -= engine::Time::deltaTime / 3.0f;
    // Reached the frame after the count has dropped to 0. The go text, player camera, start sound
    // and StartRace come together in the middle of a 1 s fade, about 0.5 s later.
    if (currentCountdownTime < 1) {
      startCountdown = false;
      StartCoroutine(FadeThen(1.0f, 0.0f, [this] {
        RaceEvents::countdownText.Emit(Localized("race.msg.go", "冲!"));
        RaceEvents::cameraCue.Emit(RaceCameraCue::Player);
        RaceEvents::soundCue.Emit(RaceSoundCue::StartRace);
        StartRace();
      }));
      // Counted from the start of the fade, so the go text stays up for about 1.5 s before it is
      // cleared.
      co_await engine::WaitForSeconds(2.0f);
      RaceEvents::countdownText.Emit("");
      co_return;
    }
    if (countdownTimer < 0.01f) {
      --currentCountdownTime;
      countdownTimer = 1.0f;
      if (currentCountdownTime >= 1) {
        RaceEvents::countdownText.Emit(std::to_string(currentCountdownTime));
        RaceEvents::soundCue.Emit(currentCountdownTime == 3   ? RaceSoundCue::Countdown3
                                  : currentCountdownTime == 2 ? RaceSoundCue::Countdown2
                                  : currentCountdownTime == 1 ? RaceSoundCue::Countdown1
                                                              : RaceSoundCue::Countdown);
      }
      // Also sent on the step to 0, which has neither text nor sound.
      RaceEvents::cameraCue.Emit(RaceCameraCue::NextCountdown);
    }
    co_await engine::NextFrame();
  }
}

void RaceManager::StartRace() {
  // Read before the flag is set below. A repeated call still gives control back to the vehicles
  // and adds missing racers to the elimination list, but does not start a second recording or
  // announce the start again.
  const bool first = !raceStarted;
  std::vector<GameObject*> racers;
  for (Statistics* stats : engine::FindObjectsOfType<Statistics>()) {
    racers.push_back(stats->gameObject());
    if (RaceVehicle* vehicle = stats->GetComponent<RaceVehicle>()) vehicle->SetCanControl(true);
    if (raceType == RaceType::Elimination) {
      // The list must hold a racer once: RunEliminationClock takes a size of 1 to mean a single
      // racer is left, and a duplicate would hide that.
      const bool listed =
          std::any_of(eliminationList.begin(), eliminationList.end(),
                      [&](const engine::Ref<Statistics>& r) { return r.Get() == stats; });
      if (!listed) eliminationList.emplace_back(stats);
    }
  }
  raceStarted = true;
  if (!first) return;  // released again; recording and music run already
  if (enableReplay)
    if (RaceRecorder* recorder = GetComponent<RaceRecorder>()) recorder->StartRecording(racers);
  RaceEvents::musicCue.Emit(RaceMusicCue::AfterCountdown);
  RaceEvents::raceStarted.Emit();
}

void RaceManager::SwitchRaceState(RaceState state) {
  raceState = state;
  RaceEvents::stateChanged.Emit(state);
}

// ---- pause ----

void RaceManager::PauseRace() {
  // The flag is tested as well as the state because EndRace sets it at once, while the state turns
  // to Complete only 5 s later; a pause in between is refused.
  if (raceCompleted || raceState == RaceState::StartingGrid) return;
  if (raceState == RaceState::Paused) {
    // Back to where the pause came from: a knocked-out player keeps the fail
    // panel, a failed race stays complete.
    SwitchRaceState(stateBeforePause_);
    RaceEvents::countdownText.Emit("");
    engine::Time::timeScale = 1.0f;
    RaceEvents::pauseChanged.Emit(false);
    return;
  }
  // Must be saved before the switch to Paused, or resuming would restore Paused itself.
  stateBeforePause_ = raceState;
  SwitchRaceState(RaceState::Paused);
  engine::Time::timeScale = 0.0f;
  RaceEvents::pauseChanged.Emit(true);
  RequestInterstitial(gameplaySequenceId);
}

// ---- elimination and knock-outs ----

void RaceManager::LateUpdate() {
  if (raceType == RaceType::Elimination) RunEliminationClock();
}

// Counts down to the next elimination, takes out the last-placed racer, then looks whether the
// player is the one left. It stands still until StartRace and stops once the state is Complete.
void RaceManager::RunEliminationClock() {
  if (!raceStarted || raceState == RaceState::Complete) return;
  eliminationCounter -= engine::Time::deltaTime;
  if (eliminationCounter <= 0.0f) {
    // Starts a full interval again, dropping the overshoot: a counter of -0.01 becomes 30 with the
    // default time, not 29.99.
    eliminationCounter = eliminationTime;
    // The standings of this frame, whether or not they were sorted yet.
    RankManager* ranks = RankManager::instance.Get();
    if (ranks) ranks->SortStandings();
    // With fewer than two racers counted, nobody goes out, so the last one standing is not
    // eliminated by the clock.
    if (ranks && ranks->currentRacers >= 2)
      if (Statistics* last = GetLastPlace()) KnockoutRacer(last);
  }
  // Pruned before the size is tested, so a knock-out made just above counts in this same frame. Of
  // two racers left, if the opponent goes out the player finishes now; if the player goes out, the
  // remaining opponent triggers nothing.
  std::erase_if(eliminationList,
                [](const engine::Ref<Statistics>& r) { return !r || r->knockedOut; });
  if (eliminationList.size() == 1)
    if (Statistics* alone = eliminationList.front().Get(); alone && alone->IsPlayer())
      alone->FinishRace();
}

// Relies on racerRanks holding the racers still in the race ahead of those knocked out: with 4 of
// 6 left, the last place is slot 3. A missing manager, an empty count, a slot past the list or a
// destroyed racer gives null.
Statistics* RaceManager::GetLastPlace() const {
  const RankManager* ranks = RankManager::instance.Get();
  if (!ranks || ranks->currentRacers <= 0) return nullptr;
  const size_t slot = static_cast<size_t>(ranks->currentRacers - 1);
  if (slot >= ranks->racerRanks.size()) return nullptr;
  GameObject* racer = ranks->racerRanks[slot].racer.Get();
  return racer ? racer->GetComponent<Statistics>() : nullptr;
}

void RaceManager::KnockoutRacer(Statistics* racer) {
  // The checkpoint clock sets `knockedOut` before calling, so the guard has
  // its own flag.
  if (!racer || racer->knockoutHandled) return;
  // Both flags are set before any signal goes out, so a handler that asks about this racer, or
  // knocks it out again, finds it already handled.
  racer->knockoutHandled = true;
  racer->knockedOut = true;

  // A player whose race has already ended keeps that result: no fail panel, no state change and no
  // failure event. The message and layer change further down still apply.
  if (racer->IsPlayer() && !raceCompleted) {
    SwitchRaceState(RaceState::KnockedOut);
    racer->AIMode();
    switch (raceType) {
      case RaceType::Elimination:
        RaceEvents::failRace.Emit(
            Localized("race.fail.eliminated", "ELIMINATED"),
            Localized("race.fail.eliminatedReason", "You were eliminated from the race."));
        break;
      case RaceType::LapKnockout:
        RaceEvents::failRace.Emit(
            Localized("race.fail.knockedOut", "KNOCKED OUT"),
            Localized("race.fail.knockedOutReason", "You were knocked out of the race."));
        break;
      // Race types other than the two above fail as a timeout, and the message below makes the
      // same split.
      default:
        RaceEvents::failRace.Emit(Localized("race.fail.timedOut", "TIMED OUT"),
                                  Localized("race.fail.timedOutReason", "You ran out of time."));
        break;
    }
    // The stored index counts from 0 and the event from 1, so index 0 reports "level_failed_1".
    const std::string n = std::to_string(engine::PlayerPrefs::GetInt("TrackIndex", 0) + 1);
    engine::Analytics::Current().Event("level_failed_" + n, "level_failed_" + n, "failed");
    StopRecording();
  }

  if (showRaceInfoMessages) {
    // The name goes into the rich message line as typed (no markup of its own).
    const char* key = raceType == RaceType::LapKnockout   ? "race.msg.racerKnockedOut"
                      : raceType == RaceType::Elimination ? "race.msg.racerEliminated"
                                                          : "race.msg.racerTimedOut";
    const char* fallback = raceType == RaceType::LapKnockout   ? "{0} knocked out."
                           : raceType == RaceType::Elimination ? "{0} eliminated."
                                                               : "{0} timed out.";
    RaceEvents::raceInfo.Emit(
        engine::Localization::Instance().Format(
            key, {engine::EscapeRichText(racer->racerDetails.racerName)}, fallback),
        2.0f, kRaceInfoWhite);
  }
  ChangeLayer(racer->transform(), "IgnoreCollision");
  // GetLastPlace reads this count, so it is renewed after the flags are set and before listeners
  // hear of the knock-out.
  if (RankManager* ranks = RankManager::instance.Get()) ranks->RefreshRacerCount();
  RaceEvents::racerKnockedOut.Emit(racer);
}

// ---- the end of the player's race ----

void RaceManager::EndRace(int rank) {
  if (raceCompleted) return;
  // Set first, so a second call neither pays the reward again nor starts another end routine.
  raceCompleted = true;
  StartCoroutine(EndRoutine());
  if (RaceLinks::GameModeNow() != GameMode::CHAMPIONSHIP) PayReward(rank);
  StopRecording();
}

void RaceManager::PayReward(int rank) {
  // Ranks count from 1, so rank 1 reads entry 0. With three rewards listed, rank 4 pays nothing,
  // and neither does rank 0.
  if (rank < 1 || rank > static_cast<int>(raceRewards.size())) return;
  const RaceRewards& reward = raceRewards[static_cast<size_t>(rank - 1)];
  // Zero means no currency reward. A negative amount has to stop here too, since AddCurrency would
  // take it off the balance.
  if (reward.currency >= 1) {
    PlayerData::AddCurrency(reward.currency);
    RaceEvents::rewardText.Emit(std::to_string(reward.currency), "", "");
    Log::Info("Reward Currency : " + std::to_string(reward.currency));
  }
  // An unlock the player already has is neither shown nor logged.
  if (!reward.vehicleUnlock.empty() && engine::PlayerPrefs::GetInt(reward.vehicleUnlock, 0) != 1) {
    PlayerData::Unlock(reward.vehicleUnlock);
    RaceEvents::rewardText.Emit("", reward.vehicleUnlock, "");
    Log::Info("Reward Vehicle : " + reward.vehicleUnlock);
  }
  if (!reward.trackUnlock.empty() && engine::PlayerPrefs::GetInt(reward.trackUnlock, 0) != 1) {
    PlayerData::Unlock(reward.trackUnlock);
    RaceEvents::rewardText.Emit("", "", reward.trackUnlock);
    Log::Info("Reward Track : " + reward.trackUnlock);
  }
}

// Gives the finish 5 s of game time before the results, then waits 2 s of real time before the
// interstitial request, which therefore does not depend on the time scale.
engine::Routine RaceManager::EndRoutine() {
  RaceEvents::racePanelChildrenDisabled.Emit();
  RaceEvents::finishedText.Emit(Localized("race.msg.finished", "比赛完成"));
  co_await engine::WaitForSeconds(5.0f);
  SwitchRaceState(RaceState::Complete);
  // Has to follow the switch to Complete, which would otherwise overwrite the Replay state set in
  // there.
  if (autoStartReplay) AutoStartReplay();
  co_await engine::WaitForSecondsRealtime(2.0f);
  RequestInterstitial(gameplaySequenceId);
}

void RaceManager::StopRecording() {
  if (RaceRecorder* recorder = GetComponent<RaceRecorder>()) recorder->StopRecording();
}

void RaceManager::AutoStartReplay() {
  RaceRecorder* recorder = GetComponent<RaceRecorder>();
  // With no recorder or no recorded frame the state stays as it was, so the results remain on
  // show.
  if (!recorder || recorder->RecordedFrames() < 1) return;
  RaceEvents::screenFadeOut.Emit(0.5f);
  raceState = RaceState::Replay;  // direct: the replay has its own panels
  recorder->StartPlayback();
  RaceEvents::cameraCue.Emit(RaceCameraCue::Cinematic);
  // The drivers are switched off so that they do not steer against the playback.
  for (GameObject* racer : recorder->RecordedRacers()) DisableRacerInput(racer);
}

// ---- racers ----

void RaceManager::RespawnRacer(Transform* racer, Transform* node, float ignoreCollisionTime) {
  if (!raceStarted || !racer || !node) return;
  const uint64_t serial = ++nextRespawnSerial_;
  respawnSerial_[KeyOf(racer)] = serial;

  // Level, keeping the heading; then on the node, a little above it.
  racer->SetRotation(engine::Quat::LookRotation(racer->forward()));
  const engine::Vector3 position = node->position() + engine::Vector3(0.0f, 0.1f, 0.0f);
  if (RaceVehicle* vehicle = racer->gameObject()->GetComponent<RaceVehicle>()) {
    vehicle->Teleport(position, node->rotation());
  } else if (engine::Rigidbody* body = racer->gameObject()->GetComponent<engine::Rigidbody>()) {
    // Both speeds are cleared because the body would otherwise carry its old motion on from the
    // node.
    body->SetVelocity(engine::Vec3::zero);
    body->SetAngularVelocity(engine::Vec3::zero);
    body->SetPosition(position);
    body->SetRotation(node->rotation());
  } else {
    racer->SetPositionAndRotation(position, node->rotation());
  }
  ChangeLayer(racer, "IgnoreCollision");
  StartCoroutine(RespawnRoutine(engine::Ref<Transform>(racer), serial, ignoreCollisionTime));
}

engine::Routine RaceManager::RespawnRoutine(engine::Ref<Transform> racer, uint64_t serial,
                                            float ignoreCollisionTime) {
  co_await engine::WaitForSeconds(ignoreCollisionTime);
  // The racer may be destroyed during the wait, which is why the routine holds a Ref and not a
  // pointer; there is then nothing to restore.
  Transform* t = racer.Get();
  if (!t) co_return;
  // A later respawn of the same racer owns the layer now.
  const auto it = respawnSerial_.find(KeyOf(t));
  if (it == respawnSerial_.end() || it->second != serial) co_return;
  respawnSerial_.erase(it);
  // A knocked-out racer never collides with the others again.
  const Statistics* stats = t->gameObject()->GetComponent<Statistics>();
  ChangeLayer(t, stats && stats->knockedOut ? "IgnoreCollision" : "Default");
}

void RaceManager::ChangeLayer(Transform* racer, const std::string& layerName) {
  if (!racer) return;
  const int layer = engine::Layers::NameToLayer(layerName);
  // An unknown name leaves the layers untouched.
  if (layer < 0) {
    Log::Error("Unknown layer '" + layerName + "'.");
    return;
  }
  for (Transform* child : racer->children()) child->gameObject()->SetLayerRecursively(layer);
}

void RaceManager::DisableRacerInput(GameObject* racer) {
  if (!racer) return;
  // A racer can carry more than one driver component, so each is switched off, not just the first
  // found.
  for (RacerControl* control : racer->GetComponents<RacerControl>())
    control->SetControlEnabled(false);
  // The flag is set directly, without calling FinishRace. From then on ProgressTracker reports 100
  // for this racer, wherever it stood on the route.
  if (Statistics* stats = racer->GetComponent<Statistics>(); stats && !stats->finishedRace)
    stats->finishedRace = true;
}

void RaceManager::CreateGhostVehicle(GameObject* racer) {
  if (racer && RaceLinks::createGhostVehicle) RaceLinks::createGhostVehicle(*racer);
}

void RaceManager::SetPlayerNitro(float value) {
  // Without a live spawned player, or one with a RaceVehicle, the value is dropped and not kept
  // for later.
  if (GameObject* p = player.Get())
    if (RaceVehicle* vehicle = p->GetComponent<RaceVehicle>()) vehicle->SetNitro(value);
}

void RaceManager::ShowTournamentWinCutscene() {
  if (GameObject* cutscene = tournamentWinCutscene.Get()) cutscene->SetActive(true);
}
