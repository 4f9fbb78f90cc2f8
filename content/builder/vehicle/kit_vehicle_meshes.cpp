/*
 * Builds the meshes of the kit car and the motorbike from boxes, beams, prisms and frustums. Each
 * build function fills several MeshBuilders side by side, one for each mesh that must move or be
 * coloured apart from the rest, and turns them into meshes at the end. Sizes hang on the axle
 * positions in the shape, with fixed offsets in metres added. Both vehicles get their tyre and rim
 * from the same helper, which works around its own origin, so whoever uses the wheels places them.
 */
#include "content/builder/vehicle/kit_vehicle_meshes.h"

#include "content/builder/common/mesh_builder.h"

namespace content {
namespace {

using engine::Vector3;
using V2 = engine::Vector2;

const engine::Color kPaint = engine::Color::White();
const engine::Color kTyre = Rgb(28, 28, 30);
const engine::Color kDark = Rgb(40, 42, 46);
const engine::Color kGlass = Rgb(70, 96, 120);
const engine::Color kChrome = Rgb(190, 194, 200);
const engine::Color kLamp = Rgb(255, 244, 200);
const engine::Color kRed = Rgb(255, 30, 20);

// Hands back two meshes through its reference parameters, so that tyre and rim can take different
// materials.
void Wheel(float radius, float width, engine::MeshPtr& tyre, engine::MeshPtr& rim,
           const std::string& name) {
  MeshBuilder t, r;
  const float hw = width * 0.5f;
  t.Prism(Vector3(-hw, 0, 0), Vector3(hw, 0, 0), radius, radius, 14, kTyre, engine::Vec3::up);
  // A rim disc goes on both faces, so one wheel mesh serves the left and the right side.
  // Multiplying by side makes each disc grow outwards: at a width of 0.26 the discs run from 0.13
  // to 0.142 and from -0.13 to -0.142. Without that offset they would be hidden in the tyre's
  // faces.
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * hw;
    r.Prism(Vector3(x, 0, 0), Vector3(x + side * 0.012f, 0, 0), radius * 0.62f, radius * 0.62f, 8,
            kPaint, engine::Vec3::up);
  }
  tyre = t.Finish(name + " tyre");
  rim = r.Finish(name + " rim");
}

}  // namespace

