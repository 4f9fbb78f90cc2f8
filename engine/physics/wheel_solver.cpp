// The wheel step: suspension, wheel spin and tyre forces for every wheel of
// one body, as impulses applied before the body moves. The tyre solve is
// implicit in the slip (docs/physics.md), so no step can overshoot: a tyre
// force never reverses the slip it acts on.
#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/sprung_mass.h"
#include "engine/physics/wheel_frame.h"
#include "engine/physics/wheel_ground.h"

namespace engine::physics_detail {
namespace {

constexpr float kMinSlipSpeed = 1.0f;     // m/s, floor of the slip denominators
constexpr float kMaxTreadSpeed = 150.0f;  // m/s, bound of the wheel spin
constexpr int kTyreSweeps = 2;

float Finite(float v, float fallback = 0.0f) { return std::isfinite(v) ? v : fallback; }

struct SlipResult {
  float slipSpeed;  // after the step, m/s
  float force;      // along the slip direction, N
};

// A friction curve under one load, as the slip solve reads it: what does
// not change from sweep to sweep of a step.
struct SlipCurve {
  float extremumSlip, asymptoteSlip;  // per unit of the slip denominator
  float Fe, Fa;                       // force at the extremum and the asymptote, N
  float peak;                         // grip limit, N
};

float Peak(const WheelFrictionCurve& c) {
  return std::max(std::max(Finite(c.extremumValue), Finite(c.asymptoteValue)), 0.0f) *
         std::max(Finite(c.stiffness), 0.0f);
}

SlipCurve MakeSlipCurve(const WheelFrictionCurve& curve, float load) {
  const float stiff = std::max(Finite(curve.stiffness), 0.0f);
  return {std::max(curve.extremumSlip, 1e-4f), curve.asymptoteSlip,
          load * std::max(Finite(curve.extremumValue), 0.0f) * stiff,
          load * std::max(Finite(curve.asymptoteValue), 0.0f) * stiff, Peak(curve) * load};
}

// Solves u + kdt * F(u) = u0 for the slip speed u, where F follows the
// friction curve (straight segments, so exactly). F acts to reduce u.
SlipResult SolveSlip(float u0, float kdt, float load, const SlipCurve& curve, float denom) {
  if (u0 == 0.0f || load <= 0.0f || !(kdt > 0.0f)) return {u0, 0.0f};
  const float sign = u0 > 0.0f ? 1.0f : -1.0f;
  const float a = std::abs(u0);
  const float e = curve.extremumSlip * denom;
  const float A = std::max(curve.asymptoteSlip * denom, e);
  const float Fe = curve.Fe;
  const float Fa = curve.Fa;
  float x;
  float F;
  const float x1 = a / (1.0f + kdt * Fe / e);
  if (x1 <= e) {
    x = x1;
    F = Fe * x / e;
  } else {
    x = -1.0f;
    F = 0.0f;
    if (A > e) {
      const float b = (Fa - Fe) / (A - e);
      const float slope = 1.0f + kdt * b;
      if (slope > 0.0f) {
        const float x2 = (a - kdt * (Fe - b * e)) / slope;
        if (x2 >= e && x2 <= A) {
          x = x2;
          F = Fe + b * (x2 - e);
        }
      }
    }
    if (x < 0.0f) {
      x = std::max(a - kdt * Fa, 0.0f);
      F = Fa;
      if (x == 0.0f) F = a / kdt;  // cannot happen past the extremum; keep it exact anyway
    }
  }
  return {sign * x, sign * F};
}

struct WheelFrame {
  btVector3 top;  // suspension top (wheel centre at full compression)
  btVector3 up;
  btVector3 forward;  // steered
  float radius, travel, steer;
};

// One wheel's state inside the step.
struct Tyre {
  bool grounded = false;
  bool grips = false;
  bool held = false;
  float inertia = 1.0f;
  float omega = 0.0f;  // after motor, damping and brake
  float maxOmega = 0.0f;
  float brakeSpare = 0.0f;  // brake torque left once the wheel stands still
  float load = 0.0f;
  float suspensionForce = 0.0f;
  float compression = 0.0f;
  float invLong = 0.0f, invLat = 0.0f;
  float forwardForce = 0.0f;
  float forwardSlip = 0.0f, sideSlip = 0.0f;
  btVector3 relApp{0, 0, 0}, relHit{0, 0, 0};
  btVector3 normal{0, 1, 0}, fwd{0, 0, 1}, side{1, 0, 0};
  btVector3 pushed{0, 0, 0};          // tyre impulse applied so far
  btVector3 pushedVelocity{0, 0, 0};  // what it changed at the contact
  btRigidBody* ground = nullptr;
  SlipCurve forwardCurve{}, sideCurve{};  // the friction curves under this load
};

btVector3 ContactVelocity(const btRigidBody& body, const Tyre& ty) {
  btVector3 v = body.getVelocityInLocalPoint(ty.relHit);
  if (ty.ground) {
    const btVector3 p = body.getCenterOfMassPosition() + ty.relHit;
    v -= ty.ground->getVelocityInLocalPoint(p - ty.ground->getCenterOfMassPosition());
  }
  return v;
}

// Pushes the body at the wheel, and a dynamic body under it the other way.
void ApplyPair(btRigidBody& body, const Tyre& ty, const btVector3& impulse) {
  if (!std::isfinite(impulse.x()) || !std::isfinite(impulse.y()) || !std::isfinite(impulse.z()))
    return;
  body.applyImpulse(impulse, ty.relApp);
  if (ty.ground && ty.ground->getInvMass() > 0.0f) {
    const btVector3 p = body.getCenterOfMassPosition() + ty.relHit;
    ty.ground->applyImpulse(-impulse, p - ty.ground->getCenterOfMassPosition());
    ty.ground->activate(true);
  }
}

void Airborne(WheelRecord& w, float travel, float dt) {
  w.grounded = false;
  w.wasGrounded = false;
  w.extension = travel;
  w.lastCompression = 0.0f;
  w.hit = WheelHit{};
  w.groundRef = nullptr;
  w.spinAngle = std::fmod(w.spinAngle + w.omega * dt, 2.0f * Mathf::PI);
}

}  // namespace

void WorldImpl::UpdateWheels(BodyRecord& b, float dt) {
  btRigidBody& body = *b.body;
  if (!body.isActive()) {
    bool drive = false;
    for (const WheelRecord* w : b.wheels) drive |= Finite(w->wheel->motorTorque) != 0.0f;
    if (!drive) return;
    body.activate(true);
  }
  static thread_local std::vector<WheelRay> rays;
  static thread_local std::vector<WheelFrame> frames;
  static thread_local std::vector<Vector2> points;
  static thread_local std::vector<float> sprung;
  static thread_local std::vector<Tyre> tyres;
  const int n = static_cast<int>(b.wheels.size());
  rays.assign(static_cast<size_t>(n), WheelRay{});
  frames.resize(static_cast<size_t>(n));
  points.resize(static_cast<size_t>(n));
  sprung.resize(static_cast<size_t>(n));

  const btTransform& bodyPose = body.getWorldTransform();
  const btVector3 com = bodyPose.getOrigin();
  const btMatrix3x3& rootBasis = bodyPose.getBasis();
  const btMatrix3x3 invBasis = rootBasis.transpose();
  const btVector3 rootOrigin = com - rootBasis * bt::ToBt(b.comOffset);
  for (int i = 0; i < n; ++i) {
    const WheelCollider& wc = *b.wheels[static_cast<size_t>(i)]->wheel;
    WheelRecord& w = *b.wheels[static_cast<size_t>(i)];
    if (wc.center != w.poseCenter) RefreshWheelPose(w);
    WheelFrame& f = frames[static_cast<size_t>(i)];
    f.radius = std::max(Finite(wc.radius, 0.5f), 0.01f);
    f.travel = std::max(Finite(wc.suspensionDistance), 0.0f);
    f.steer = std::clamp(Finite(wc.steerAngle), -89.0f, 89.0f);
    // The wheel's place on the body, from the body's pose of this step.
    f.top = rootOrigin + rootBasis * w.localTop;
    const float steer = f.steer * Mathf::Deg2Rad;
    WheelAxes(rootBasis, w.localBasis, std::sin(steer), std::cos(steer), f.up, f.forward);
    WheelRay& r = rays[static_cast<size_t>(i)];
    r.length = f.travel + f.radius;
    r.from = f.top;
    r.to = f.top - f.up * r.length;
    r.layer = wc.gameObject()->layer();
    r.touches = layer_matrix::Row(r.layer);
    const btVector3 local = invBasis * (f.top - com);
    points[static_cast<size_t>(i)] = Vector2(local.x(), local.z());
  }
  ComputeSprungMasses(b.mass, points.data(), n, sprung.data());
  CastWheelRays(*this, b, rays.data(), n);

  // Suspension first, for every wheel: the four vertical pushes turn the
  // body in opposite ways, and the tyres must see their sum, not the pitch
  // and roll one corner leaves alone.
  const btVector3 g = bt::ToBt(gravity);
  tyres.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    WheelRecord& w = *b.wheels[static_cast<size_t>(i)];
    const WheelCollider& wc = *w.wheel;
    const WheelFrame& f = frames[static_cast<size_t>(i)];
    const WheelRay& r = rays[static_cast<size_t>(i)];
    Tyre& ty = tyres[static_cast<size_t>(i)];
    ty = Tyre{};
    w.sprungMass = sprung[static_cast<size_t>(i)];
    w.appliedSteer = f.steer;

    // Spin from the drive line alone: motor, bearing damping, brake.
    ty.inertia = 0.5f * std::max(Finite(wc.mass, 20.0f), 0.01f) * f.radius * f.radius;
    const float motor = Finite(wc.motorTorque);
    const float brake = std::max(Finite(wc.brakeTorque), 0.0f);
    float omega = Finite(w.omega);
    omega += motor / ty.inertia * dt;
    omega /= 1.0f + std::max(Finite(wc.wheelDampingRate), 0.0f) * dt / ty.inertia;
    const float brakeStep = brake / ty.inertia * dt;
    if (std::abs(omega) <= brakeStep) {
      ty.brakeSpare = (brakeStep - std::abs(omega)) * ty.inertia / dt;
      omega = 0.0f;
    } else {
      omega -= (omega > 0.0f ? 1.0f : -1.0f) * brakeStep;
    }
    ty.maxOmega = kMaxTreadSpeed / f.radius;
    ty.omega = std::clamp(omega, -ty.maxOmega, ty.maxOmega);

    if (!r.hit) {
      w.omega = ty.omega;
      Airborne(w, f.travel, dt);
      continue;
    }

    // Carries the sprung mass at the target position, spring and damper
    // about it; past full compression the spring keeps rising and a bump
    // stop takes the approach speed out.
    const float compression = f.travel + f.radius - r.distance;  // may pass `travel`
    const float target =
        Mathf::Clamp01(Finite(wc.suspensionSpring.targetPosition, 0.5f)) * f.travel;
    const btVector3 restBase = f.top - f.up * (f.travel - target + f.radius);
    const btVector3 appPoint = restBase + f.up * Finite(wc.forceAppPointDistance);
    ty.relApp = appPoint - com;
    ty.relHit = r.point - com;
    // A body underneath (kinematic ones too) lends its velocity; only a
    // dynamic one is pushed back.
    ty.ground = btRigidBody::upcast(const_cast<btCollisionObject*>(r.object));
    const btVector3 contactVel = ContactVelocity(body, ty);
    const float compressionSpeed =
        w.wasGrounded ? (compression - w.lastCompression) / dt : -contactVel.dot(f.up);
    const float invUp = InvMass(body, ty.relApp, f.up);
    const float upMass = invUp > 0.0f ? 1.0f / invUp : 0.0f;
    const float gravityAlong = std::max(0.0f, -g.dot(f.up));
    const float spring = std::max(Finite(wc.suspensionSpring.spring), 0.0f);
    const float damper = std::max(Finite(wc.suspensionSpring.damper), 0.0f);
    const float dampLimit = upMass * std::abs(compressionSpeed) / dt;
    const float damping = std::clamp(damper * compressionSpeed, -dampLimit, dampLimit);
    ty.load = std::max(
        Finite(w.sprungMass * gravityAlong + spring * (compression - target) + damping), 0.0f);
    float impulseUp = ty.load * dt;
    if (compression > f.travel && compressionSpeed > 0.0f) impulseUp += upMass * compressionSpeed;
    ty.grounded = true;
    ty.compression = compression;
    ty.suspensionForce = impulseUp / dt;
    ApplyPair(body, ty, f.up * impulseUp);

    // Tyre frame on the ground.
    ty.normal = r.normal;
    btVector3 fwd = f.forward - ty.normal * ty.normal.dot(f.forward);
    const float fwdLen = fwd.length();
    ty.fwd = fwdLen > 1e-3f ? fwd / fwdLen : btVector3(0, 0, 1);
    ty.side = ty.normal.cross(ty.fwd);
    ty.grips = fwdLen > 1e-3f && ty.load > 0.0f;
    ty.invLong = InvMass(body, ty.relApp, ty.fwd);
    ty.invLat = InvMass(body, ty.relApp, ty.side);
    if (ty.grips) {
      ty.forwardCurve = MakeSlipCurve(wc.forwardFriction, ty.load);
      ty.sideCurve = MakeSlipCurve(wc.sidewaysFriction, ty.load);
    }
  }

