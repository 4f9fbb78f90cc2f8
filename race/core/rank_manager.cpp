#include "race/core/rank_manager.h"

#include <algorithm>

#include "engine/scene/find.h"
#include "race/core/drift_score.h"
#include "race/core/progress_tracker.h"
#include "race/core/race_manager.h"
#include "race/core/statistics.h"

void RankManager::Awake() { instance = this; }

void RankManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void RankManager::Start() { InvokeRepeating(&RankManager::WriteRanks, 0.1f, 0.5f); }

// After every racer's Update: the standings of the frame whichever racer's
// components ran first.
void RankManager::LateUpdate() { SortStandings(); }

void RankManager::RefreshRacerCount() {
  const std::vector<Statistics*> all = engine::FindObjectsOfType<Statistics>();
  totalRacers = static_cast<int>(all.size());
  for (Statistics* stats : all) {
    ProgressTracker* tracker = stats->GetComponent<ProgressTracker>();
    if (!tracker) continue;
    auto it =
        std::find_if(racerStats.begin(), racerStats.end(),
                     [&](const engine::Ref<ProgressTracker>& r) { return r.Get() == tracker; });
    if (stats->knockedOut) {
      if (it != racerStats.end()) {
        racerStats.erase(it);
        knockedOutOrder_.emplace_back(stats);
      }
    } else if (it == racerStats.end()) {
      racerStats.emplace_back(tracker);
    }
  }
  // Racers whose objects are gone leave the standings too.
  std::erase_if(racerStats, [](const engine::Ref<ProgressTracker>& r) { return !r; });
  std::erase_if(knockedOutOrder_, [](const engine::Ref<Statistics>& r) { return !r; });
  racerRanks.resize(static_cast<size_t>(std::max(totalRacers, 0)));
  currentRacers = static_cast<int>(racerStats.size());
  // The slots follow at once: a knock-out in this frame must not leave the
  // knocked-out racer in a live slot for the next look at the last place.
  SortStandings();
  WriteKnockedOutRanks();
}

void RankManager::WriteKnockedOutRanks() {
  const RaceManager* race = RaceManager::instance.Get();
  if (race && race->raceType == RaceType::Drift) return;
  // The slots after the live ones hold the knocked-out racers, the latest
  // first: the first one out is last. Written at once, so two racers out at
  // different times never share a place.
  const size_t live = static_cast<size_t>(std::max(currentRacers, 0));
  for (size_t slot = live; slot < racerRanks.size(); ++slot) {
    engine::GameObject* racer = racerRanks[slot].racer.Get();
    if (Statistics* stats = racer ? racer->GetComponent<Statistics>() : nullptr)
      if (stats->knockedOut) stats->rank = static_cast<int>(slot) + 1;
  }
}

void RankManager::SortStandings() {
  const RaceManager* race = RaceManager::instance.Get();
  const bool bySpeed = race && race->raceType == RaceType::SpeedTrap;
  const int live = std::min<int>(currentRacers, static_cast<int>(racerRanks.size()));

  // Only the racers still in the race are ordered; slots after them hold the
  // knocked-out racers, the latest first, so no racer appears twice.
  int filled = 0;
  for (int i = 0; i < live; ++i) {
    ProgressTracker* tracker =
        i < static_cast<int>(racerStats.size()) ? racerStats[i].Get() : nullptr;
    if (!tracker) continue;
    // The tracker's own link once it has started, else a look-up.
    const Statistics* stats = tracker->_statistics.Get();
    if (!stats) stats = tracker->GetComponent<Statistics>();
    Ranker& slot = racerRanks[static_cast<size_t>(filled++)];
    slot.racer = tracker->gameObject();
    slot.raceCompletion =
        tracker->raceCompletion - (stats ? static_cast<float>(stats->rank) : 0.0f) / 10000.0f;
    slot.speedRecord = stats ? stats->speedRecord : 0.0f;
  }
  // Best first: a stable ascending sort of the keys read backwards (so of
  // equal keys the later slot leads). A handful of racers: an insertion sort
  // of slot numbers, then one pass of assignments, with no buffer to get.
  order_.resize(static_cast<size_t>(filled));
  keys_.resize(static_cast<size_t>(filled));
  for (int i = 0; i < filled; ++i) {
    const Ranker& r = racerRanks[static_cast<size_t>(i)];
    keys_[static_cast<size_t>(i)] = bySpeed ? r.speedRecord : r.raceCompletion;
    int j = i;
    for (; j > 0 && keys_[static_cast<size_t>(i)] < keys_[static_cast<size_t>(order_[j - 1])]; --j)
      order_[static_cast<size_t>(j)] = order_[static_cast<size_t>(j - 1)];
    order_[static_cast<size_t>(j)] = i;
  }
  bool inOrder = true;
  for (int k = 0; k < filled && inOrder; ++k)
    inOrder = order_[static_cast<size_t>(filled - 1 - k)] == k;
  if (!inOrder) {
    sorted_.resize(static_cast<size_t>(filled));
    for (int k = 0; k < filled; ++k)
      sorted_[static_cast<size_t>(k)] =
          racerRanks[static_cast<size_t>(order_[static_cast<size_t>(filled - 1 - k)])];
    for (int k = 0; k < filled; ++k)
      racerRanks[static_cast<size_t>(k)] = sorted_[static_cast<size_t>(k)];
  }

  size_t slot = static_cast<size_t>(filled);
  for (auto it = knockedOutOrder_.rbegin();
       it != knockedOutOrder_.rend() && slot < racerRanks.size(); ++it) {
    const Statistics* stats = it->Get();
    if (!stats) continue;
    Ranker& r = racerRanks[slot++];
    r.racer = stats->gameObject();
    r.speedRecord = stats->speedRecord;
    if (const ProgressTracker* tracker = stats->GetComponent<ProgressTracker>())
      r.raceCompletion = tracker->raceCompletion;
  }
  for (; slot < racerRanks.size(); ++slot) racerRanks[slot] = Ranker{};
}

void RankManager::WriteRanks() {
  const RaceManager* race = RaceManager::instance.Get();
  const bool drift = race && race->raceType == RaceType::Drift;
  const int live = std::min<int>(currentRacers, static_cast<int>(racerRanks.size()));
  for (int i = 0; i < live; ++i) {
    engine::GameObject* racer = racerRanks[static_cast<size_t>(i)].racer.Get();
    Statistics* stats = racer ? racer->GetComponent<Statistics>() : nullptr;
    if (!stats) continue;
    if (drift) {
      const DriftScore* score = racer->GetComponent<DriftScore>();
      const float points = score ? score->TotalDriftPoints() : 0.0f;
      if (points >= race->goldDriftPoints)
        stats->rank = 1;
      else if (points >= race->silverDriftPoints)
        stats->rank = 2;
      else if (points >= race->bronzeDriftPoints)
        stats->rank = 3;
      else
        stats->rank = 4;
    } else {
      stats->rank = i + 1;
    }
  }
  WriteKnockedOutRanks();
}
