// The camera switcher following the race's camera cues: which camera
// renders, where the one audio listener rides, the countdown rig, the finish
// camera, missing cameras, a destroyed listener and the map camera.
#include "camera_fixture.h"
#include "engine/audio/audio_listener.h"
#include "engine/scene/find.h"
#include "race/core/race_manager.h"
#include "vehicles/cameras/countdown_cameras.h"
#include "vehicles/cameras/race_camera_builder.h"
#include "vehicles/cameras/vexa_cinematic_camera.h"

namespace {

class CameraManagerTest : public CameraTest {
 protected:
  void Build(const RaceCameraOptions& options = {}) { cams = BuildRaceCameras(scene(), options); }

  // The listed cameras and the countdown and finish cameras that render now.
  std::vector<engine::Camera*> Rendering() const {
    // The map camera is left out because it goes on and off with the race state, not with the
    // cues.
    std::vector<engine::Camera*> out;
    for (engine::Camera* c : engine::Camera::allCameras())
      if (c != cams.minimapCamera) out.push_back(c);
    return out;
  }
  engine::Transform* ListenerParent() const {
    // Gives null for a destroyed listener as well as for one without a parent.
    engine::AudioListener* ears = cams.manager->audioListener.Get();
    return ears ? ears->transform()->parent() : nullptr;
  }
  void ExpectOnlyWithListener(engine::Camera* expected, const char* what) {
    const auto on = Rendering();
    // A failed ASSERT leaves only this helper, so front() is not called on an empty list, but the
    // calling test goes on.
    ASSERT_EQ(on.size(), 1u) << what;
    EXPECT_EQ(on.front(), expected) << what;
    EXPECT_EQ(ListenerParent(), expected->transform()) << what;
    const engine::Transform* ears = cams.manager->audioListener->transform();
    // A zero local offset and rotation put the listener exactly at the camera and turn it the same
    // way, with nothing kept from its previous parent.
    EXPECT_EQ(ears->localPosition(), engine::Vec3::zero) << what;
    EXPECT_EQ(ears->localRotation(), engine::Quat::identity) << what;
  }
  // The cue reaches the manager through the RaceEvents signal, not a direct call. The fixture
  // clears those events around each test, so handlers of an earlier test do not answer.
  static void Cue(RaceCameraCue cue) { RaceEvents::cameraCue.Emit(cue); }

