// The replay and ghost recorders see the race kit's vehicles: a frame holds
// the pose, the body's velocities and the driver's inputs (a motorbike's
// handbrake as 0), and playing it back hands the inputs to the controller.
#include "kit_fixture.h"
#include "race/replay/recorded_vehicle.h"

namespace {

class KitRecorderTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    vehicle_test::FlatGround(scene(), "Asphalt");
  }
};

TEST_F(KitRecorderTest, RecordsAndPlaysBackTheInputsOfBothVehicles) {
  for (bool bike : {false, true}) {
    RestartEngine();
    SetUp();
    KitVehicle* v = bike ? static_cast<KitVehicle*>(MakeBike()) : MakeCar();
    Pedals(v, 1.0f, 0.0f);
    Seconds(1.0f);
    v->input = {0.7f, 0.2f, -0.4f, 0.9f, 1.0f};
    RecordedVehicle recorded;
    ASSERT_TRUE(recorded.Bind(v->gameObject())) << bike;
    VehicleState frame;
    ASSERT_TRUE(recorded.Capture(frame));
    EXPECT_EQ(frame.Throttle, 0.7f);
    EXPECT_EQ(frame.Brake, 0.2f);
    EXPECT_EQ(frame.Steer, -0.4f);
    EXPECT_EQ(frame.Handbrake, bike ? 0.0f : 0.9f);
    EXPECT_GT(engine::Vec3::Magnitude(frame.Velocity), 0.5f);

    v->input = {};
    v->controllable = false;
    recorded.Apply(frame, true, true);
    EXPECT_TRUE(v->controllable) << "the ghost drives as a released vehicle";
    EXPECT_EQ(v->input.gasInput, 0.7f);
    EXPECT_EQ(v->input.steerInput, -0.4f);
    EXPECT_EQ(engine::Vec3::Distance(v->transform()->position(), frame.Position), 0.0f);
  }
}

}  // namespace
