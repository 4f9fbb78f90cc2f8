// The player's vehicle and camera as the scene manager tracks them, and the
// player's control handle the race switches against the computer driver.
#include "input_fixture.h"
#include "race/core/racer_control.h"
#include "vehicles/cameras/race_camera_builder.h"
#include "vehicles/input/vexa_player_control.h"

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class SceneManagerTest : public InputTest {};

TEST_F(SceneManagerTest, TheAnnouncedVehicleBecomesThePlayersAndTheCameraFollowsIt) {
  Panel();
  // The camera rig is in the scene before the car is announced, so the car's arrival has to link
  // the two.
  Vexa_Camera* rig = BuildVexaCameraRig(scene());
  PlayerCar();
  Vexa_SceneManager* manager = Vexa_SceneManager::Instance.Get();
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->activePlayerVehicle.Get(), car);
  EXPECT_EQ(Vexa_CarControllerV3::activePlayerVehicle.Get(), car);
  EXPECT_EQ(manager->activePlayerCamera.Get(), rig);
  EXPECT_EQ(rig->playerCar.Get(), car);
  ASSERT_EQ(manager->allVehicles.size(), 1u);

  // An opponent (driven by others from the start) never becomes the player's.
  VexaCarBlueprint bp;
  // The last argument builds the opponent inactive. Its external flag is set before it wakes, so
  // it is never announced as a car the player could own.
  engine::GameObject* other =
      BuildVexaCar(scene(), bp, {8.0f, 0.0f, 0.0f}, engine::Quat::identity, false);
  other->GetComponent<Vexa_CarControllerV3>()->externalController = true;
  other->SetActive(true);
  Frames(3);
  EXPECT_EQ(manager->activePlayerVehicle.Get(), car);

  // From here on the fixture's raw car pointer must not be used. The manager and the camera hold
  // references that turn false once the object is gone, which the frame below allows for.
  engine::Destroy(car->gameObject());
  Frames(1);
  EXPECT_FALSE(manager->activePlayerVehicle);
  EXPECT_FALSE(rig->playerCar);
  EXPECT_TRUE(manager->allVehicles.empty());
}

TEST_F(SceneManagerTest, ThePlayersControlHandsTheVehicleOverAndTakesItBack) {
  Panel();
  PlayerCar();
  auto* control = car->GetComponent<Vexa_PlayerControl>();
  ASSERT_TRUE(control) << "the announced player vehicle gets the player's control";
  RacerControl* asRacer = car->GetComponent<RacerControl>();
  // Looking the component up by its base type must give the same object, as the race switches
  // control through that base without knowing the concrete class.
  ASSERT_EQ(asRacer, static_cast<RacerControl*>(control));
  EXPECT_EQ(asRacer->controlRole(), RacerControlRole::Player);

  // Full gas from the panel, then the race hands the car to the computer.
  engine::InputSimulator::TouchBegin(1, CentreOf(panel->gasButton));
  Frames(20);
  // Full gas is confirmed first; otherwise the zero after the handover would prove nothing.
  ASSERT_FLOAT_EQ(car->input.gasInput, 1.0f);
  asRacer->SetControlEnabled(false);
  EXPECT_TRUE(car->externalController);
  EXPECT_FLOAT_EQ(car->input.gasInput, 0.0f) << "the player's controls let go";
  // The finger is still on the button, so a control that kept writing would bring the gas back
  // within these frames.
  Frames(5);
  EXPECT_FLOAT_EQ(car->input.gasInput, 0.0f) << "and write nothing while the finger stays down";

  asRacer->SetControlEnabled(true);
  EXPECT_FALSE(car->externalController);
  // No new touch is made: the finger held since the start must count again as soon as control
  // returns.
  Frames(2);
  EXPECT_FLOAT_EQ(car->input.gasInput, 1.0f);
  engine::InputSimulator::TouchEnd(1);
  Frames(1);
}

TEST_F(SceneManagerTest, TheRaceCanPutThePlayersControlOnAVehicleThatHasNone) {
  Panel();
  // The scene manager needs a frame to install the static maker function checked next. The
  // fixture's TearDown clears it again, so it can't have come from an earlier test.
  Frames(1);
  ASSERT_TRUE(Vexa_CarControllerV3::playerDriverMaker);
  VexaCarBlueprint bp;
  engine::GameObject* go =
      BuildVexaCar(scene(), bp, engine::Vec3::zero, engine::Quat::identity, false);
  auto* vehicle = go->GetComponent<Vexa_CarControllerV3>();
  // The car starts out driven by others, so the false flag at the end shows that adding the
  // player's driver also took control back.
  vehicle->externalController = true;
  go->SetActive(true);
  RacerControl* added = vehicle->AddPlayerDriver();
  ASSERT_TRUE(added);
  EXPECT_EQ(added->controlRole(), RacerControlRole::Player);
  EXPECT_FALSE(vehicle->externalController);
}

}  // namespace
