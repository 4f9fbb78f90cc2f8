/*
 * Turns the game's content catalogue into the records the garage menu works with. One pass over
 * the vehicles clones each template's visible parts into a hidden model under the showroom and
 * gives that model its own paint materials; a second pass over the tracks copies their set-up and
 * draws each centre line into a texture. The paint options come last, each carrying one texture
 * entry per vehicle in catalogue order, so the menu can look a texture up by option index and
 * vehicle index.
 */
#include "menu/menu_catalogue.h"

#include <algorithm>
#include <cmath>

#include "content/builder/scene/game_content.h"
#include "engine/render/bounds.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/instantiate.h"
#include "menu/vehicle_paint.h"

namespace {

// The showroom model of vehicle i: copies of the template's "Model" and
// "WheelModels", standing on the root's origin.
engine::GameObject* ShowroomModel(engine::GameObject& showroom, engine::GameObject* templ,
                                  const std::string& name) {
  engine::GameObject* root = engine::GameObject::Create(name, *showroom.scene());
  root->transform()->SetParent(showroom.transform(), false);
  // Without a template the empty root still goes back, so the caller can dereference the result
  // and the record keeps a transform.
  if (!templ) return root;
  for (const char* part : {"Model", "WheelModels"})
    if (engine::Transform* t = templ->transform()->Find(part))
      engine::Instantiate(t->gameObject(), root->transform());
  // The first valid bounds replace the default box instead of growing it, so only real renderer
  // bounds count in the union.
  engine::Bounds box;
  bool any = false;
  for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    engine::Bounds b;
    if (!r->GetWorldBounds(b)) continue;
    if (!any)
      box = b;
    else
      box.Encapsulate(b);
    any = true;
  }
  // The tyres stand on the turntable.
  const float lift = any ? showroom.transform()->position().y - box.min.y : 0.0f;
  // The children are moved and not the root, because CycleVehicles later overwrites the root's
  // position with the drop point; an offset held by the children survives that. With the showroom
  // at height 0 and the lowest point at -0.3, each child rises by 0.3.
  for (int c = 0; c < root->transform()->childCount(); ++c) {
    engine::Transform* child = root->transform()->GetChild(c);
    child->SetLocalPosition(child->localPosition() + engine::Vector3(0.0f, lift, 0.0f));
  }
  return root;
}

}  // namespace

// The line is drawn by stamping overlapping discs along each segment. Fewer than two points give a
// fully clear picture.
engine::SpritePtr TrackMapSprite(const std::vector<engine::Vector3>& line, int size) {
  auto texture = std::make_shared<engine::Texture>(size, size);
  auto& px = texture->pixels();
  std::fill(px.begin(), px.end(), 0);
  if (line.size() >= 2) {
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    for (const auto& p : line) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    // The longer side sets one scale for both axes, so the shape is not stretched, and the floor
    // of 1 avoids a division by zero when the points coincide. For 800 by 400 metres at size 256
    // the margin is 25.6 and the scale 204.8 / 800 = 0.256; the offsets become 25.6 across and
    // 76.8 down, which centres the track.
    const float span = std::max({maxX - minX, maxZ - minZ, 1.0f});
    const float margin = size * 0.1f, scale = (size - 2.0f * margin) / span;
    const float offX = (size - (maxX - minX) * scale) * 0.5f,
                offZ = (size - (maxZ - minZ) * scale) * 0.5f;
    const float radius = std::max(2.0f, size / 64.0f);
    // Stamps a filled disc; pixels beyond the picture's edge are skipped.
    auto plot = [&](float cx, float cy, const engine::Color& c) {
      for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y)
        for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); ++x) {
          if (x < 0 || y < 0 || x >= size || y >= size) continue;
          const float d = std::hypot(x - cx, y - cy);
          if (d <= radius) texture->SetPixel(x, y, c);
        }
    };
    // North up: larger z is higher on the picture (smaller row).
    auto at = [&](const engine::Vector3& p, float& x, float& y) {
      x = offX + (p.x - minX) * scale;
      y = size - (offZ + (p.z - minZ) * scale);
    };
    // The modulo joins the last point to the first, so the track is drawn as a closed loop.
    for (size_t i = 0; i < line.size(); ++i) {
      float x0, y0, x1, y1;
      at(line[i], x0, y0);
      at(line[(i + 1) % line.size()], x1, y1);
      // Stamps sit about half a radius apart, which leaves no gaps: 20 pixels at radius 4 take 10
      // steps. The minimum of 1 keeps the division by steps valid for a segment of no length.
      const int steps =
          std::max(1, static_cast<int>(std::hypot(x1 - x0, y1 - y0) / (radius * 0.5f)));
      for (int s = 0; s <= steps; ++s) {
        const float f = static_cast<float>(s) / steps;
        plot(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
      }
    }
    // The first point gets an orange disc of twice the radius, drawn last so the white line does
    // not cover it.
    float sx, sy;
    at(line.front(), sx, sy);
    const float r = radius;
    for (int y = static_cast<int>(sy - 2 * r); y <= static_cast<int>(sy + 2 * r); ++y)
      for (int x = static_cast<int>(sx - 2 * r); x <= static_cast<int>(sx + 2 * r); ++x)
        if (x >= 0 && y >= 0 && x < size && y < size && std::hypot(x - sx, y - sy) <= 2 * r)
          texture->SetPixel(x, y, engine::Color{0.96f, 0.36f, 0.08f, 1.0f});
  }
  texture->filter = engine::TextureFilter::Bilinear;
  texture->wrap = engine::TextureWrap::Clamp;
  texture->MarkChanged();
  return engine::Sprite::FromTexture(texture);
}

