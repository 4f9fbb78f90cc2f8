/*
 * Turns a closed loop of world points into a scaled, centred line drawing and puts the racers'
 * dots on it. Start settles the outline and then measures its bounds; MapPoint uses those bounds
 * for road and dots alike, so both share one mapping. RefreshRacers caches references to racers
 * and markers, and Update only sees to it that those caches get filled. Populate asks Dots for the
 * present positions at each draw, and each cached reference is resolved and tested again there.
 */
#include "race_ui/minimap_view.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/scene/find.h"
#include "race/core/race_events.h"
#include "race/core/statistics.h"
#include "race/core/waypoint_circuit.h"
#include "race_ui/hud_sprites.h"
#include "race_ui/racer_pointer.h"

using engine::Vector2;

namespace {
// At most this many outline points are drawn (a long centre line is thinned).
constexpr size_t kMaxPoints = 240;

void Segment(engine::DrawList2D& list, Vector2 a, Vector2 b, float width, const engine::Color& c) {
  Vector2 d = b - a;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  // Coincident points give no direction, and dividing by their zero length would spread NaN into
  // the quad. A loop whose last point repeats its first ends in such a piece.
  if (len < 1e-4f) return;
  d /= len;
  // Each piece reaches half a width past its ends, so the joins close.
  a -= d * (width * 0.5f);
  b += d * (width * 0.5f);
  // n is square to the piece and half a width long. For a width of 4 from (0, 0) to (10, 0), n is
  // (0, 2) and the quad covers x from -2 to 12 and y from -2 to 2.
  const Vector2 n(-d.y * width * 0.5f, d.x * width * 0.5f);
  const Vector2 p[4] = {a - n, b - n, b + n, a + n};
  const Vector2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  list.AddQuad(p, uv, c, nullptr);
}
}  // namespace

void MinimapView::Start() {
  if (outline.empty())
    if (const WaypointCircuit* circuit = engine::FindObjectOfType<WaypointCircuit>())
      for (const auto& node : circuit->Waypoints())
        if (node) outline.emplace_back(node->position().x, node->position().z);
  if (outline.size() > kMaxPoints) {
    std::vector<Vector2> thin;
    // The step is fractional, so the kept points spread over the whole loop. With 600 points it is
    // 2.5: indices 0, 2, 5, 7 and so on up to 597, never past the end.
    const double step = static_cast<double>(outline.size()) / kMaxPoints;
    for (size_t i = 0; i < kMaxPoints; ++i) thin.push_back(outline[static_cast<size_t>(i * step)]);
    outline = std::move(thin);
  }
  // The bounds come from the points that will be drawn, so this has to follow the thinning.
  Fit();
  RaceEvents::standingsRebuilt.Subscribe(this, [this] { RefreshRacers(); });
  RefreshRacers();
}

void MinimapView::Fit() {
  // Without points the bounds keep their defaults, and front() is not called on an empty vector.
  if (outline.empty()) return;
  lo_ = hi_ = outline.front();
  for (const Vector2& p : outline) {
    lo_ = glm::min(lo_, p);
    hi_ = glm::max(hi_, p);
  }
}

void MinimapView::RefreshRacers() {
  racers_.clear();
  for (Statistics* s : engine::FindObjectsOfType<Statistics>()) racers_.emplace_back(s);
  markers_.clear();
  for (RacerPointer* m : engine::FindObjectsOfType<RacerPointer>())
    if (m->target) markers_.emplace_back(m);
}

std::vector<MinimapView::Dot> MinimapView::Dots() const {
  std::vector<Dot> dots;
  std::optional<Dot> player;
  auto add = [&](const Statistics* s, engine::Vector3 at) {
    if (!s || !s->gameObject()->activeInHierarchy()) return;
    const Dot d{{at.x, at.z}, s->IsPlayer(), s->knockedOut};
    if (d.player)
      player = d;
    else
      dots.push_back(d);
  };
  // The two sources are never mixed: once a marker is cached, a racer without one gets no dot.
  if (!markers_.empty()) {
    for (const engine::Ref<RacerPointer>& ref : markers_)
      if (const RacerPointer* m = ref.Get(); m && m->gameObject()->activeInHierarchy())
        add(m->racer(), m->transform()->position());
  } else {
    for (const engine::Ref<Statistics>& ref : racers_)
      if (const Statistics* s = ref.Get()) add(s, s->transform()->position());
  }
  if (player) dots.push_back(*player);
  return dots;
}