KitCarMeshes BuildKitCarMeshes(const KitCarShape& s) {
  MeshBuilder paint, details, lights;
  const float w = s.halfTrack + 0.08f;  // half width of the body
  // The overhangs are added to the axles. With the default shape front is 2.05 and rear is -2.0,
  // so len is 4.05 and mid is 0.025.
  const float front = s.frontZ + 0.75f, rear = s.rearZ - 0.7f;
  const float sill = 0.28f, belt = 0.78f, roof = 1.3f;
  const float len = front - rear, mid = (front + rear) * 0.5f;
  // Lower body, with a sloping bonnet and boot.
  paint.Box({0.0f, (sill + belt) * 0.5f, mid}, engine::Quat::identity, {2 * w, belt - sill, len},
            kPaint);
  // Box calls here pass full sizes, but the V2 values of Frustum are half sizes. This bonnet is
  // 0.78 to 0.86 high at its back end and 0.74 to 0.78 at the nose, so its top slopes down to the
  // belt line.
  paint.Frustum({0.0f, belt + 0.04f, s.frontZ - 0.4f}, V2(w - 0.04f, 0.04f),
                {0.0f, belt - 0.02f, front - 0.05f}, V2(w - 0.1f, 0.02f), kPaint);
  // Cabin: pillars of paint and glass all round.
  details.Frustum({0.0f, (belt + roof) * 0.5f, s.rearZ + 0.2f}, V2(w - 0.12f, (roof - belt) * 0.5f),
                  {0.0f, (belt + roof) * 0.5f, s.frontZ - 0.45f},
                  V2(w - 0.16f, (roof - belt) * 0.45f), kGlass);
  // The roof slab spans 1.295 to 1.345 in height and so closes over the glass top at 1.3. Its
  // length is the wheelbase less 0.75, which must stay positive; the default gives 2.6 - 0.75 =
  // 1.85.
  paint.Box({0.0f, roof + 0.02f, (s.rearZ + s.frontZ) * 0.5f - 0.1f}, engine::Quat::identity,
            {2 * (w - 0.14f), 0.05f, s.frontZ - s.rearZ - 0.75f}, kPaint);
  // Accent stripe along the sides, bumpers, wheel arches.
  for (float side : {-1.0f, 1.0f}) {
    // The stripe is 0.02 thick and centred 0.005 outside the body, so it is sunk in by 0.005 and
    // stands out by 0.015. Faces in the same plane as the paint would flicker.
    details.Box({side * (w + 0.005f), belt - 0.12f, mid}, engine::Quat::identity,
                {0.02f, 0.08f, len * 0.9f}, s.look.accent);
    // The arch is 0.06 high and centred 0.05 above the tyre's top, which leaves a gap of 0.02 at
    // rest.
    for (float z : {s.frontZ, s.rearZ})
      details.Box({side * (w - 0.02f), s.wheelCentreY + s.wheelRadius + 0.05f, z},
                  engine::Quat::identity, {0.12f, 0.06f, 2.2f * s.wheelRadius}, kDark);
    details.Box({side * (w - 0.25f), belt - 0.2f, front + 0.01f}, engine::Quat::identity,
                {0.32f, 0.1f, 0.04f}, kLamp);
    // The brake lights go into a mesh of their own, so they can change their look without the
    // other details.
    lights.Box({side * (w - 0.22f), belt - 0.15f, rear - 0.01f}, engine::Quat::identity,
               {0.36f, 0.1f, 0.05f}, kRed);
  }
  details.Box({0.0f, sill + 0.06f, front + 0.04f}, engine::Quat::identity, {2 * w, 0.14f, 0.1f},
              kDark);
  details.Box({0.0f, sill + 0.06f, rear - 0.04f}, engine::Quat::identity, {2 * w, 0.14f, 0.1f},
              kDark);
  // Rear spoiler on two posts.
  details.Box({0.0f, belt + 0.2f, rear + 0.15f}, engine::Quat::identity,
              {2 * w - 0.1f, 0.04f, 0.3f}, s.look.accent);
  // Here side is the x position itself, not a sign. The posts end at belt + 0.18, the underside of
  // the wing. The wing reaches halfTrack + 0.03 to each side, so a halfTrack below 0.57 would
  // leave the posts beyond its ends.
  for (float side : {-0.6f, 0.6f})
    details.Beam({side, belt, rear + 0.2f}, {side, belt + 0.18f, rear + 0.15f}, 0.04f, kDark);
  KitCarMeshes m;
  m.paint = paint.Finish("Kit car paint");
  m.details = details.Finish("Kit car details");
  m.brakeLights = lights.Finish("Kit car brake lights");
  Wheel(s.wheelRadius, 0.26f, m.wheel, m.rim, "Kit car wheel");
  return m;
}