  RaceCameras cams;
};

TEST_F(CameraManagerTest, KeepsTheOneListenerAndListsEachCameraOnce) {
  // The stray listener exists before the rig is built, so the name check below proves that the
  // manager's own listener is the one that survives.
  engine::GameObject* stray = scene().CreateGameObject("Old Listener");
  stray->AddComponent<engine::AudioListener>();
  Build();
  Frames(1);
  const auto listeners = engine::FindObjectsOfType<engine::AudioListener>(true);
  ASSERT_EQ(listeners.size(), 1u);
  EXPECT_EQ(listeners.front()->gameObject()->name(), "AudioListener");
  EXPECT_EQ(CameraManager::instance.Get(), cams.manager);
  EXPECT_EQ(cams.manager->cameraList.size(), 3u);
}

TEST_F(CameraManagerTest, FollowsTheRaceFromTheGridThroughTheCountdownToTheStart) {
  Build();
  Frames(1);
  Cue(RaceCameraCue::StartingGrid);
  ExpectOnlyWithListener(cams.startingGridCamera, "starting grid");

  // The race's four countdown steps: three cameras, then the last one stays.
  const auto& rig = cams.countdown->_cameras;
  // Step 3 asks for min(3, 3 - 1) = 2, so a cue past the last camera has to keep that camera on.
  for (size_t step = 0; step < 4; ++step) {
    Cue(RaceCameraCue::NextCountdown);
    ExpectOnlyWithListener(rig[std::min(step, rig.size() - 1)].Get(), "countdown step");
  }

  Cue(RaceCameraCue::Player);
  ExpectOnlyWithListener(cams.playerCamera, "player");
  // The rig's whole objects must be inactive here, not just their camera components.
  for (const auto& c : rig) EXPECT_FALSE(c->gameObject()->activeSelf());
}

TEST_F(CameraManagerTest, ARealCountdownWalksTheCamerasFromTheRigToThePlayerCamera) {
  Build();
  engine::GameObject* raceObject = scene().CreateGameObject("Race");
  auto* race = raceObject->AddComponent<RaceManager>();
  Frames(1);
  // Switched on directly, so the grid camera is the first one recorded before the countdown's own
  // cues arrive.
  cams.manager->ActivateStartingGridCamera();
  race->StartCountdown(0.5f);
  std::vector<engine::Camera*> shown;
  bool mapBeforeRacing = false;
  // 600 frames of 0.02 s are 12 s of game time. The bound ends the loop if the race never starts,
  // and the assert after it reports that.
  for (int i = 0; i < 600 && !race->raceStarted; ++i) {
    Frames(1);
    const auto on = Rendering();
    ASSERT_EQ(on.size(), 1u) << "frame " << i;
    // A camera is recorded only when it differs from the last one, so a view held for many frames
    // appears once and the list can be compared with the expected order.
    if (shown.empty() || shown.back() != on.front()) shown.push_back(on.front());
    if (race->raceState != RaceState::Racing && cams.minimapCamera->enabled())
      mapBeforeRacing = true;
  }
  ASSERT_TRUE(race->raceStarted);
  const auto& rig = cams.countdown->_cameras;
  const std::vector<engine::Camera*> expected{cams.startingGridCamera, rig[0].Get(), rig[1].Get(),
                                              rig[2].Get(), cams.playerCamera};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(ListenerParent(), cams.playerCamera->transform());
  // The map camera takes its state from the race during a frame, so it gets one more frame after
  // the start before it is checked.
  Frames(1);
  EXPECT_TRUE(cams.minimapCamera->enabled()) << "racing";
  EXPECT_FALSE(mapBeforeRacing);
}

TEST_F(CameraManagerTest, TheCountdownRigFramesThePlayerWhereverItStarts) {
  engine::GameObject* player = scene().CreateGameObject("Player Car");
  player->SetTag("Player");
  player->transform()->SetPosition({30.0f, 0.0f, 40.0f});
  player->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
  Build();
  // No frame runs between building and this cue, so the rig has to stand at the player by the time
  // the cue returns. The player's 90 degree turn shows that the heading is taken over as well as
  // the position.
  Cue(RaceCameraCue::NextCountdown);
  EXPECT_EQ(cams.countdown->transform()->position(), player->transform()->position());
  EXPECT_NEAR(cams.countdown->transform()->eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(CameraManagerTest, AWinHandsOverToTheFinishCameraAndStopsTheChase) {
  Build();
  Frames(1);
  Cue(RaceCameraCue::Player);
  Cue(RaceCameraCue::FinishPoint);
  const auto on = Rendering();
  ASSERT_EQ(on.size(), 1u);
  EXPECT_EQ(on.front(), cams.finish->thisCamera.Get());
  EXPECT_TRUE(cams.finish->activated);
  EXPECT_FALSE(cams.playerRig->enabled()) << "the chase camera is switched off";

  // The replay afterwards: the finish camera goes off.
  Cue(RaceCameraCue::Cinematic);
  ExpectOnlyWithListener(cams.cinematicCamera, "replay");
  EXPECT_FALSE(cams.finish->activated);
}

TEST_F(CameraManagerTest, AMissingCameraLeavesTheOthersAsTheyAre) {
  Build();
  Frames(1);
  Cue(RaceCameraCue::Player);
  engine::Destroy(cams.startingGridCamera->gameObject());
  // Gives the removal a frame to take effect before a cue asks for the missing camera. The player
  // camera must then keep both the picture and the listener.
  Frames(1);
  Cue(RaceCameraCue::StartingGrid);
  ExpectOnlyWithListener(cams.playerCamera, "grid camera gone");
}

TEST_F(CameraManagerTest, GoesOnSwitchingAfterTheListenerIsDestroyed) {
  Build();
  Frames(1);
  Cue(RaceCameraCue::Player);
  engine::Destroy(cams.manager->audioListener->gameObject());  // the tournament cut-scene does this
  Frames(1);
  EXPECT_FALSE(cams.manager->audioListener);
  Cue(RaceCameraCue::Cinematic);
  // ExpectOnlyWithListener cannot be used here, because it dereferences the listener that has just
  // been destroyed.
  const auto on = Rendering();
  ASSERT_EQ(on.size(), 1u);
  EXPECT_EQ(on.front(), cams.cinematicCamera);
}

TEST_F(CameraManagerTest, TheReplayButtonGoesFromTheReplayCameraBackToThePlayerCamera) {
  Build();
  Frames(1);
  Cue(RaceCameraCue::Cinematic);
  // With the replay camera on, one call returns to the player camera. Called while the player
  // camera is on, the same method steps through viewpoints, as the kit camera tests show.
  cams.manager->SwicthBetweenReplayCameras();
  ExpectOnlyWithListener(cams.playerCamera, "back to the player camera");
}

TEST_F(CameraManagerTest, TheMapCameraRendersExactlyWhileRacing) {
  Build();
  engine::GameObject* raceObject = scene().CreateGameObject("Race");
  // The object stays inactive so that the race does not run by itself and raceState holds what the
  // test writes. For the same reason the instance is set by hand below.
  raceObject->SetActive(false);
  auto* race = raceObject->AddComponent<RaceManager>();
  RaceManager::instance = race;
  Frames(1);
  struct Step {
    RaceState state;
    bool mapOn;
  };
  // Racing comes twice to show that a pause switches the map off and that resuming switches it on
  // again.
  const Step steps[] = {{RaceState::StartingGrid, false},
                        {RaceState::Racing, true},
                        {RaceState::Paused, false},
                        {RaceState::Racing, true},
                        {RaceState::Complete, false}};
  for (const Step& s : steps) {
    race->raceState = s.state;
    Frames(1);
    EXPECT_EQ(cams.minimapCamera->enabled(), s.mapOn) << RaceStateName(s.state);
  }
}

}  // namespace
