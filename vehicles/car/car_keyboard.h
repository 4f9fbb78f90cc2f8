#pragma once
// The keyboard branch of the player's vehicle (settings' controller type
// Keyboard): the vertical axis is gas (raw, may be negative) and its
// negative part the brake, the horizontal axis steers, and the settings'
// keys drive the handbrake, boost, lights, engine, indicators, neutral and,
// without the automatic gearbox, the gear shifts.
class Vexa_CarControllerV3;

void ReadKeyboard(Vexa_CarControllerV3& car);