void MinimapView::Update() {
  // Racers and their markers spawn after the map starts; look again now
  // and then until found.
  if ((racers_.empty() || markers_.empty()) && --refreshIn_ <= 0) {
    // The counter starts at 0, so the first Update with an empty list searches at once, and later
    // searches come every 30th call. Where no markers ever appear, this goes on for the whole
    // race.
    RefreshRacers();
    refreshIn_ = 30;
  }
}

Vector2 MinimapView::MapPoint(Vector2 world, const engine::Rect& rect) const {
  // At least one world unit per axis, so a flat or single-point outline cannot make the scale
  // divide by zero.
  const Vector2 span = glm::max(hi_ - lo_, Vector2(1.0f));
  const float room = std::max(1.0f, std::min(rect.width, rect.height) - 2.0f * padding);
  // One scale for both axes keeps the track's shape; the longer side decides it. A 200 by 200
  // rectangle with padding 12 leaves 176, so a track of 880 by 440 is scaled by 0.2 and fills 176
  // by 88.
  const float scale = room / std::max(span.x, span.y);
  const Vector2 mid = (lo_ + hi_) * 0.5f;
  return rect.center() + (world - mid) * scale;
}

void MinimapView::Populate(const engine::UiDrawContext& ctx) {
  if (outline.size() < 2 || !ctx.list) return;
  const float alpha = drawColor(ctx.alpha).a;
  if (alpha <= 0.0f) return;
  auto screen = [&](Vector2 local) { return Vector2(ctx.toScreen * engine::Vector3(local, 1.0f)); };
  auto faded = [alpha](engine::Color c) {
    c.a *= alpha;
    return c;
  };
  const float px = ctx.pixelsPerUnit;
  std::vector<Vector2> pts;
  pts.reserve(outline.size() + 1);
  for (const Vector2& w : outline) pts.push_back(screen(MapPoint(w, ctx.rect)));
  // Repeating the first point lets the loops below draw the closing piece like the others.
  pts.push_back(pts.front());
  // The whole edge is drawn before the road. Drawn piece by piece together, the dark end of one
  // piece would cover the road of the piece before it.
  for (size_t i = 0; i + 1 < pts.size(); ++i)
    Segment(*ctx.list, pts[i], pts[i + 1], (lineWidth + 3.0f) * px, faded(edgeColor));
  for (size_t i = 0; i + 1 < pts.size(); ++i)
    Segment(*ctx.list, pts[i], pts[i + 1], lineWidth * px, faded(roadColor));
  // The start line across the road at the first point.
  {
    Vector2 d = pts[1] - pts[0];
    // If the first two points coincide, d and n become zero, and Segment then drops the start line
    // for having no length.
    const float len = std::max(1e-4f, std::sqrt(d.x * d.x + d.y * d.y));
    d /= len;
    const Vector2 n(-d.y, d.x);
    const float half = (lineWidth + 5.0f) * px;
    Segment(*ctx.list, pts[0] - n * half, pts[0] + n * half, 2.5f * px, faded(startColor));
  }
  const engine::TexturePtr& disc = HudSprites::Get().disc->texture;
  auto dot = [&](Vector2 at, float r, const engine::Color& c) {
    ctx.list->AddRect(engine::Rect{at.x - r, at.y - r, 2.0f * r, 2.0f * r}, faded(c), disc);
  };
  for (const Dot& d : Dots()) {
    const Vector2 at = screen(MapPoint(d.worldXZ, ctx.rect));
    if (d.player) {
      dot(at, (playerDotRadius + 2.0f) * px, engine::Color::White());
      dot(at, playerDotRadius * px, playerColor);
    } else {
      dot(at, (dotRadius + 1.5f) * px, edgeColor);
      dot(at, dotRadius * px, d.knockedOut ? engine::Color{0.5f, 0.5f, 0.5f, 0.8f} : opponentColor);
    }
  }
}
