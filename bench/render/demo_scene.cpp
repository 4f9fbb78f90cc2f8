/*
 * Builds a procedural race track scene without physics and keeps it moving. A closed centre line
 * is computed first; the road, kerbs, lines, walls and trees are laid out from it, and the cars'
 * drivers share it to slide each car along. In each frame the drivers place the cars in Update,
 * then the camera follows one of them in LateUpdate, while the HUD reads that car's speed. The
 * cars are therefore created before the camera and the HUD, which need a reference to the followed
 * one. Registration only stores a builder with a copy of the options.
 */
#include "demo_scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/contact_shadow.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/skid_marks.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

// Metres. Half of it, 6 m, is where the kerbs begin; they reach out to 7.2 m and the walls stand
// at 10 m.
constexpr float kRoadWidth = 12.0f;

// The track's centre line: a closed, wobbly loop scaled to the length asked.
struct CentreLine {
  std::vector<Vector3> points;  // evenly spaced, closed (last joins first)
  // 2 m is only the target: MakeCentreLine stretches it so that a whole number of steps closes the
  // loop.
  float spacing = 2.0f;

  // Wraps the distance round the loop and blends the two nearest points. With 100 points 2 m
  // apart, 203 m wraps to 3 m, or 1.5 steps: halfway between points 1 and 2. From the last point
  // it blends towards point 0. The list must not be empty, as its size is the divisor.
  Vector3 At(float distance) const {
    const float total = spacing * static_cast<float>(points.size());
    const float d = Mathf::Repeat(distance, total) / spacing;
    // The modulo also catches a quotient that rounding has pushed up to the number of points.
    const size_t i = static_cast<size_t>(d) % points.size();
    const size_t j = (i + 1) % points.size();
    return Vec3::LerpUnclamped(points[i], points[j], d - std::floor(d));
  }
  // Unit heading taken from the points 1 m behind and 1 m ahead, so it turns gradually where two
  // segments meet instead of jumping. Near the start the point behind lies before 0, which At
  // wraps.
  Vector3 Direction(float distance) const {
    return Vec3::Normalized(At(distance + 1.0f) - At(distance - 1.0f));
  }
};

CentreLine MakeCentreLine(float length) {
  // Sample the shape finely, then resample by arc length.
  std::vector<Vector3> fine;
  const int n = 4000;
  for (int i = 0; i < n; ++i) {
    const float a = 2.0f * Mathf::PI * static_cast<float>(i) / n;
    // The two waves add up to at most 0.30, so the radius stays between 0.70 and 1.30 and the loop
    // cannot cross itself.
    const float r = 1.0f + 0.22f * std::sin(2.0f * a) + 0.08f * std::sin(3.0f * a + 1.0f);
    fine.emplace_back(std::cos(a) * r * 1.3f, 0.0f, std::sin(a) * r);
  }
  float perimeter = 0.0f;
  // The modulo adds the closing segment from the last sample to the first; without it the scaled
  // loop would come out longer than asked.
  for (int i = 0; i < n; ++i) perimeter += Vec3::Distance(fine[i], fine[(i + 1) % n]);
  const float scale = length / perimeter;
  for (Vector3& p : fine) p *= scale;
  CentreLine line;
  // Rounds down to whole steps, then spreads the remainder over them: 1001 m gives 500 points
  // 2.002 m apart. The length must be at least 2 m to yield a point.
  const int count = static_cast<int>(length / line.spacing);
  line.spacing = length / static_cast<float>(count);
  // The segment and its start distance carry over from one point to the next. The wanted distance
  // only grows, so a single walk along the samples serves all points.
  int seg = 0;
  float segStart = 0.0f;
  for (int k = 0; k < count; ++k) {
    const float want = static_cast<float>(k) * line.spacing;
    while (true) {
      const float len = Vec3::Distance(fine[seg], fine[(seg + 1) % n]);
      // The test for the last segment ends the walk even if rounding in the summed lengths leaves
      // the wanted distance just past the end; otherwise seg would run off the samples.
      if (segStart + len >= want || seg == n - 1) {
        const float t = len > 0 ? (want - segStart) / len : 0.0f;
        line.points.push_back(Vec3::LerpUnclamped(fine[seg], fine[(seg + 1) % n], t));
        break;
      }
      segStart += len;
      ++seg;
    }
  }
  return line;
}