// Heights count from the axle, so a change of wheelCentreY lifts the whole bike. Along z, the
// tank, the seat and the rider's trunk stay at fixed places, while the fairing, the lamps and the
// hands follow the axles. Look for gaps between them after changing the wheelbase.
MotorbikeMeshes BuildMotorbikeMeshes(const MotorbikeShape& s) {
  MeshBuilder paint, details, rider, bars, light;
  const float axle = s.wheelCentreY;
  // Frame from the rear axle to the steering head, engine block below.
  const Vector3 head{0.0f, axle + 0.62f, s.frontZ - 0.22f};
  // The two frame beams meet at one point, given in both calls; change it in both. With the
  // default shape the head they lead to is at (0, 0.94, 0.53).
  details.Beam({0.0f, axle, s.rearZ}, {0.0f, axle + 0.45f, -0.1f}, 0.06f, kDark);
  details.Beam({0.0f, axle + 0.45f, -0.1f}, head, 0.07f, kDark);
  details.Box({0.0f, axle + 0.12f, 0.05f}, engine::Quat::identity, {0.3f, 0.3f, 0.45f}, kChrome);
  // Forks from the head down to the front axle.
  for (float side : {-0.09f, 0.09f})
    details.Beam({side, head.y, head.z}, {side, axle, s.frontZ}, 0.04f, kChrome);
  // Tank, fairing and tail in paint; seat dark; exhaust.
  paint.Frustum({0.0f, axle + 0.55f, -0.2f}, V2(0.16f, 0.1f), {0.0f, axle + 0.62f, 0.3f},
                V2(0.13f, 0.08f), kPaint);
  paint.Frustum({0.0f, axle + 0.55f, head.z - 0.05f}, V2(0.2f, 0.2f),
                {0.0f, axle + 0.62f, head.z + 0.2f}, V2(0.1f, 0.12f), kPaint);
  paint.Frustum({0.0f, axle + 0.55f, s.rearZ - 0.1f}, V2(0.06f, 0.05f), {0.0f, axle + 0.5f, -0.3f},
                V2(0.13f, 0.08f), kPaint);
  details.Box({0.0f, axle + 0.6f, -0.35f}, engine::Quat::identity, {0.24f, 0.06f, 0.4f}, kDark);
  details.Prism({0.14f, axle + 0.05f, 0.0f}, {0.16f, axle + 0.18f, s.rearZ - 0.05f}, 0.05f, 0.06f,
                8, kChrome, engine::Vec3::up);
  details.Box({0.0f, axle + 0.7f, head.z + 0.22f}, engine::Quat::identity, {0.12f, 0.06f, 0.02f},
              kLamp);
  light.Box({0.0f, axle + 0.58f, s.rearZ - 0.12f}, engine::Quat::identity, {0.12f, 0.05f, 0.03f},
            kRed);
  // Handlebars, about their own centre at the steering head.
  bars.Beam({-0.32f, 0.08f, -0.05f}, {0.32f, 0.08f, -0.05f}, 0.03f, kDark);
  bars.Beam({0.0f, 0.0f, 0.0f}, {0.0f, 0.08f, -0.05f}, 0.04f, kChrome);
  // The rider, crouched over the tank: legs, torso, arms to the bars, helmet.
  const engine::Color suit = s.look.accent, gloves = kDark;
  for (float side : {-1.0f, 1.0f}) {
    // Thigh and shin share the knee point, side * 0.2, axle + 0.45, 0.02, so both beams must
    // change together.
    rider.Beam({side * 0.14f, axle + 0.62f, -0.38f}, {side * 0.2f, axle + 0.45f, 0.02f}, 0.12f,
               suit);
    rider.Beam({side * 0.2f, axle + 0.45f, 0.02f}, {side * 0.19f, axle + 0.22f, -0.3f}, 0.1f, suit);
    rider.Beam({side * 0.19f, axle + 1.02f, -0.05f}, {side * 0.3f, head.y + 0.08f, head.z - 0.06f},
               0.08f, suit);
    // The gloves sit at the bar ends as they are when the bars point straight ahead. They belong
    // to the rider mesh and do not turn with the bars.
    rider.Box({side * 0.31f, head.y + 0.08f, head.z - 0.05f}, engine::Quat::identity,
              {0.07f, 0.07f, 0.07f}, gloves);
  }
  rider.Frustum({0.0f, axle + 0.78f, -0.42f}, V2(0.18f, 0.16f), {0.0f, axle + 1.0f, 0.02f},
                V2(0.17f, 0.12f), suit);
  rider.Ball({0.0f, axle + 1.15f, 0.12f}, {0.14f, 0.14f, 0.16f}, engine::Quat::identity,
             s.look.helmet);
  rider.Box({0.0f, axle + 1.16f, 0.25f}, engine::Quat::identity, {0.18f, 0.06f, 0.04f}, kGlass);
  MotorbikeMeshes m;
  m.paint = paint.Finish("Motorbike paint");
  m.details = details.Finish("Motorbike details");
  m.rider = rider.Finish("Motorbike rider");
  m.handlebars = bars.Finish("Motorbike handlebars");
  m.brakeLight = light.Finish("Motorbike brake light");
  Wheel(s.wheelRadius, 0.16f, m.wheel, m.rim, "Motorbike wheel");
  return m;
}

}  // namespace content
