#pragma once
// The keyboard branch of the player's vehicle (settings' controller type
// Keyboard).
#include "vehicles/car/vehicle_input.h"

class Vexa_CarControllerV3;
struct Vexa_Settings;

// The driving inputs, read in the input phase of each physics step: the
// vertical axis is gas (raw, may be negative) and its negative part the
// brake, the horizontal axis steers, the settings' keys hold the handbrake
// and the boost. Keys count by their place on the keyboard (W/A/S/D are the
// same keys on an AZERTY one).
VehicleInput ReadKeyboardDriving(const Vexa_Settings& settings);
// Once a frame: the settings' keys switch the lights, engine, indicators
// and neutral and, without the automatic gearbox, shift gears.
void ReadKeyboardSwitches(Vexa_CarControllerV3& car);
