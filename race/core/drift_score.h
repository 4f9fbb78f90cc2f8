#pragma once
// A racer's drift scoring (DriftPointController). Drift races rank by it.
// Found with GetComponent<DriftScore>().
class DriftScore {
 public:
  virtual ~DriftScore() = default;
  virtual float TotalDriftPoints() const = 0;
  // Banks a drift still in progress, once (the racer has just finished).
  virtual void BankFinalDrift() {}
};