// A strip along the centre line between lateral offsets a..b (metres, right
// positive) at height h, for points [from, to).
MeshPtr Strip(const CentreLine& line, size_t from, size_t to, float a, float b, float h,
              const std::vector<Color>* stripeColors = nullptr, float stripeLength = 0.0f) {
  auto m = std::make_shared<Mesh>();
  const size_t n = line.points.size();
  // The end is included: points 0 to 50 give 51 cross-sections and 50 quads. Neighbouring sections
  // thus both hold the cross-section where they meet, leaving no gap, and k = n wraps to point 0
  // to close the loop.
  for (size_t k = from; k <= to; ++k) {
    const size_t i = k % n;
    const Vector3 p = line.points[i];
    // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at point 0.
    const Vector3 f = Vec3::Normalized(line.points[(i + 1) % n] - line.points[(i + n - 1) % n]);
    const Vector3 right = Vec3::Normalized(Vec3::Cross(Vec3::up, f));
    // Uses k, not the wrapped i, so that texture and stripes run on in the last section instead of
    // jumping back to 0.
    const float along = static_cast<float>(k) * line.spacing;
    Color c = Color::White();
    // The colour is chosen per cross-section, not per metre. With points 2 m apart and 3 m
    // stripes, the distances 0, 2, 4 and 6 m take colours 0, 0, 1 and 0, and the colours blend
    // between cross-sections.
    if (stripeColors && stripeLength > 0.0f)
      c = (*stripeColors)[static_cast<size_t>(along / stripeLength) % stripeColors->size()];
    for (float off : {a, b}) {
      m->vertices.push_back(p + right * off + Vec3::up * h);
      m->normals.push_back(Vec3::up);
      m->uvs.emplace_back(off, along / 4.0f);
      m->colors.push_back(c);
    }
  }
  for (uint32_t k = 0; k + 1 <= static_cast<uint32_t>(to - from); ++k) {
    // The vertices were pushed in pairs, offset a first, so even indices are the a side and odd
    // ones the b side. Callers must pass a < b, or the winding turns over and the strip faces
    // down.
    const uint32_t l0 = 2 * k, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    // Seen from above, left to right and forward: clockwise.
    m->indices.insert(m->indices.end(), {l0, l1, r1, l0, r1, r0});
  }
  m->RecalculateBounds();
  return m;
}

// A low wall along one side: its inner face and top.
MeshPtr Wall(const CentreLine& line, size_t from, size_t to, float offset, float height) {
  auto m = std::make_shared<Mesh>();
  const size_t n = line.points.size();
  // The sign of the offset alone tells which side of the road the wall is on, and so which way its
  // normals point.
  const float side = offset > 0 ? 1.0f : -1.0f;
  for (size_t k = from; k <= to; ++k) {
    const size_t i = k % n;
    const Vector3 p = line.points[i];
    const Vector3 f = Vec3::Normalized(line.points[(i + 1) % n] - line.points[(i + n - 1) % n]);
    const Vector3 right = Vec3::Normalized(Vec3::Cross(Vec3::up, f));
    const Vector3 base = p + right * offset;
    const Vector3 inward = -right * side;
    // The colour changes every 6 points, about 12 m: points 0 to 5 are blue, 6 to 11 light grey.
    const Color c = (k / 6) % 2 ? Color{0.85f, 0.85f, 0.88f, 1} : Color{0.2f, 0.35f, 0.75f, 1};
    // Two vertices per cross-section, at the foot and at the full height, make the wall one
    // upright sheet without thickness.
    for (float y : {0.0f, height}) {
      m->vertices.push_back(base + Vec3::up * y);
      m->normals.push_back(inward);
      m->uvs.emplace_back(0.0f, y);
      m->colors.push_back(c);
    }
  }
  for (uint32_t k = 0; k + 1 <= static_cast<uint32_t>(to - from); ++k) {
    const uint32_t b0 = 2 * k, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    if (side > 0)
      m->indices.insert(m->indices.end(), {b0, t0, t1, b0, t1, b1});
    else
      m->indices.insert(m->indices.end(), {b0, b1, t1, b0, t1, t0});
  }
  m->RecalculateBounds();
  return m;
}