void FillMenuCatalogue(MenuManager& menu, engine::GameObject& showroom) {
  content::GameContent& game = content::GameContent::Instance();
  const content::ContentCatalogue& catalogue = game.catalogue();
  const auto& templates = game.playerTemplates();
  menu.menuVehicles.clear();
  for (size_t i = 0; i < catalogue.vehicles.size(); ++i) {
    const content::VehicleEntry& e = catalogue.vehicles[i].entry;
    MenuVehicle v;
    v.name = e.name;
    v.resourceName = e.resourceName;
    v.price = e.price;
    v.unlocked = e.unlocked;
    v.speed = e.speed;
    v.acceleration = e.acceleration;
    v.handling = e.handling;
    v.braking = e.braking;
    v.available = catalogue.vehicles[i].usable();
    // The template list may be shorter than the catalogue; a vehicle beyond its end gets an empty
    // model.
    engine::GameObject* model = ShowroomModel(
        showroom, i < templates.size() ? templates[i].Get() : nullptr, "Showroom " + e.name);
    const content::VehicleMaterials& stock = game.materials(i);
    const PaintMaterials own = GivePaintMaterials(*model, stock.body, stock.rims);
    v.vehicleBody = own.body;
    v.VehicleRims = own.rims;
    v.vehicle = model->transform();
    // Every model starts hidden; CycleVehicles turns on the one at the current index.
    model->SetActive(false);
    menu.menuVehicles.push_back(std::move(v));
  }
  menu.menuTracks.clear();
  for (const content::CatalogueTrack& ct : catalogue.tracks) {
    const content::TrackEntry& e = ct.entry;
    MenuTrack t;
    t.name = e.name;
    t.trackLength = ct.trackLength;
    t.sceneName = e.sceneName;
    // The content numbers are cast as they are, and UpdateTrackSelect uses them as indices into
    // tables of 7 and 4 names, so they must stay within 0 to 6 and 0 to 3.
    t.raceType = static_cast<RaceType>(e.raceTypeValue);
    t.aiDifficulty = static_cast<AiDifficulty>(e.aiDifficultyValue);
    t.laps = e.laps;
    t.aiCount = e.aiCount;
    t.price = e.price;
    t.coinsRewardAfterCompletion = e.coinsRewardAfterCompletion;
    t.unlocked = e.unlocked;
    t.available = ct.usable();
    std::vector<engine::Vector3> line;
    for (const auto& st : ct.layout.stations()) line.push_back(st.center);
    t.image = TrackMapSprite(line);
    menu.menuTracks.push_back(std::move(t));
  }
  auto options = [&](const std::vector<content::PaintOption>& from,
                     std::vector<VisualUpgrade>& into) {
    into.clear();
    for (const content::PaintOption& o : from) {
      VisualUpgrade u;
      u.name = o.name;
      u.ID = o.ID;
      u.price = o.price;
      // One texture is made per option and shared by the entries of all vehicles.
      const engine::TexturePtr texture = PaintTexture(o.color);
      for (const content::CatalogueVehicle& cv : catalogue.vehicles)
        u.visualUpgrade.push_back({cv.entry.name, texture});
      into.push_back(std::move(u));
    }
  };
  options(catalogue.bodyColors, menu.bodyColors);
  options(catalogue.rims, menu.rims);
}
