#include "vehicles/car/wheel_drive_rules.h"

#include <cmath>

#include "engine/math/mathf.h"

using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;

void ApplyDriftFriction(bool front, float sidewaysBodySpeed, float forwardSlip,
                        const DriftStiffnessBounds& b, engine::WheelFrictionCurve& fwd,
                        engine::WheelFrictionCurve& side) {
  const float s = sidewaysBodySpeed * sidewaysBodySpeed / 10.0f + 0.5f * forwardSlip * forwardSlip;
  // The rear bounds cross (1.0 and 1.2 against the upper bounds): the game's
  // Clamp gives the lower bound below it and the upper bound otherwise.
  const float lowExtremum = front ? 0.1f : 1.0f;
  const float lowAsymptote = front ? 0.1f : 1.2f;
  fwd.extremumValue = Clamp(1.0f - s, lowExtremum, b.maxForwardStiffness);
  fwd.asymptoteValue = Clamp(0.75f - 0.5f * s, lowAsymptote, b.minForwardStiffness);
  side.extremumValue = Clamp(1.0f - s, 0.5f, b.maxSidewaysStiffness);
  side.asymptoteValue = Clamp(0.75f - 0.5f * s, 0.5f, b.minSidewaysStiffness);
}
