#pragma once
// The parts of a vehicle that only show, the wheel models turned with their
// wheels and the chassis lean, are posed while a renderer draws the scene (a
// window is open), or headless when poseWithoutRenderer is set (tests that
// look at them). A headless race leaves their transforms be: nobody sees
// them and nothing else reads them. The state behind them (wheel spin, lean
// angles) is kept either way.
class VehicleVisuals {
 public:
  static inline bool poseWithoutRenderer = false;  // default off
  // Whether the visual parts are posed this frame.
  static bool Posed();
};