// Adds a drawable object at a position local to its parent. Mesh and material are shared pointers,
// so many parts can use the same ones, and a change to a shared material shows on all of them.
GameObject* Part(Scene& scene, const char* name, Transform* parent, const MeshPtr& mesh,
                 const MaterialPtr& material, Vector3 local) {
  GameObject* go = scene.CreateGameObject(name, parent);
  go->transform()->SetLocalPosition(local);
  go->AddComponent<MeshFilter>()->mesh = mesh;
  go->AddComponent<MeshRenderer>(material);
  return go;
}

// Drives a car round the centre line at a steady speed, laying skid marks
// in the corners and puffing smoke.
class DemoDriver final : public Behaviour {
  ENGINE_COMPONENT(DemoDriver)
 public:
  // Shared by all the cars; until it is set, Update does nothing.
  std::shared_ptr<const CentreLine> line;
  // Metres along the loop. It keeps growing lap after lap, and the centre line does the wrapping.
  float distance = 0.0f;
  float speed = 40.0f;  // m/s
  // Sideways offset from the centre line in metres, positive to the right.
  float lane = 0.0f;
  Ref<SkidMarks> skids;
  // The last mark each rear wheel laid, handed back to AddSkidMark so the next one joins on; -1
  // means there is none to join.
  int skidLeft = -1, skidRight = -1;

  void Update() override {
    if (!line) return;
    distance += speed * Time::deltaTime;
    const Vector3 dir = line->Direction(distance);
    const Vector3 right = Vec3::Normalized(Vec3::Cross(Vec3::up, dir));
    const Vector3 pos = line->At(distance) + right * lane;
    transform()->SetPositionAndRotation(pos, Quat::LookRotation(dir));
    // The y part of the cross product of two unit headings is the sine of the angle between them,
    // here 8 m apart. The 0.02 limit below is about 1.1° over those 8 m, a bend of roughly 400 m
    // radius; the sign only tells left from right.
    const float turn =
        Vec3::Cross(line->Direction(distance - 4.0f), line->Direction(distance + 4.0f)).y;
    if (SkidMarks* s = skids.Get()) {
      if (std::fabs(turn) > 0.02f) {
        skidLeft = s->AddSkidMark(transform()->TransformPoint({-0.8f, 0, -1.3f}), Vec3::up, 0.8f,
                                  skidLeft);
        skidRight = s->AddSkidMark(transform()->TransformPoint({0.8f, 0, -1.3f}), Vec3::up, 0.8f,
                                   skidRight);
      } else {
        // Forgetting the last marks on a straight makes the next corner start a new trail instead
        // of drawing a line across the gap.
        skidLeft = skidRight = -1;
      }
    }
  }
};

// Follows a car from behind and above.
class ChaseCamera final : public Behaviour {
  ENGINE_COMPONENT(ChaseCamera)
 public:
  Ref<GameObject> target;
  // Runs in LateUpdate so that the car has already been moved in this frame; in Update the camera
  // could trail it by a frame.
  void LateUpdate() override {
    GameObject* t = target.Get();
    if (!t) return;
    const Transform* tt = t->transform();
    const Vector3 eye = tt->position() - tt->forward() * 9.0f + Vec3::up * 3.2f;
    transform()->SetPosition(eye);
    // Aims at a point 6 m ahead of the car and 1 m up, 15 m from the eye and 2.2 m lower, which
    // tilts the view down by about 8°.
    transform()->LookAt(tt->position() + tt->forward() * 6.0f + Vec3::up * 1.0f);
  }
};

// The HUD's speed read-out follows the first car.
class SpeedText final : public Behaviour {
  ENGINE_COMPONENT(SpeedText)
 public:
  Ref<DemoDriver> driver;
  void Update() override {
    const DemoDriver* d = driver.Get();
    Text* t = GetComponent<Text>();
    if (!d || !t) return;
    // 3.6 turns m/s into km/h, and the further 2 doubles the figure shown; the fraction is cut
    // off. At 38 m/s the text reads 273.
    t->text = std::to_string(static_cast<int>(d->speed * 3.6f * 2.0f)) + " \n<size=40>kmph</size>";
  }
};