  // Tyres, a few sweeps over the wheels: each sweep takes back a wheel's
  // last push and solves it again against what the others do now.
  for (int sweep = 0; sweep < kTyreSweeps; ++sweep) {
    for (int i = 0; i < n; ++i) {
      Tyre& ty = tyres[static_cast<size_t>(i)];
      if (!ty.grips) continue;
      const float radius = frames[static_cast<size_t>(i)].radius;
      // The contact as it would move without this wheel's last push.
      float vLong, vLat;
      if (ty.ground) {
        const btVector3 v = ContactVelocity(body, ty) - ty.pushedVelocity;
        vLong = v.dot(ty.fwd);
        vLat = v.dot(ty.side);
      } else {
        TreadSpeeds(body, ty.relHit, ty.pushedVelocity, ty.fwd, ty.side, vLong, vLat);
      }
      const float denom = std::max(std::abs(vLong), kMinSlipSpeed);
      // Forward: the tread speed against the ground. With the brake holding
      // the wheel still, only the body gives way; otherwise the wheel spins.
      const float u0 = ty.omega * radius - vLong;
      const float spinGive = radius * radius / ty.inertia;
      SlipResult lon{u0, 0.0f};
      bool held = false;
      if (ty.omega == 0.0f && ty.brakeSpare > 0.0f) {
        lon = SolveSlip(u0, ty.invLong * dt, ty.load, ty.forwardCurve, denom);
        held = std::abs(lon.force) * radius <= ty.brakeSpare;
      }
      if (!held) lon = SolveSlip(u0, (spinGive + ty.invLong) * dt, ty.load, ty.forwardCurve, denom);
      // Sideways: the contact sliding across the tread.
      const SlipResult lat = SolveSlip(-vLat, ty.invLat * dt, ty.load, ty.sideCurve, denom);
      float forwardForce = lon.force, sideForce = lat.force;
      // Both together cannot pass the tyre's grip: scale into the ellipse.
      const float maxLong = ty.forwardCurve.peak, maxLat = ty.sideCurve.peak;
      const float qLong = maxLong > 0.0f ? forwardForce / maxLong : 0.0f;
      const float qLat = maxLat > 0.0f ? sideForce / maxLat : 0.0f;
      const float q = qLong * qLong + qLat * qLat;
      if (q > 1.0f) {
        const float scale = 1.0f / std::sqrt(q);
        forwardForce *= scale;
        sideForce *= scale;
      }
      const float kLong = held ? ty.invLong : spinGive + ty.invLong;
      ty.forwardSlip = (u0 - kLong * dt * forwardForce) / denom;
      ty.sideSlip = (vLat + ty.invLat * dt * sideForce) / denom;
      ty.forwardForce = forwardForce;
      ty.held = held;
      // The push, and what it alone did at the contact: along the tread and
      // across it as solved, using the same effective masses.
      btVector3 push;
      TyrePush(ty.fwd, ty.side, forwardForce, sideForce, ty.invLong, ty.invLat, dt, push,
               ty.pushedVelocity);
      ApplyPair(body, ty, push - ty.pushed);
      ty.pushed = push;
    }
  }

