// The vehicle-following camera on a real car: where the chase view sits, how
// it turns for a reversing car, its field of view, the collision shake, the
// inside views on their mounts, occlusion by a wall, and the top view.
#include "camera_fixture.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "vehicles/cameras/race_camera_builder.h"
#include "vehicles/cameras/vexa_camera_config.h"
#include "vehicles/cameras/vexa_camera_mounts.h"

namespace {

// Holds the scene pieces the camera tests share. Follow() builds them in a fixed order: ground,
// car, rig, then SetTarget. Until a test calls it, or fills them in itself, `car` and `rig` are
// null, so cam() and RigInCarAxes() may be used only after that.
class VexaCameraTest : public CameraTest {
 protected:
  // A car at `at` on the ground, followed by a fresh rig.
  void Follow(engine::Vector3 at = engine::Vec3::zero) {
    Ground({1000.0f, 1.0f, 1000.0f});
    car = Car(at);
    rig = BuildVexaCameraRig(scene());
    rig->SetTarget(car->gameObject());
  }
  engine::Camera& cam() const { return *rig->thisCam.Get(); }
  // Measures the rig in the car's own axes, so the checks hold wherever the car has rolled or
  // turned: negative z is behind the car, positive z in front of it.
  engine::Vector3 RigInCarAxes() const {
    return car->transform()->InverseTransformPoint(rig->transform()->position());
  }
  // Makes a collision with one contact at the origin. The impact speed that counts is the part of
  // the relative velocity along the contact normal, so the tests vary only these two vectors.
  static engine::Collision Hit(engine::Vector3 relativeVelocity, engine::Vector3 normal) {
    engine::Collision c;
    c.relativeVelocity = relativeVelocity;
    c.contacts.push_back({engine::Vec3::zero, normal, 0.0f});
    return c;
  }

