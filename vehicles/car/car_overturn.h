#pragma once
// The overturned-vehicle reset (each frame, with the settings' `autoReset`):
// while the car moves under 5 km/h, its body is not kinematic and its roll
// lies strictly between 60° and 300°, `resetTime` grows; past 3 s the car is
// set upright (roll and pitch 0, heading kept) 3 m higher and `resetTime`
// returns to 0. Righting itself does not clear `resetTime`.
class Vexa_CarControllerV3;
namespace engine {
class Rigidbody;
}

void UpdateOverturn(Vexa_CarControllerV3& car, engine::Rigidbody& body, float dt);