  for (int i = 0; i < n; ++i) {
    WheelRecord& w = *b.wheels[static_cast<size_t>(i)];
    Tyre& ty = tyres[static_cast<size_t>(i)];
    if (!ty.grounded) continue;
    const WheelFrame& f = frames[static_cast<size_t>(i)];
    const WheelRay& r = rays[static_cast<size_t>(i)];
    float omega = ty.omega;
    if (!ty.held) omega -= ty.forwardForce * f.radius / ty.inertia * dt;
    w.omega = std::isfinite(omega) ? std::clamp(omega, -ty.maxOmega, ty.maxOmega) : 0.0f;
    w.spinAngle = std::fmod(w.spinAngle + w.omega * dt, 2.0f * Mathf::PI);
    w.extension = std::clamp(r.distance - f.radius, 0.0f, f.travel);
    w.lastCompression = ty.compression;
    w.grounded = true;
    w.wasGrounded = true;
    w.groundRef = r.collider ? r.collider->ref : Ref<Collider>();
    WheelHit& hit = w.hit;
    hit.point = bt::FromBt(r.point);
    hit.normal = bt::FromBt(ty.normal);
    hit.forwardDir = bt::FromBt(ty.fwd);
    hit.sidewaysDir = bt::FromBt(ty.side);
    hit.force = Finite(ty.suspensionForce);
    hit.forwardSlip = Finite(ty.forwardSlip);
    hit.sidewaysSlip = Finite(ty.sideSlip);
    hit.collider = nullptr;  // resolved from groundRef when read
  }
}

}  // namespace engine::physics_detail
