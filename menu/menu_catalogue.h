#pragma once
// The garage's records from the game's content (content/catalogue.json
// through content::GameContent): one MenuVehicle per catalogue vehicle,
// with a showroom model (the template's painted body and wheels, no
// physics) under `showroom`, its own paint materials and the stat bars;
// one MenuTrack per career track with its career set-up and a map of the
// track as its picture; and the colour and rim options with their texture
// for every vehicle. Catalogue order throughout, so the indices are the
// race scenes' indices.
#include "engine/scene/game_object.h"
#include "menu/menu_manager.h"

void FillMenuCatalogue(MenuManager& menu, engine::GameObject& showroom);

// A picture of a track's centre line from above, white on clear.
engine::SpritePtr TrackMapSprite(const std::vector<engine::Vector3>& centreLine, int size = 256);
