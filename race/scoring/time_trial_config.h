#pragma once
// A time trial on the player's vehicle (TimeTrialConfig), added by the race
// manager when the player spawns at the time-trial start point.
//
// At start the race goes to Racing (no countdown, no grid) and the player's
// camera comes on; with the race manager's `timeTrialAutoDrive` the computer
// drives the car to the line ("Auto Drive..." for 5 s), else the player
// does. The car gets the player's controls a frame after it spawns (when it
// announces itself as the player's); the hand-over to the computer waits for
// them, a few frames at most, so the car is the player's own (camera,
// controls) when it is handed back at the line. The clocks stay at zero during this approach. The
// first touch of the line (a trigger tagged "FinishLine" or "Finish") starts the timed run: "冲!"
// and the start sound, StartRace (the lap clocks run from here), the ghost recorder on, the car
// back to the player. One second later the text is cleared and the component removes itself. Laps
// never end a time trial (Statistics::infiniteLaps).
#include "engine/scene/behaviour.h"

class TimeTrialConfig final : public engine::Behaviour {
  ENGINE_COMPONENT(TimeTrialConfig)
 public:
  bool runningRoutine = false;  // the timed run has been started

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  engine::Routine StartTimedRun();
  engine::Routine AutoDrive();
};
