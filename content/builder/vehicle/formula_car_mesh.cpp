#include "content/builder/vehicle/formula_car_mesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/builder/common/mesh_builder.h"

namespace content {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
namespace Quat = engine::Quat;

const Color kCarbon = Rgb(34, 34, 38);
const Color kTyre = Rgb(22, 22, 24);
const Color kVisor = Rgb(16, 20, 30);
// Painted parts are drawn white and take the body material's colour.
const Color kPaint = Rgb(255, 255, 255);

// Seven-segment digit lying flat (in the x-z plane), `h` long, its bottom
// edge at origin.z + h and its top at origin.z.
void FlatDigit(MeshBuilder& b, int digit, const Vector3& origin, float h, Color color) {
  static const int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const float w = h * 0.55f, t = h * 0.12f;
  // Segment boxes: a top, b top right, c bottom right, d bottom, e bottom left, f top left, g
  // middle.
  struct Seg {
    float x, z, sx, sz;
  };
  const Seg segs[7] = {
      {0, h, w, t},       {w * 0.5f, h * 0.75f, t, h * 0.5f},  {w * 0.5f, h * 0.25f, t, h * 0.5f},
      {0, 0, w, t},       {-w * 0.5f, h * 0.25f, t, h * 0.5f}, {-w * 0.5f, h * 0.75f, t, h * 0.5f},
      {0, h * 0.5f, w, t}};
  const int mask = kSegments[std::clamp(digit, 0, 9)];
  for (int i = 0; i < 7; ++i) {
    if (!(mask & (1 << i))) continue;
    // Read by someone standing in front of the car: the digit's top points
    // back at the cockpit and its right lies on the car's left.
    const Vector3 c = origin + Vector3(-segs[i].x, 0.0f, h - segs[i].z);
    b.Box(c, Quat::identity, Vector3(segs[i].sx, 0.01f, segs[i].sz), color);
  }
}

void Number(MeshBuilder& b, int number, const Vector3& centre, float h, Color color) {
  if (number >= 10) {
    FlatDigit(b, number / 10, centre + Vector3(h * 0.4f, 0.0f, -h * 0.5f), h, color);
    FlatDigit(b, number % 10, centre + Vector3(-h * 0.4f, 0.0f, -h * 0.5f), h, color);
  } else {
    FlatDigit(b, number, centre + Vector3(0.0f, 0.0f, -h * 0.5f), h, color);
  }
}

// A tyre about x, centred on the origin, and the rims and hub caps on both
// faces (drawn white, for the rim material).
void Wheel(float radius, float width, engine::MeshPtr& tyre, engine::MeshPtr& rim,
           const char* name) {
  MeshBuilder t, r;
  const float hw = width * 0.5f;
  t.Prism(Vector3(-hw, 0, 0), Vector3(hw, 0, 0), radius, radius, 16, kTyre, engine::Vec3::up);
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * hw;
    r.Prism(Vector3(x, 0, 0), Vector3(x + side * 0.012f, 0, 0), radius * 0.64f, radius * 0.64f, 10,
            kPaint, engine::Vec3::up);
    r.Prism(Vector3(x + side * 0.012f, 0, 0), Vector3(x + side * 0.03f, 0, 0), radius * 0.16f,
            radius * 0.12f, 6, Shade(kPaint, -0.25f), engine::Vec3::up);
  }
  tyre = t.Finish(std::string(name) + " tyre");
  rim = r.Finish(std::string(name) + " rims");
}

}  // namespace