  Vexa_CarControllerV3* car = nullptr;
  Vexa_Camera* rig = nullptr;
};

TEST_F(VexaCameraTest, ChaseViewSitsBehindAndAboveAndSettlesAtFiftyFiveDegreesAtRest) {
  Follow();
  Seconds(3.0f);
  const engine::Vector3 local = RigInCarAxes();
  EXPECT_NEAR(local.z, -6.0f, 0.3f);  // TPSDistance behind
  EXPECT_GT(local.y, 1.5f);           // TPSHeight above
  EXPECT_NEAR(local.x, 0.0f, 0.1f);
  EXPECT_NEAR(cam().fieldOfView, 55.0f, 0.2f);
  // It looks down at the car.
  EXPECT_GT(engine::Vec3::Dot(cam().transform()->forward(), engine::Vec3::forward), 0.9f);
}

TEST_F(VexaCameraTest, AtHighSpeedTheViewWidensToTheMaximumPlusFive) {
  // The long run needs room: 4 s at 45 m/s covers 180 m, so starting at z = -400 keeps the car
  // over the ground throughout.
  Follow({0.0f, 0.0f, -400.0f});
  Seconds(1.0f);
  engine::Rigidbody* body = car->rigid.Get();
  // The velocity is written again through the callback while time passes, so tyres, drag and the
  // engine cannot pull the speed down before the view has settled.
  Seconds(4.0f, [&] { body->SetVelocity({0.0f, 0.0f, 45.0f}); });  // 162 km/h
  EXPECT_GT(car->speed, 150.0f);
  EXPECT_NEAR(cam().fieldOfView, 75.0f, 0.5f);
  // Closer in: three quarters of the distance at 100 km/h and above.
  EXPECT_NEAR(RigInCarAxes().z, -4.5f, 1.0f);
}

TEST_F(VexaCameraTest, AReversingCarIsFilmedFromTheFrontAndForwardAgainFromBehind) {
  Follow();
  rig->useOrbitInTPSCameraMode = true;
  Seconds(2.0f);
  // Puts a non-zero orbit in place first; without it, finding zero after the change of direction
  // would prove nothing.
  rig->OnDrag({100.0f, 0.0f});
  ASSERT_NE(rig->orbitX, 0.0f);

  // The direction is set by hand, so the rig's answer to a reversing car is tested without the
  // gearbox having to engage reverse.
  car->direction = -1;
  Seconds(3.0f);
  EXPECT_GT(RigInCarAxes().z, 5.0f) << "in front of the car";
  EXPECT_EQ(rig->orbitX, 0.0f) << "the change of direction clears the orbit";

  // This drag goes along the other axis, so the change back to forward is checked on orbitY as the
  // first was on orbitX.
  rig->OnDrag({0.0f, -50.0f});
  car->direction = 1;
  Seconds(3.0f);
  EXPECT_LT(RigInCarAxes().z, -5.0f) << "behind the car again";
  EXPECT_EQ(rig->orbitY, 0.0f);
}

TEST_F(VexaCameraTest, OnlyACollisionOfFiveMetresPerSecondAlongItsNormalShakesTheChaseView) {
  Follow();
  Seconds(2.0f);
  const float fovBefore = rig->targetFieldOfView;

  // 4.5 m/s straight along the normal is just under the 5 m/s limit, so neither the phase nor the
  // offset may move.
  Vexa_CarControllerV3::OnVexaPlayerCollision.Invoke(car,
                                                     Hit({0.0f, 0.0f, -4.5f}, {0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(rig->index, 0.0f);
  EXPECT_EQ(rig->collisionPos, engine::Vec3::zero);

  // The collision event is shared by all cars, so the rig has to compare the sender with its own
  // target. This hit is hard enough to shake the view if that check were dropped.
  Vexa_CarControllerV3* other = Car({10.0f, 0.0f, 0.0f});
  Vexa_CarControllerV3::OnVexaPlayerCollision.Invoke(other,
                                                     Hit({0.0f, 0.0f, -20.0f}, {0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(rig->index, 0.0f) << "another vehicle's collision";

  Vexa_CarControllerV3::OnVexaPlayerCollision.Invoke(car,
                                                     Hit({0.0f, 0.0f, -20.0f}, {0.0f, 0.0f, 1.0f}));
  // The phase jumps to its full 10 and the field of view drops by more than 10 degrees within the
  // call itself; no frame runs between the Invoke and these checks.
  EXPECT_EQ(rig->index, 10.0f);
  EXPECT_NE(rig->collisionPos, engine::Vec3::zero);
  EXPECT_LT(rig->targetFieldOfView, fovBefore - 10.0f);

  // The shake dies away: the phase runs down at 5 per second.
  Seconds(2.2f);
  // From 10 at 5 per second the phase needs 2 s, so 2.2 s leaves a small margin. It must stop at
  // exactly zero, while the offset only has to come close to it.
  EXPECT_EQ(rig->index, 0.0f);
  EXPECT_LT(engine::Vec3::Magnitude(rig->collisionPos), 1e-2f);
}

TEST_F(VexaCameraTest, TheHoodViewRidesOnItsMountAndTheNextPressReturnsToTheChase) {
  // Follow() is not used here, because it would call SetTarget before the hood mount hangs on the
  // car.
  Ground();
  car = Car();
  engine::GameObject* hood = scene().CreateGameObject("Hood", car->transform());
  hood->transform()->SetLocalPosition({0.0f, 1.1f, 0.4f});
  hood->AddComponent<Vexa_HoodCamera>();
  rig = BuildVexaCameraRig(scene());
  // With the wheel view switched off, the hood is the only stop in the cycle besides the chase,
  // which is why the second press must lead back.
  rig->useWheelCameraMode = false;
  rig->SetTarget(car->gameObject());
  Seconds(1.0f);

  rig->ChangeCamera();
  EXPECT_EQ(rig->cameraMode, CameraMode::FPS);
  // The mode changes inside ChangeCamera, but the parent and position are looked at only after a
  // frame has let the rig act on the new mode.
  Frames(1);
  EXPECT_EQ(rig->transform()->parent(), hood->transform());
  EXPECT_EQ(rig->transform()->localPosition(), engine::Vec3::zero);
  EXPECT_FLOAT_EQ(rig->targetFieldOfView, rig->hoodCameraFOV);

  rig->ChangeCamera();
  EXPECT_EQ(rig->cameraMode, CameraMode::TPS);
  Frames(1);
  // The chase rig moves freely in the world. If it stayed a child of the hood, it would inherit
  // every jolt of the car.
  EXPECT_EQ(rig->transform()->parent(), nullptr);
}

TEST_F(VexaCameraTest, WithoutMountsTheCycleStaysOnTheChaseView) {
  Follow();
  Frames(2);
  rig->ChangeCamera();
  EXPECT_EQ(rig->cameraMode, CameraMode::TPS);
  // Asking for a view whose mount is missing falls back to the chase view.
  rig->ChangeCamera(CameraMode::WHEEL);
  Frames(1);
  // The fallback is read after one frame, so the missing mount may be noticed in the rig's update
  // as well as in the call.
  EXPECT_EQ(rig->cameraMode, CameraMode::TPS);
  EXPECT_EQ(rig->transform()->parent(), nullptr);
}

TEST_F(VexaCameraTest, AWallBehindTheCarPullsTheChaseViewInFrontOfIt) {
  Follow();
  Wall({0.0f, 2.0f, -3.5f}, {10.0f, 6.0f, 0.5f});  // near face at z = -3.25
  Seconds(2.0f);
  // The 6 m chase distance would put the view beyond the wall. It stops at -3.05 instead, 0.2 m on
  // the car's side of the face at -3.25.
  EXPECT_NEAR(rig->transform()->position().z, -3.05f, 0.05f);

  // The counter-check: with the same wall but occlusion off, the view goes back past 5 m, so it
  // was the occlusion that held it.
  rig->useOcclusion = false;
  Seconds(1.0f);
  EXPECT_LT(rig->transform()->position().z, -5.0f);
}

TEST_F(VexaCameraTest, NotRenderingSwitchesTheCameraObjectOffAndBackOn) {
  Follow();
  Frames(2);
  rig->ToggleCamera(false);
  Frames(1);
  // The camera sits on an object of its own below the rig. Only that one is switched off; the
  // rig's stays active, so it can still run and switch the camera on again.
  EXPECT_FALSE(cam().gameObject()->activeSelf());
  EXPECT_TRUE(rig->gameObject()->activeSelf());
  rig->ToggleCamera(true);
  Frames(1);
  EXPECT_TRUE(cam().gameObject()->activeSelf());
}

TEST_F(VexaCameraTest, TheTopViewLooksDownFromAfarWithAnOrthographicSizeThatGrowsWithSpeed) {
  Follow();
  rig->useTopCameraMode = true;
  rig->useOrthoForTopCamera = true;
  Seconds(2.0f);
  rig->ChangeCamera(CameraMode::TOP);
  Seconds(2.0f);
  EXPECT_TRUE(cam().orthographic);
  // The car stands still, so 10 is the size at rest.
  EXPECT_NEAR(cam().orthographicSize, 10.0f, 0.1f);
  // The distance comes from the pivot, pushed back 100 m along its local z, while the rig itself
  // supplies the 45 degree pitch and yaw.
  EXPECT_FLOAT_EQ(rig->pivot->transform()->localPosition().z, -100.0f);
  const engine::Vector3 angles = rig->transform()->eulerAngles();
  EXPECT_NEAR(angles.x, 45.0f, 0.1f);
  EXPECT_NEAR(angles.y, 45.0f, 0.1f);
  // Back to the chase view: perspective again.
  rig->ChangeCamera(CameraMode::TPS);
  Frames(1);
  EXPECT_FALSE(cam().orthographic);
}

TEST_F(VexaCameraTest, ACameraConfigSizesTheChaseFromTheVehicle) {
  Ground();
  car = Car();
  engine::GameObject* shell = scene().CreateGameObject("Shell", car->transform());
  shell->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Box({2.0f, 1.2f, 4.0f});
  shell->AddComponent<engine::MeshRenderer>();
  // The shell must already hang on the car at this point: the sizes are read straight after
  // AddComponent, with no frame between. The box has half-extents 1, 0.6 and 2 m, which gives a
  // distance of 5.5 and a height of 1.2.
  auto* config = car->gameObject()->AddComponent<Vexa_CameraConfig>();
  EXPECT_FLOAT_EQ(config->distance, 2.75f * 2.0f);  // largest half-extent 2 m
  EXPECT_FLOAT_EQ(config->height, 1.2f);            // 0.6 × 2
  rig = BuildVexaCameraRig(scene());
  rig->SetTarget(car->gameObject());
  // SetTarget takes over the vehicle's own sizes at once, in place of the rig's defaults.
  EXPECT_FLOAT_EQ(rig->TPSDistance, config->distance);
  EXPECT_FLOAT_EQ(rig->TPSHeight, config->height);
}

}  // namespace
