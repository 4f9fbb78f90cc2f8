/*
 * Turns the state of keys and axes into driving inputs for the physics step and into switch
 * changes on the car once a frame. The first function only builds a value, while the second writes
 * to the car directly.
 */
#include "vehicles/car/car_keyboard.h"

#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "vehicles/car/vexa_car_controller.h"

namespace {
// Pressing the active indicator again switches it off, and another one replaces it: Left then
// hazard gives All.
IndicatorsOn Toggle(IndicatorsOn current, IndicatorsOn pressed) {
  return current == pressed ? IndicatorsOn::Off : pressed;
}
}  // namespace

VehicleInput ReadKeyboardDriving(const Vexa_Settings& s) {
  using engine::Input;
  const float vertical = Input::GetAxis(s.verticalInput);
  VehicleInput in;
  // An axis of -0.6 gives gas -0.6 and brake 0.6.
  in.gasInput = vertical;
  in.brakeInput = engine::Mathf::Clamp01(-vertical);
  in.handbrakeInput = Input::GetPhysicalKey(s.handbrakeKB) ? 1.0f : 0.0f;
  in.steerInput = Input::GetAxis(s.horizontalInput);
  // The held value must stay above the 1.5 that StepNitrousAmount tests.
  in.boostInput = Input::GetPhysicalKey(s.boostKB) ? 2.5f : 1.0f;
  return in;
}

void ReadKeyboardSwitches(Vexa_CarControllerV3& car) {
  using engine::Input;
  const Vexa_Settings& s = car.VexaSettingsInstance();
  if (Input::GetKeyDown(s.lowBeamHeadlightsKB)) car.lowBeamHeadLightsOn = !car.lowBeamHeadLightsOn;
  // Follows the held key, so a value set elsewhere is overwritten each frame.
  car.highBeamHeadLightsOn = Input::GetKey(s.highBeamHeadlightsKB);
  if (Input::GetKeyDown(s.startEngineKB)) car.KillOrStartEngine();
  if (Input::GetKeyDown(s.rightIndicatorKB))
    car.indicatorsOn = Toggle(car.indicatorsOn, IndicatorsOn::Right);
  if (Input::GetKeyDown(s.leftIndicatorKB))
    car.indicatorsOn = Toggle(car.indicatorsOn, IndicatorsOn::Left);
  if (Input::GetKeyDown(s.hazardIndicatorKB))
    car.indicatorsOn = Toggle(car.indicatorsOn, IndicatorsOn::All);
  car.NGear = Input::GetKey(s.NGear);
  if (!car.automaticGear()) {
    if (Input::GetKeyDown(s.shiftGearUp)) car.GearShiftUp();
    if (Input::GetKeyDown(s.shiftGearDown)) car.GearShiftDown();
  }
}