// Returns the sky and also sets light and fog for Night and Evening. Evening replaces the sun's
// angles, so the caller must set its own angles before this call. A name not listed gets the Day
// sky.
SkyPtr SkyFor(const std::string& env, RenderSettings& rs, Light& sun) {
  if (env == "Night") {
    rs.ambientLight = {0.16f, 0.18f, 0.28f, 1};
    rs.fogColor = {0.05f, 0.07f, 0.13f, 1};
    sun.color = {0.55f, 0.62f, 0.85f, 1};
    sun.intensity = 0.6f;
    return Sky::Night();
  }
  if (env == "Evening") {
    rs.ambientLight = {0.45f, 0.36f, 0.38f, 1};
    rs.fogColor = {0.85f, 0.58f, 0.45f, 1};
    sun.color = {1.0f, 0.7f, 0.45f, 1};
    sun.transform()->SetEulerAngles({12.0f, 110.0f, 0.0f});
    return Sky::Evening();
  }
  if (env == "Mountains") return Sky::Mountains();
  return Sky::Day();
}

// Equal minimum and maximum anchors pin the widget to one point of its parent, so sizeDelta is its
// full size. At a top or right anchor, negative offsets move it inwards.
GameObject* HudWidget(Scene& scene, GameObject* parent, const char* name, Vector2 anchor,
                      Vector2 pivot, Vector2 pos, Vector2 size) {
  GameObject* go = scene.CreateGameObject(name, parent->transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return go;
}

void BuildHud(Scene& scene, const Ref<DemoDriver>& leader) {
  GameObject* canvasObject = scene.CreateGameObject("HUD");
  canvasObject->AddComponent<Canvas>();
  // Returns the object so that a caller can add to it, as the speed read-out does.
  auto text = [&](const char* name, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size,
                  const std::string& s, float fontSize, TextAnchor align, Color color) {
    GameObject* go = HudWidget(scene, canvasObject, name, anchor, pivot, pos, size);
    auto* t = go->AddComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = color;
    t->fontStyle = FontStyle::Bold;
    return go;
  };
  // Panels behind the read-outs.
  auto panel = [&](const char* name, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size) {
    GameObject* go = HudWidget(scene, canvasObject, name, anchor, pivot, pos, size);
    go->AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.45f};
  };
  panel("PositionPanel", {0, 1}, {0, 1}, {30, -30}, {300, 170});
  text("Position", {0, 1}, {0, 1}, {50, -40}, {260, 90}, "8<size=50>/8</size>", 90,
       TextAnchor::UpperLeft, Color::White());
  text("Lap", {0, 1}, {0, 1}, {50, -135}, {260, 60}, "最后一圈", 44, TextAnchor::UpperLeft,
       {1.0f, 0.85f, 0.2f, 1});
  panel("TimePanel", {1, 1}, {1, 1}, {-30, -30}, {420, 150});
  text("Time", {1, 1}, {1, 1}, {-50, -40}, {380, 130},
       "01:23:45\n<size=34><color=#7CFC00>新纪录!</color></size>", 56, TextAnchor::UpperRight,
       Color::White());
  GameObject* speed = text("Speed", {1, 0}, {1, 0}, {-60, 90}, {420, 200}, "0", 110,
                           TextAnchor::LowerRight, Color::White());
  // The "0" stands until the first update; if there is no car to follow, it stays.
  speed->AddComponent<SpeedText>()->driver = leader;
  // Nitro gauge: a frame and its fill.
  panel("NitroFrame", {1, 0}, {1, 0}, {-60, 50}, {420, 34});
  // 4 units smaller than the frame on every side: 412 × 26 within 420 × 34, with the corner moved
  // from (-60, 50) to (-64, 54).
  GameObject* bar =
      HudWidget(scene, canvasObject, "NitroBar", {1, 0}, {1, 0}, {-64, 54}, {412, 26});
  auto* img = bar->AddComponent<Image>();
  img->color = {0.2f, 0.75f, 1.0f, 1.0f};
  img->type = ImageType::Filled;
  img->fillMethod = FillMethod::Horizontal;
  // A fixed value that nothing here updates: about 268 of the 412 units are filled.
  img->SetFillAmount(0.65f);
  text("Go", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {800, 200}, "冲!", 160, TextAnchor::MiddleCenter,
       {1.0f, 0.3f, 0.2f, 1});
}

}  // namespace

