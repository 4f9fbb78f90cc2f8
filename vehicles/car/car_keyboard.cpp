/*
 * Copies the present key and axis state into the car's input fields. Held keys overwrite their
 * field on each call, while key-down events flip a state or call the car's engine and gear
 * methods.
 */
#include "vehicles/car/car_keyboard.h"

#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "vehicles/car/vexa_car_controller.h"

namespace {
IndicatorsOn Toggle(IndicatorsOn current, IndicatorsOn pressed) {
  // Pressing the active indicator again switches it off; a different one replaces it directly, so
  // Left followed by Right gives Right.
  return current == pressed ? IndicatorsOn::Off : pressed;
}
}  // namespace

void ReadKeyboard(Vexa_CarControllerV3& car) {
  using engine::Input;
  const Vexa_Settings& s = car.VexaSettingsInstance();
  const float vertical = Input::GetAxis(s.verticalInput);
  car.gasInput = vertical;
  // An axis of -0.6 gives brake 0.6, and a positive axis gives 0.
  car.brakeInput = engine::Mathf::Clamp01(-vertical);
  car.handbrakeInput = Input::GetKey(s.handbrakeKB) ? 1.0f : 0.0f;
  car.steerInput = Input::GetAxis(s.horizontalInput);
  // 2.5 lies above the 1.5 that StepNitrousAmount asks for, 1 below it.
  car.boostInput = Input::GetKey(s.boostKB) ? 2.5f : 1.0f;
  if (Input::GetKeyDown(s.lowBeamHeadlightsKB)) car.lowBeamHeadLightsOn = !car.lowBeamHeadLightsOn;
  car.highBeamHeadLightsOn = Input::GetKey(s.highBeamHeadlightsKB);
  if (Input::GetKeyDown(s.startEngineKB)) car.KillOrStartEngine();
  if (Input::GetKeyDown(s.rightIndicatorKB)) car.indicatorsOn = Toggle(car.indicatorsOn, IndicatorsOn::Right);
  if (Input::GetKeyDown(s.leftIndicatorKB)) car.indicatorsOn = Toggle(car.indicatorsOn, IndicatorsOn::Left);
  if (Input::GetKeyDown(s.hazardIndicatorKB)) car.indicatorsOn = Toggle(car.indicatorsOn, IndicatorsOn::All);
  car.NGear = Input::GetKey(s.NGear);
  if (!car.automaticGear()) {
    if (Input::GetKeyDown(s.shiftGearUp)) car.GearShiftUp();
    if (Input::GetKeyDown(s.shiftGearDown)) car.GearShiftDown();
  }
}
