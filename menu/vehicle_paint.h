#pragma once
// Paint for one car object: its own copies of the body and rim materials,
// so a colour or rim put on it changes that car only (the stock materials
// are shared by every car of the vehicle, the opponents' copies included).
// The garage's showroom models and the player's car in a race both get
// their paint this way, from the options stored per vehicle.
#include <optional>
#include <string>
#include <vector>

#include "content/builder/catalogue/catalogue.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"

struct PaintMaterials {
  engine::MaterialPtr body;  // null when the car has no renderer with that stock material
  engine::MaterialPtr rims;
};

// A small texture of one colour: what an option puts into a material.
engine::TexturePtr PaintTexture(const engine::Color& color);

// Gives every renderer under `car` that draws with `stockBody` or
// `stockRims` a copy of it. The copy's colour is white and its main texture
// carries the stock colour, so swapping textures repaints the car and
// putting the first texture back restores it.
PaintMaterials GivePaintMaterials(engine::GameObject& car, const engine::MaterialPtr& stockBody,
                                  const engine::MaterialPtr& stockRims);

// The option stored under "CurrentBodyColor"/"CurrentRim" + vehicle name,
// when it is a position in `options` and owned for that vehicle (stored
// "BodyColor"/"VehicleRim" + ID + name, or free); otherwise nothing (a
// value outside the list is logged).
std::optional<int> StoredOwnedOption(bool rim, const std::string& vehicleName,
                                     const std::vector<content::PaintOption>& options);