void BuildDemoScene(Scene& scene, const DemoSceneOptions& o) {
  RenderSettings& rs = RenderSettings::Of(scene);
  GameObject* sunObject = scene.CreateGameObject("Sun");
  sunObject->transform()->SetEulerAngles({45.0f, 60.0f, 0.0f});
  Light* sun = sunObject->AddComponent<Light>();
  rs.sun = sun;
  rs.skybox = SkyFor(o.environment, rs, *sun);
  rs.fog = true;
  rs.fogStartDistance = 150.0f;
  rs.fogEndDistance = 900.0f;
  // Night and Evening have set their own fog colour in SkyFor, so only these two get the pale one.
  if (o.environment == "Day" || o.environment == "Mountains")
    rs.fogColor = {0.72f, 0.82f, 0.92f, 1};

  // Held by a shared pointer because the drivers go on using it after this function has returned.
  auto line = std::make_shared<CentreLine>(MakeCentreLine(o.trackLength));

  // Ground with a little variation in the grass.
  {
    // The cast is needed because the loop below appends a colour for each vertex to the mesh.
    auto ground = std::const_pointer_cast<Mesh>(Primitives::Plane(4000.0f, 4000.0f, 40, 400.0f));
    for (size_t i = 0; i < ground->vertices.size(); ++i) {
      const Vector3& p = ground->vertices[i];
      // The product of sine and cosine lies between -1 and 1, so v runs from 0 to 1 and the tint
      // varies smoothly across the field.
      const float v = 0.5f + 0.5f * std::sin(p.x * 0.013f) * std::cos(p.z * 0.011f);
      ground->colors.push_back({0.85f + 0.15f * v, 0.9f + 0.1f * v, 0.85f, 1.0f});
    }
    auto grass = MakeMaterial({0.30f, 0.52f, 0.22f, 1.0f});
    grass->specular = 0.0f;
    // 5 cm below the road at height 0, so the two surfaces do not flicker through each other.
    Part(scene, "Ground", nullptr, ground, grass, {0, -0.05f, 0});
  }

  // Road, kerbs and barriers in 100 m sections.
  GameObject* track = scene.CreateGameObject("Track");
  auto asphalt = MakeMaterial({0.23f, 0.23f, 0.25f, 1.0f});
  asphalt->specular = 0.05f;
  auto kerbMat = MakeMaterial(Color::White());
  auto lineMat = MakeMaterial({0.92f, 0.92f, 0.92f, 1.0f});
  auto wallMat = MakeMaterial(Color::White());
  const std::vector<Color> kerbColors{{0.85f, 0.1f, 0.1f, 1}, {0.95f, 0.95f, 0.95f, 1}};
  // The second colour has alpha 0, which is why the dashes need a translucent material. With 4 m
  // stripes the pattern repeats every 8 m.
  const std::vector<Color> dash{{1, 1, 1, 1}, {1, 1, 1, 0}};
  auto dashMat = MakeMaterial(Color::White(), RenderMode::Translucent);
  const size_t n = line->points.size();
  // Spacing is never below 2 m, so a section has at most 50 points; at 2.002 m it rounds down to
  // 49.
  const size_t section = static_cast<size_t>(100.0f / line->spacing);
  for (size_t from = 0; from < n; from += section) {
    // The last section may be shorter. It ends at n, which the strips and walls wrap to point 0.
    const size_t to = std::min(from + section, n);
    const float h = kRoadWidth * 0.5f;
    Part(scene, "Road", track->transform(), Strip(*line, from, to, -h, h, 0.0f), asphalt, {});
    Part(scene, "KerbL", track->transform(),
         Strip(*line, from, to, -h - 1.2f, -h, 0.03f, &kerbColors, 3.0f), kerbMat, {});
    Part(scene, "KerbR", track->transform(),
         Strip(*line, from, to, h, h + 1.2f, 0.03f, &kerbColors, 3.0f), kerbMat, {});
    // Painted lines lie 1 cm and kerbs 3 cm above the asphalt to keep them from flickering against
    // it.
    Part(scene, "EdgeL", track->transform(), Strip(*line, from, to, -h + 0.3f, -h + 0.5f, 0.01f),
         lineMat, {});
    Part(scene, "EdgeR", track->transform(), Strip(*line, from, to, h - 0.5f, h - 0.3f, 0.01f),
         lineMat, {});
    Part(scene, "Centre", track->transform(),
         Strip(*line, from, to, -0.12f, 0.12f, 0.01f, &dash, 4.0f), dashMat, {});
    Part(scene, "WallL", track->transform(), Wall(*line, from, to, -h - 4.0f, 1.1f), wallMat, {});
    Part(scene, "WallR", track->transform(), Wall(*line, from, to, h + 4.0f, 1.1f), wallMat, {});
  }

  // Trees on both sides.
  {
    GameObject* trees = scene.CreateGameObject("Trees");
    auto canopy = Primitives::Sphere(3.0f, 10, 7);
    auto trunk = Primitives::Box({0.6f, 3.0f, 0.6f});
    auto leaves = MakeMaterial({0.16f, 0.38f, 0.14f, 1.0f});
    auto bark = MakeMaterial({0.36f, 0.25f, 0.15f, 1.0f});
    for (size_t i = 0; i < n; i += 25) {
      const Vector3 p = line->points[i];
      const Vector3 f = Vec3::Normalized(line->points[(i + 1) % n] - p);
      const Vector3 right = Vec3::Normalized(Vec3::Cross(Vec3::up, f));
      for (float side : {-1.0f, 1.0f}) {
        // 18 to 27 m from the centre line, well outside the walls. The sine of the index stands in
        // for a random number, so the trees stand in the same places on every build.
        const float off = 18.0f + 9.0f * std::fabs(std::sin(static_cast<float>(i) * 0.7f + side));
        const Vector3 at = p + right * off * side;
        GameObject* tree = scene.CreateGameObject("Tree", trees->transform());
        tree->transform()->SetPosition(at);
        Part(scene, "Trunk", tree->transform(), trunk, bark, {0, 1.5f, 0});
        Part(scene, "Canopy", tree->transform(), canopy, leaves, {0, 5.0f, 0});
      }
    }
  }

  // Start line banner.
  {
    const Vector3 p = line->points[0];
    const Vector3 f = line->Direction(0.0f);
    GameObject* gantry = scene.CreateGameObject("Gantry");
    gantry->transform()->SetPositionAndRotation(p, Quat::LookRotation(f));
    auto steel = MakeMaterial({0.3f, 0.3f, 0.32f, 1});
    // The posts at 8 m stand between the kerbs' outer edge and the walls. Each is 0.5 m wide, so
    // the 16.5 m board ends flush with their outer faces.
    Part(scene, "PostL", gantry->transform(), Primitives::Box({0.5f, 7, 0.5f}), steel,
         {-8, 3.5f, 0});
    Part(scene, "PostR", gantry->transform(), Primitives::Box({0.5f, 7, 0.5f}), steel,
         {8, 3.5f, 0});
    auto board = MakeMaterial({0.8f, 0.1f, 0.1f, 1});
    Part(scene, "Board", gantry->transform(), Primitives::Box({16.5f, 1.8f, 0.4f}), board,
         {0, 7.5f, 0});
    GameObject* label = scene.CreateGameObject("StartText", gantry->transform());
    // The board is 0.4 m deep, so its near face is at -0.2; the text floats 0.1 m in front of it,
    // on the side the cars come from.
    label->transform()->SetLocalPosition({0, 7.5f, -0.3f});
    auto* tm = label->AddComponent<TextMesh>();
    tm->text = "比赛 START";
    tm->characterSize = 0.13f;
    tm->bold = true;
  }

  // Cars.
  GameObject* skidObject = scene.CreateGameObject("SkidMarks");
  // One object takes the marks of all the cars; each driver keeps its own two trails by index.
  auto* skids = skidObject->AddComponent<SkidMarks>();
  const Color paints[] = {{0.85f, 0.1f, 0.1f, 1}, {0.1f, 0.35f, 0.85f, 1}, {0.95f, 0.75f, 0.1f, 1},
                          {0.1f, 0.65f, 0.3f, 1}, {0.9f, 0.9f, 0.92f, 1},  {0.12f, 0.12f, 0.14f, 1},
                          {0.9f, 0.45f, 0.1f, 1}, {0.55f, 0.2f, 0.7f, 1}};
  auto body = Primitives::Box({1.9f, 0.6f, 4.3f});
  auto cabin = Primitives::Box({1.6f, 0.55f, 2.1f});
  auto spoiler = Primitives::Box({1.8f, 0.08f, 0.4f});
  auto wheel = Primitives::Cylinder(0.36f, 0.3f, 16);
  auto tyre = MakeMaterial({0.06f, 0.06f, 0.06f, 1});
  auto glass = MakeMaterial({0.08f, 0.12f, 0.16f, 1});
  glass->specular = 0.8f;
  glass->smoothness = 0.9f;
  auto lamp = MakeMaterial({1.0f, 0.95f, 0.8f, 1});
  lamp->emission = {0.9f, 0.85f, 0.6f, 1};
  auto brake = MakeMaterial({0.5f, 0.02f, 0.02f, 1});
  brake->emission = {0.6f, 0.0f, 0.0f, 1};
  Ref<DemoDriver> leader;
  GameObject* first = nullptr;
  for (int i = 0; i < o.cars; ++i) {
    GameObject* car = scene.CreateGameObject("Car " + std::to_string(i + 1));
    auto* driver = car->AddComponent<DemoDriver>();
    driver->line = line;
    // A staggered grid; the camera follows the car at the back.
    driver->distance =
        60.0f + 14.0f * static_cast<float>((o.cars - 1 - i) / 2) + (i % 2 ? 7.0f : 0.0f);
    driver->lane = (i % 2 ? 2.6f : -2.6f);
    // 38.0, 38.3 or 38.6 m/s, so the field slowly changes its spacing.
    driver->speed = 38.0f + 0.3f * static_cast<float>(i % 3);
    driver->skids = skids;
    auto paint = MakeMaterial(paints[i % 8]);
    paint->specular = 0.6f;
    paint->smoothness = 0.8f;
    Transform* t = car->transform();
    Part(scene, "Body", t, body, paint, {0, 0.55f, 0});
    Part(scene, "Cabin", t, cabin, glass, {0, 1.1f, -0.3f});
    Part(scene, "Spoiler", t, spoiler, paint, {0, 1.05f, -2.0f});
    Part(scene, "HeadLights", t, Primitives::Box({1.5f, 0.15f, 0.05f}), lamp, {0, 0.6f, 2.16f});
    Part(scene, "BrakeLights", t, Primitives::Box({1.5f, 0.12f, 0.05f}), brake, {0, 0.7f, -2.16f});
    // The wheel centres sit at 0.36 m, the wheel's radius, so that the wheels just touch the road.
    for (float x : {-0.9f, 0.9f})
      for (float z : {-1.35f, 1.35f}) Part(scene, "Wheel", t, wheel, tyre, {x, 0.36f, z});
    // No physics here: the shadow lies on the road plane under the origin.
    auto* shadow = car->AddComponent<ContactShadow>();
    shadow->size = {1.9f, 4.3f};
    shadow->probeGround = false;
    shadow->groundOffset = 0.0f;
    GameObject* exhaust = scene.CreateGameObject("Smoke", t);
    exhaust->transform()->SetLocalPosition({0.5f, 0.3f, -2.2f});
    exhaust->transform()->SetLocalEulerAngles({0, 180, 0});
    auto* ps = exhaust->AddComponent<ParticleSystem>();
    ps->rate = 30.0f;
    // At 30 puffs a second, a life of 1.2 s means about 36 alive per car. They grow from 0.4 to
    // 2.2 and fade to alpha 0, so none vanishes abruptly.
    ps->lifetime = 1.2f;
    ps->startSpeed = 2.0f;
    ps->spread = 0.4f;
    ps->startSize = 0.4f;
    ps->endSize = 2.2f;
    ps->startColor = {0.8f, 0.8f, 0.8f, 0.45f};
    ps->endColor = {0.9f, 0.9f, 0.9f, 0.0f};
    ps->gravity = -0.5f;
    ps->Play();
    // The last car created is the one the camera and the speed read-out follow. With no cars both
    // references stay empty, and the two behaviours do nothing.
    if (i == o.cars - 1) {
      leader = driver;
      first = car;
    }
  }

  GameObject* camObject = scene.CreateGameObject("Main Camera");
  camObject->SetTag("MainCamera");
  auto* cam = camObject->AddComponent<Camera>();
  cam->fieldOfView = 60.0f;
  // Well beyond the fog's end at 900 m, so objects are hidden by fog before they are clipped.
  cam->farClipPlane = 1500.0f;
  cam->nearClipPlane = 0.3f;
  camObject->AddComponent<ChaseCamera>()->target = first;
  if (o.hud) BuildHud(scene, leader);
}

void RegisterDemoScene(const DemoSceneOptions& options) {
  // The options are captured by value, as the builder runs later, when the caller's copy may be
  // gone.
  SceneManager::RegisterScene("RenderDemo",
                              [options](Scene& scene) { BuildDemoScene(scene, options); });
}
