#pragma once
// The environment panel of the track screen (EnvironmentSelection): a row
// of buttons "Env Day", "Env Night", "Env Evening", "Env Mountains" (each
// with its "Lock" badge, "Description" text and "Highlight" frame) from the
// looks of content/environments.json, and the coins "Env Coins".
#include "engine/scene/game_object.h"

class EnvironmentSelection;

EnvironmentSelection* BuildEnvironmentPanel(engine::GameObject& parent);
