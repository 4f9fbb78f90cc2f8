#pragma once
// The element records of the race screen (RaceUI's fields): every reference
// may be missing, and every write to an element first checks it.
#include <vector>

#include "engine/core/object.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

// One row of a racer table (starting grid, live standings, results). Each
// text is optional. The row's container is the parent object of its
// `position` text: showing or hiding a row shows or hides that container.
struct RacerInfoUI {
  engine::Ref<engine::Text> position, name, vehicleName, bestLapTime, totalTime;

  engine::GameObject* container() const;
  void SetShown(bool shown) const;
};

// The race panel's elements.
struct RacingUI {
  engine::Ref<engine::Text> rank, lap, currentLapTime, previousLapTime, bestLapTime, totalTime;
  engine::Ref<engine::Text> countdown;
  engine::Ref<engine::Text> raceInfo;
  engine::Ref<engine::Text> finishedText;
  // The three start lamps; the first child of each is its lit state.
  engine::Ref<engine::GameObject> redLight, yellowLight, greenLight;
  std::vector<RacerInfoUI> inRaceStandings;
  engine::Color playerColor{0.0f, 1.0f, 0.0f, 1.0f};
  engine::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Ref<engine::Text> wrongwayText;
  engine::Ref<engine::Image> wrongwayImage;
};

// The drift panel's elements.
struct DriftingUI {
  engine::Ref<engine::GameObject> driftPanel;
  engine::Ref<engine::Text> totalDriftPoints, currentDriftPoints, driftMultiplier, driftStatus;
  engine::Ref<engine::Text> goldPoints, silverPoints, bronzePoints;
};

// The vehicle gauges.
struct VehicleUI {
  engine::Ref<engine::Text> currentSpeed, currentGear;
  engine::Ref<engine::Image> nitroBar;                    // fill 0..1
  engine::Ref<engine::TextMesh> speedText3D, gearText3D;  // looked up by name when unset
  engine::Ref<engine::RectTransform> needle;
  float minNeedleAngle = -20.0f;
  float maxNeedleAngle = 220.0f;
  float rotationMultiplier = 0.85f;
  float needleRotation = 0.0f;  // the last computed needle angle, degrees
};

// The drift results' elements.
struct DriftResults {
  engine::Ref<engine::Text> totalPoints, driftRaceTime, bestDrift, longestDrift;
  engine::Ref<engine::Image> gold, silver, bronze;
};

// The reward texts of the results.
struct Rewards {
  engine::Ref<engine::Text> rewardCurrency, rewardVehicle, rewardTrack;
};
