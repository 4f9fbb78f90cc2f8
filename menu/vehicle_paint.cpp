/*
 * Builds one-colour textures, gives a car private material copies to carry them, and works out
 * which stored option may be used. A caller looks up the option, obtains the copies, then replaces
 * a copy's main texture.
 */
#include "menu/vehicle_paint.h"

#include <map>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

engine::TexturePtr PaintTexture(const engine::Color& color) {
  auto texture = std::make_shared<engine::Texture>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, color);
  texture->filter = engine::TextureFilter::Point;
  texture->MarkChanged();
  return texture;
}

namespace {
engine::MaterialPtr PaintCopy(const engine::Material& stock) {
  // Copying the stock material first keeps its other properties. The colour moves into the texture
  // and the tint becomes white, so a later texture shows untinted.
  auto copy = std::make_shared<engine::Material>(stock);
  copy->name = stock.name + " (paint)";
  copy->mainTexture = PaintTexture(stock.color);
  copy->color = engine::Color::White();
  return copy;
}
}  // namespace

PaintMaterials GivePaintMaterials(engine::GameObject& car, const engine::MaterialPtr& stockBody,
                                  const engine::MaterialPtr& stockRims) {
  PaintMaterials out;
  for (engine::MeshRenderer* r : car.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    // Matching is by pointer, so a second call on the same car finds no stock materials and
    // returns nulls. Each copy is made at the first match and shared by the car's later matches.
    if (stockBody && r->sharedMaterial == stockBody) {
      if (!out.body) out.body = PaintCopy(*stockBody);
      r->sharedMaterial = out.body;
    } else if (stockRims && r->sharedMaterial == stockRims) {
      if (!out.rims) out.rims = PaintCopy(*stockRims);
      r->sharedMaterial = out.rims;
    }
  }
  return out;
}

std::optional<int> StoredOwnedOption(bool rim, const std::string& vehicleName,
                                     const std::vector<content::PaintOption>& options) {
  const std::string key = (rim ? "CurrentRim" : "CurrentBodyColor") + vehicleName;
  // Checked first because a stored 0 is a valid option, distinct from nothing stored.
  if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
  const int index = engine::PlayerPrefs::GetInt(key);
  if (index < 0 || index >= static_cast<int>(options.size())) {
    engine::Log::Warning("\"" + key + "\" = " + std::to_string(index) +
                         " is not an option of this garage; ignored.");
    return std::nullopt;
  }
  const content::PaintOption& o = options[static_cast<size_t>(index)];
  // Ownership goes by ID, not position: position 2 with ID 7 on "Bike" reads "BodyColor7Bike".
  const std::string owned = (rim ? "VehicleRim" : "BodyColor") + std::to_string(o.ID) + vehicleName;
  if (o.price != 0 && engine::PlayerPrefs::GetInt(owned) != 1) return std::nullopt;
  return index;
}