FormulaCarMeshes BuildFormulaCarMeshes(const FormulaCarShape& s) {
  const FormulaCarLook& L = s.look;
  const float g = s.groundY();
  const float W = s.frontZ - s.rearZ;
  const float mid = (s.frontZ + s.rearZ) * 0.5f;
  const float tubHalf = 0.36f;
  MeshBuilder b, paint;

  // Front wing: two elements and endplates, wholly ahead of the front tyres.
  const float wingBack = s.frontZ + s.wheelRadius + 0.08f;
  const float tip = std::max(s.frontZ + L.noseLength, wingBack + 0.5f);
  const float fw = L.frontWingWidth * 0.5f;
  const float wingDepth = std::min(0.55f, tip - wingBack);
  b.Box(Vector3(0, g + 0.1f, tip - wingDepth * 0.5f), Quat::identity,
        Vector3(2 * fw, 0.04f, wingDepth), L.accent);
  paint.Box(Vector3(0, g + 0.18f, wingBack + 0.12f), Quat::identity,
            Vector3(2 * fw - 0.1f, 0.03f, 0.22f), kPaint);
  for (float side : {-1.0f, 1.0f})
    paint.Box(Vector3(side * fw, g + 0.19f, tip - wingDepth * 0.5f), Quat::identity,
              Vector3(0.03f, 0.26f, wingDepth), kPaint);

  // Nose, from the tub down to the wing.
  const float noseBack = s.frontZ - 0.25f;
  paint.Frustum(Vector3(0, g + 0.42f, noseBack), Vector2(0.28f, 0.17f), Vector3(0, g + 0.22f, tip),
                Vector2(0.09f, 0.07f), kPaint);
  Number(b, L.number, Vector3(0, g + 0.42f + 0.13f, (noseBack + tip) * 0.5f - 0.1f), 0.22f,
         L.accent);

  // Tub, cockpit opening, driver's helmet and visor, halo, mirrors.
  const float tubBack = mid - 0.05f * W;
  paint.Frustum(Vector3(0, g + 0.39f, tubBack), Vector2(tubHalf, 0.27f),
                Vector3(0, g + 0.42f, noseBack), Vector2(0.29f, 0.18f), kPaint);
  const float cockpitFront = mid + 0.3f * W, cockpitBack = mid + 0.02f * W;
  b.Quad(Vector3(-0.24f, g + 0.665f, cockpitBack), Vector3(0.24f, g + 0.665f, cockpitBack),
         Vector3(0.22f, g + 0.64f, cockpitFront), Vector3(-0.22f, g + 0.64f, cockpitFront),
         engine::Vec3::up, kCarbon);
  const Vector3 head(0, g + 0.82f, mid + 0.1f * W);
  b.Ball(head, Vector3(0.15f, 0.16f, 0.17f), Quat::identity, L.helmet);
  b.Box(head + Vector3(0, 0.01f, 0.13f), Quat::identity, Vector3(0.22f, 0.06f, 0.06f), kVisor);
  for (float side : {-1.0f, 1.0f}) {
    b.Beam(Vector3(side * 0.24f, g + 0.66f, cockpitBack - 0.05f),
           Vector3(side * 0.22f, g + 0.98f, head.z - 0.05f), 0.045f, kCarbon);
    b.Beam(Vector3(side * 0.22f, g + 0.98f, head.z - 0.05f),
           Vector3(0, g + 0.98f, cockpitFront - 0.05f), 0.045f, kCarbon);
    b.Beam(Vector3(side * 0.3f, g + 0.6f, cockpitFront),
           Vector3(side * 0.45f, g + 0.74f, cockpitFront), 0.025f, kCarbon);
    paint.Box(Vector3(side * 0.47f, g + 0.76f, cockpitFront), Quat::identity,
              Vector3(0.1f, 0.06f, 0.04f), kPaint);
  }
  b.Beam(Vector3(0, g + 0.98f, cockpitFront - 0.05f), Vector3(0, g + 0.66f, cockpitFront + 0.15f),
         0.045f, kCarbon);

  // Sidepods with an accent stripe on top.
  const float pod = L.sidepodWidth;
  const float podFront = mid + 0.22f * W, podBack = s.rearZ + 0.15f * W;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (tubHalf + pod * 0.5f);
    paint.Frustum(Vector3(x * 0.93f, g + 0.3f, podBack), Vector2(pod * 0.35f, 0.14f),
                  Vector3(x, g + 0.34f, podFront), Vector2(pod * 0.5f, 0.19f), kPaint);
    b.Box(Vector3(x, g + 0.535f, (podFront + podBack) * 0.5f + 0.1f), Quat::identity,
          Vector3(pod * 0.5f, 0.01f, (podFront - podBack) * 0.6f), L.accent);
  }

  // Engine cover rising into the airbox behind the driver.
  const float coverBack = s.rearZ - 0.05f * W;
  const float coverTop = 0.66f + L.airboxHeight;
  paint.Frustum(Vector3(0, g + 0.42f, coverBack), Vector2(0.14f, 0.2f),
                Vector3(0, g + (0.12f + coverTop) * 0.5f, cockpitBack - 0.02f),
                Vector2(0.2f, (coverTop - 0.12f) * 0.5f), kPaint);
  b.Quad(Vector3(-0.1f, g + coverTop - 0.02f, cockpitBack - 0.019f),
         Vector3(0.1f, g + coverTop - 0.02f, cockpitBack - 0.019f),
         Vector3(0.1f, g + coverTop - 0.16f, cockpitBack - 0.019f),
         Vector3(-0.1f, g + coverTop - 0.16f, cockpitBack - 0.019f), engine::Vec3::forward,
         kCarbon);
  // An accent panel on each side of the cover.
  for (float side : {-1.0f, 1.0f})
    b.Box(Vector3(side * 0.19f, g + 0.62f, cockpitBack - 0.45f), Quat::identity,
          Vector3(0.01f, 0.2f, 0.3f), L.accent);

  // Floor and diffuser.
  const float floorHalf = tubHalf + pod + 0.05f;
  // The floor stops short of the tyres, so the wheels stand free.
  const float floorFront = s.frontZ - s.wheelRadius - 0.06f,
              floorBack = s.rearZ + s.wheelRadius + 0.06f;
  b.Box(Vector3(0, g + 0.05f, (floorFront + floorBack) * 0.5f), Quat::identity,
        Vector3(2 * floorHalf, 0.04f, floorFront - floorBack), kCarbon);
  b.Frustum(Vector3(0, g + 0.18f, s.rearZ - 0.45f), Vector2(0.5f, 0.12f),
            Vector3(0, g + 0.1f, s.rearZ), Vector2(0.55f, 0.05f), kCarbon);

  // Rear wing on a central pylon.
  const float rw = L.rearWingWidth * 0.5f;
  const float wingZ = s.rearZ - 0.55f;
  paint.Box(Vector3(0, g + 0.94f, wingZ), Quat::identity, Vector3(2 * rw, 0.05f, 0.45f), kPaint);
  b.Box(Vector3(0, g + 1.03f, wingZ - 0.12f), Quat::identity, Vector3(2 * rw, 0.03f, 0.22f),
        L.accent);
  for (float side : {-1.0f, 1.0f})
    paint.Box(Vector3(side * rw, g + 0.82f, wingZ), Quat::identity, Vector3(0.03f, 0.56f, 0.6f),
              kPaint);
  b.Box(Vector3(0, g + 0.68f, wingZ + 0.1f), Quat::identity, Vector3(0.06f, 0.5f, 0.14f), kCarbon);

  // Suspension arms out to each exposed wheel.
  for (float z : {s.frontZ, s.rearZ}) {
    const float hubX = s.halfTrack - L.tyreWidth * (z == s.frontZ ? 1.0f : 1.25f) * 0.6f;
    for (float side : {-1.0f, 1.0f}) {
      const Vector3 hub(side * hubX, s.wheelCentreY, z);
      b.Beam(Vector3(side * tubHalf * 0.9f, g + 0.48f, z + 0.15f), hub + Vector3(0, 0.07f, 0),
             0.035f, kCarbon);
      b.Beam(Vector3(side * tubHalf * 0.9f, g + 0.28f, z - 0.15f), hub - Vector3(0, 0.07f, 0),
             0.035f, kCarbon);
    }
  }

  FormulaCarMeshes out;
  out.body = b.Finish("Formula car details");
  out.paint = paint.Finish("Formula car paint");
  Wheel(s.wheelRadius, L.tyreWidth, out.frontWheel, out.frontRim, "Front wheel");
  Wheel(s.wheelRadius, L.tyreWidth * 1.25f, out.rearWheel, out.rearRim, "Rear wheel");
  // Collision boxes, 18 cm or more above the road: the body rides over a
  // kerb (5 cm) on a compressed suspension without its boxes touching it.
  out.nose = {Vector3(0, g + 0.37f, (noseBack + tip) * 0.5f),
              Vector3(0.56f, 0.34f, tip - noseBack)};
  out.frontWing = {Vector3(0, g + 0.26f, (wingBack + tip) * 0.5f),
                   Vector3(2 * fw, 0.16f, tip - wingBack)};
  out.rearWing = {Vector3(0, g + 0.8f, wingZ), Vector3(2 * rw, 0.5f, 0.6f)};
  out.chassis = {Vector3(0, g + 0.42f, (floorFront + floorBack) * 0.5f),
                 Vector3(2 * (tubHalf + pod), 0.48f, floorFront - floorBack)};
  out.tail = {Vector3(0, g + 0.45f, (floorBack + coverBack) * 0.5f),
              Vector3(0.5f, 0.5f, floorBack - coverBack)};
  // Guards across each axle, 15 cm wider than the wheels on each side: a
  // wall or another car meets these before a wheel, or the ray of a wheel
  // on a car rolled well over, reaches into it.
  for (int axle = 0; axle < 2; ++axle) {
    const float z = axle == 0 ? s.frontZ : s.rearZ;
    const float width = L.tyreWidth * (axle == 0 ? 1.0f : 1.25f);
    const float top = s.wheelCentreY + s.wheelRadius, bottom = g + 0.18f;
    (axle == 0 ? out.frontAxle : out.rearAxle) = LocalBox{
        Vector3(0, (top + bottom) * 0.5f, z),
        Vector3(2.0f * (s.halfTrack + width * 0.5f + 0.15f), top - bottom, 1.6f * s.wheelRadius)};
  }
  return out;
}

}  // namespace content
