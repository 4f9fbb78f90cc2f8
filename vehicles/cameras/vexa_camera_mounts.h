#pragma once
// Mount points on a vehicle for the vehicle-following camera's inside views:
// the driver's view (hood) and a view beside a wheel. The camera rig is
// parented to the mount with a zero local pose; they carry no data.
#include "engine/scene/component.h"

class Vexa_HoodCamera final : public engine::Component {
  ENGINE_COMPONENT(Vexa_HoodCamera)
};

class Vexa_WheelCamera final : public engine::Component {
  ENGINE_COMPONENT(Vexa_WheelCamera)
};
