// The race kit's chase camera, the replay camera that jumps between
// viewpoints, the finish camera and the roadside fixed camera.
#include "camera_fixture.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "vehicles/cameras/child_camera_position.h"
#include "vehicles/cameras/cinematic_camera.h"
#include "vehicles/cameras/player_camera.h"
#include "vehicles/cameras/race_camera_builder.h"
#include "vehicles/cameras/vexa_cinematic_camera.h"
#include "vehicles/cameras/vexa_fixed_camera.h"

namespace {

class KitCameraTest : public CameraTest {
 protected:
  void TearDown() override {
    // commandSource is static, and the tests give it lambdas that refer to their local variables.
    // It has to be emptied here, as the base TearDown does not do it, or a camera in a later test
    // would call into variables that no longer exist.
    PlayerCamera::commandSource = {};
    CameraTest::TearDown();
  }
  // A body tagged "Player" floating at `at` (no gravity), heading +Z.
  engine::GameObject* FloatingPlayer(engine::Vector3 at = engine::Vec3::zero) {
    engine::GameObject* p = scene().CreateGameObject("Kit Car");
    p->SetTag("Player");
    p->transform()->SetPosition(at);
    auto* body = p->AddComponent<engine::Rigidbody>();
    // Without gravity the body needs no ground and does not pick up a falling speed that the
    // camera would see as movement.
    body->useGravity = false;
    return p;
  }
  PlayerCamera* KitCamera() {
    engine::GameObject* go = scene().CreateGameObject("Kit Camera");
    go->AddComponent<engine::Camera>();
    return go->AddComponent<PlayerCamera>();
  }
  // In these axes +Z is ahead of the target and +X is to its right, so the sign of a coordinate
  // tells which side the camera is on, even after the target has moved.
  static engine::Vector3 InAxesOf(engine::GameObject* of, engine::Vector3 p) {
    return of->transform()->InverseTransformPoint(p);
  }
};

TEST_F(KitCameraTest, ChasesFromBehindAndLooksBackByItselfWhenTheTargetReverses) {
  engine::GameObject* player = FloatingPlayer();
  PlayerCamera* cam = KitCamera();
  Seconds(3.0f);
  EXPECT_LT(InAxesOf(player, cam->transform()->position()).z, -4.0f);
  EXPECT_EQ(cam->GetComponent<engine::Camera>()->depth, -1.0f);

  auto* body = player->GetComponent<engine::Rigidbody>();
  // The velocity is written again before each frame, so the target keeps backing at 3 m/s, above
  // the 2 m/s limit. The 4 s also give the camera time to swing round to the front.
  Seconds(4.0f, [&] { body->SetVelocity({0.0f, 0.0f, -3.0f}); });
  EXPECT_TRUE(cam->lookBack);
  EXPECT_GT(InAxesOf(player, cam->transform()->position()).z, 4.0f) << "filmed from the front";

  // Slower than 2 m/s backwards: no automatic look back.
  Seconds(4.0f, [&] { body->SetVelocity({0.0f, 0.0f, -1.5f}); });
  EXPECT_FALSE(cam->lookBack);
  EXPECT_LT(InAxesOf(player, cam->transform()->position()).z, -3.0f);
}

TEST_F(KitCameraTest, LookCommandsTurnTheViewAndBothSidesLookBack) {
  engine::GameObject* player = FloatingPlayer();
  PlayerCamera* cam = KitCamera();
  KitCameraCommands commands;
  // The lambda hands out the current state of the local commands whenever it is called, so
  // changing a field below is enough to press or release a key.
  PlayerCamera::commandSource = [&] { return commands; };
  Seconds(2.0f);
  struct Case {
    bool left, right;
    float expectedX, expectedZ;  // where the camera ends, in the target's axes (sign)
  };
  // Looking left puts the camera on the target's right (+X), from where it films across the car to
  // the left. Both sides together put it in front, as a look back does. A 0 means that this axis
  // is not checked.
  const Case cases[] = {
      {true, false, 1.0f, 0.0f}, {false, true, -1.0f, 0.0f}, {true, true, 0.0f, 1.0f}};
  for (const Case& c : cases) {
    commands.lookLeft = c.left;
    commands.lookRight = c.right;
    // The cases run on from one another without returning to the chase view, so each needs time to
    // settle from where the last one left the camera.
    Seconds(4.0f);
    const engine::Vector3 at = InAxesOf(player, cam->transform()->position());
    if (c.expectedX != 0.0f) {
      EXPECT_GT(at.x * c.expectedX, 3.0f) << c.left << c.right;
    }
    if (c.expectedZ != 0.0f) {
      EXPECT_GT(at.z * c.expectedZ, 3.0f) << c.left << c.right;
    }
  }
}

TEST_F(KitCameraTest, SwitchingStepsThroughTheViewpointsAndBackToTheChase) {
  engine::GameObject* player = FloatingPlayer();
  // Both viewpoints are children of the player and exist before the camera is made. The expected
  // order below, bumper and then seat, is the order in which they are created.
  engine::GameObject* bumper = scene().CreateGameObject("Bumper", player->transform());
  bumper->transform()->SetLocalPosition({0.0f, 0.5f, 2.0f});
  bumper->AddComponent<ChildCameraPosition>()->mode = KitCameraMode::Fixed;
  engine::GameObject* seat = scene().CreateGameObject("Seat", player->transform());
  seat->transform()->SetLocalPosition({-0.4f, 1.1f, 0.0f});
  seat->AddComponent<ChildCameraPosition>()->mode = KitCameraMode::FirstPerson;
  PlayerCamera* cam = KitCamera();
  KitCameraCommands commands;
  PlayerCamera::commandSource = [&] { return commands; };
  Frames(2);

  const KitCameraMode expected[] = {KitCameraMode::Fixed, KitCameraMode::FirstPerson,
                                    KitCameraMode::Chase};
  const engine::GameObject* where[] = {bumper, seat, nullptr};
  for (int i = 0; i < 3; ++i) {
    // The command is held for one frame and then released, so each pass of the loop counts as a
    // single press.
    commands.switchCamera = true;
    Frames(1);
    commands.switchCamera = false;
    EXPECT_EQ(cam->cameraMode, expected[i]) << "press " << i + 1;
    if (where[i]) {
      EXPECT_EQ(cam->transform()->position(), where[i]->transform()->position());
    }
  }
  // Back in the chase view the index is -1, which stands for no viewpoint, so the next press would
  // begin with the first one again.
  EXPECT_EQ(cam->index, -1);
}

TEST_F(KitCameraTest, PastTheLastViewpointDuringAReplayTheReplayCameraTakesOver) {
  FloatingPlayer();
  RaceCameras cams = BuildRaceCameras(scene());
  PlayerCamera* kit = cams.playerCamera->gameObject()->AddComponent<PlayerCamera>();
  bool replaying = true;
  // The flag is read on each call, so setting it to false further down ends the replay for the
  // manager without a new hook.
  CameraManager::replayPlaying = [&] { return replaying; };
  Frames(1);
  RaceEvents::cameraCue.Emit(RaceCameraCue::Player);
  cams.manager->SwicthBetweenReplayCameras();  // no viewpoints: straight past the last
  EXPECT_EQ(kit->cameraMode, KitCameraMode::Chase);
  EXPECT_TRUE(cams.cinematicCamera->enabled());
  EXPECT_FALSE(cams.playerCamera->enabled());

  replaying = false;
  // The first half left the replay camera on, so the cue brings back the player camera before the
  // switch is tried without a replay.
  RaceEvents::cameraCue.Emit(RaceCameraCue::Player);
  cams.manager->SwicthBetweenReplayCameras();
  EXPECT_TRUE(cams.playerCamera->enabled()) << "no replay: the player camera stays";
}

TEST_F(KitCameraTest, TheReplayCameraStandsAtTheNearestViewpointFirstOfEqualsAndZoomsIn) {
  engine::GameObject* player = FloatingPlayer({0.0f, 0.0f, 0.0f});
  engine::GameObject* parent = scene().CreateGameObject("Viewpoints");
  // Seen from the player at the origin, the second and third spots are both sqrt(5² + 40²), about
  // 40.3 m away, and the first about 100.1 m. Only their order can decide between the equal two.
  const engine::Vector3 spots[] = {{100.0f, 5.0f, 0.0f}, {0.0f, 5.0f, 40.0f}, {0.0f, 5.0f, -40.0f}};
  std::vector<engine::GameObject*> points;
  for (const auto& s : spots) {
    points.push_back(scene().CreateGameObject("Spot", parent->transform()));
    points.back()->transform()->SetPosition(s);
  }
  engine::GameObject* go = scene().CreateGameObject("Replay Camera");
  // The object stays inactive until CameraPositionsParent is set, so the component has its
  // viewpoints to hand when it starts.
  go->SetActive(false);
  auto* cam = go->AddComponent<engine::Camera>();
  auto* replay = go->AddComponent<CinematicCamera>();
  replay->CameraPositionsParent = parent->transform();
  go->SetActive(true);
  Frames(1);
  EXPECT_EQ(replay->cameraPositions.size(), 3u);
  EXPECT_EQ(replay->closestPosition.Get(), points[1]->transform())
      << "first of the two equally near";
  EXPECT_EQ(go->transform()->position(), spots[1]);

  // From here the first spot is sqrt(5² + 5²), about 7.1 m away, and the others about 103 m, so
  // the choice must change. The 8 s that follow let the zoom and the turn settle before they are
  // checked.
  player->transform()->SetPosition({95.0f, 0.0f, 0.0f});
  Seconds(8.0f);
  EXPECT_EQ(replay->closestPosition.Get(), points[0]->transform());
  EXPECT_NEAR(cam->fieldOfView, 30.0f, 0.2f);  // within 30 m the view closes to 30°
  const engine::Vector3 toPlayer =
      engine::Vec3::Normalized(player->transform()->position() - spots[0]);
  // A dot product of 0.999 allows the view to be off by about 2.6 degrees.
  EXPECT_GT(engine::Vec3::Dot(go->transform()->forward(), toPlayer), 0.999f);
}

TEST_F(KitCameraTest, TheFinishCameraStandsAheadOfTheWinnerAndFacesIt) {
  Ground();
  Vexa_CarControllerV3* car = Car();
  Vexa_CarControllerV3::activePlayerVehicle = car;
  RaceCameras cams = BuildRaceCameras(scene());
  Frames(1);
  cams.finish->Activate(true);
  EXPECT_TRUE(cams.finish->thisCamera->enabled());
  Seconds(4.0f);
  const engine::Vector3 at =
      car->transform()->InverseTransformPoint(cams.finish->transform()->position());
  // In the car's axes +Z is ahead, so the camera is expected 10 m in front of the nose direction,
  // give or take half a metre.
  EXPECT_NEAR(at.z, 10.0f, 0.5f);
  // Exactly opposite directions would give -1. The limit of -0.95 leaves about 18 degrees, which
  // makes room for a camera that looks slightly up or down at the car.
  EXPECT_LT(engine::Vec3::Dot(cams.finish->transform()->forward(), car->transform()->forward()),
            -0.95f);
  cams.finish->Activate(false);
  EXPECT_FALSE(cams.finish->thisCamera->enabled());
}

TEST_F(KitCameraTest, TheFixedCameraJumpsAheadOnceTheCarIsOutOfReach) {
  Ground({2000.0f, 1.0f, 2000.0f});
  Vexa_CarControllerV3* car = Car();
  Vexa_CarControllerV3::activePlayerVehicle = car;
  Vexa_Camera* rig = BuildVexaCameraRig(scene());
  Vexa_Camera::activePlayerCamera = rig;
  engine::GameObject* go = scene().CreateGameObject("Roadside");
  // The car stands at the origin heading +Z, so this is 80 m behind it.
  go->transform()->SetPosition({0.0f, 3.0f, -80.0f});
  auto* fixed = go->AddComponent<Vexa_FixedCamera>();
  fixed->canTrackNow = true;
  Frames(2);
  const float d = engine::Vec3::Distance(go->transform()->position(), car->transform()->position());
  EXPECT_LT(d, fixed->maxDistance) << "out of reach at 80 m: it moved";
  // The distance check alone would also pass for a spot behind the car. This one demands that the
  // camera went from z = -80 to more than 30 m ahead.
  EXPECT_GT(car->transform()->InverseTransformPoint(go->transform()->position()).z, 30.0f)
      << "ahead of the car";
}

}  // namespace
