// The opponent driver on real cars in small worlds: route following and
// pass radius, the end of the route, missing routes, difficulty, obstacle
// rays, stuck recovery, brake zones, chasing, and staying idle while the
// race holds the vehicle.
#include "vehicles/ai/vexa_ai_car_controller.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/math/vector.h"
#include "engine/nav/nav_mesh_agent.h"
#include "tests/vehicles/ai/ai_fixture.h"

namespace aitest {
namespace {

using engine::Vec3::Distance;

// The first node lies one spacing ahead of the origin, where the tests put the car, not under it:
// StraightRoute(30, 10) gives z = 30, 60, up to 300.
std::vector<Vector3> StraightRoute(float spacing, int count) {
  std::vector<Vector3> points;
  for (int i = 1; i <= count; ++i) points.push_back({0.0f, 0.0f, spacing * static_cast<float>(i)});
  return points;
}

// --- Waypoints ---

TEST_F(AiDriverTest, DefaultRadiusTakesTheNextWaypointFortyMetresOut) {
  Vexa_AICarController* driver = nullptr;
  Load([&](engine::Scene& s) {
    AddGround(s);
    driver = AddDriver(AddCar(s, {0, 0.0f, 0}));
    AddRoute(s, StraightRoute(30.0f, 10));
  });
  // One node can be passed per step, so the second step would also take node 1 if the radius
  // reached that far. The car has hardly moved by then.
  Frames(2);
  // Node 0 is 30 m ahead: inside 40 m, so it counts at once; node 1 at 60 m
  // does not.
  EXPECT_EQ(driver->currentWaypoint, 1);
  EXPECT_EQ(driver->totalWaypointPassed, 1);
}

TEST_F(AiDriverTest, FinishedPlayersRadiusOfTenMakesItComeClose) {
  Vexa_CarControllerV3* car = nullptr;
  Vexa_AICarController* driver = nullptr;
  Load([&](engine::Scene& s) {
    AddGround(s);
    car = AddCar(s, {0, 0.0f, 0});
    driver = AddDriver(car);
    driver->nextWaypointPassRadius = 10;
    AddRoute(s, StraightRoute(30.0f, 10));
  });
  // Stops at the first step that shows the node as passed, so the position read next is where the
  // pass happened.
  ASSERT_TRUE(RunUntil(20.0f, [&] { return driver->currentWaypoint >= 1; }));
  const Vector3 at = car->transform()->position();
  // Height is dropped from the car's position because the node lies at y = 0. The half metre over
  // the radius of 10 allows for the car's movement around the step of the pass.
  EXPECT_LT(Distance({at.x, 0, at.z}, {0, 0, 30}), 10.5f);
  EXPECT_GT(at.z, 19.0f);
}

// The tag and keepLapping are the inputs; laps is the outcome expected from the pair.
struct RouteEndCase {
  const char* name;
  const char* tag;
  bool keepLapping;
  bool laps;
};

class RouteEnd : public AiDriverTest, public ::testing::WithParamInterface<RouteEndCase> {};

// With three nodes in reach from the start, only the rule for the end of the route decides the
// result: begin again with a lap counted, or stay past the last node with the brake on.
TEST_P(RouteEnd, OpponentsLapAndThePlayersCarStopsForGood) {
  const RouteEndCase& c = GetParam();
  Vexa_CarControllerV3* car = nullptr;
  Vexa_AICarController* driver = nullptr;
  Load([&](engine::Scene& s) {
    AddGround(s);
    car = AddCar(s, {0, 0.0f, 0}, 0.0f, c.tag);
    driver = AddDriver(car);
    driver->keepLapping = c.keepLapping;
    // Every node within the pass radius: one is passed per step.
    AddRoute(s, {{0, 0, 5}, {0, 0, 10}, {0, 0, 15}});
  });
  // Two laps of three nodes take six passes, so eight steps leave two to spare. A car that stops
  // at the end has passed its three nodes by then and spends the other steps showing that the
  // counters stay put.
  Frames(8);
  if (c.laps) {
    EXPECT_GE(driver->lap, 2);
    EXPECT_LT(driver->currentWaypoint, 3);
  } else {
    EXPECT_EQ(driver->lap, 0);
    // An index equal to the node count means past the end; the last valid index is 2.
    EXPECT_EQ(driver->currentWaypoint, 3);
    EXPECT_EQ(driver->totalWaypointPassed, 3);
    EXPECT_EQ(car->input.gasInput, 0.0f);
    EXPECT_EQ(car->input.brakeInput, 1.0f);
  }
}

// The tag matters only while keepLapping is false: an untagged car laps without the flag, a Player
// car needs it.
INSTANTIATE_TEST_SUITE_P(VexaAICarController, RouteEnd,
                         ::testing::Values(RouteEndCase{"Opponent", "Untagged", false, true},
                                           RouteEndCase{"Player", "Player", false, false},
                                           RouteEndCase{"PlayerKeepLapping", "Player", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AiDriverTest, MissingOrEmptyRouteLogsEveryStepAndHoldsTheCar) {
  struct {
    bool withContainer;
    const char* message;
  } cases[] = {{false, "Waypoints Container Couldn't Found!"},
               {true, "Waypoints Container Doesn't Have Any Waypoints!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Load runs once per case within a single test, so the previous run and its registered scene
    // are cleared first.
    engine().ResetRun();
    engine::SceneManager::ClearRegistry();
    Vexa_CarControllerV3* car = nullptr;
    Load([&](engine::Scene& s) {
      AddGround(s);
      car = AddCar(s, {0, 0.0f, 0});
      AddDriver(car);
      // An empty list still creates the container, which separates a route without nodes from no
      // route at all.
      if (c.withContainer) AddRoute(s, {});
    });
    engine::LogCapture log;
    Frames(50);
    // The message is expected from each physics step; one of the 50 may pass without it.
    EXPECT_GE(log.Count(c.message), 49);
    EXPECT_EQ(car->input.gasInput, 0.0f);
    EXPECT_EQ(car->input.brakeInput, 1.0f);
    EXPECT_EQ(car->direction, 1);
    EXPECT_LT(car->speed, 1.0f);
  }
}

// --- Driving ---

TEST_F(AiDriverTest, DrivesRoundAGapInTheNavigationMeshToAWaypointBehindIt) {
  Vexa_CarControllerV3* car = nullptr;
  Vexa_AICarController* driver = nullptr;
  Load([&](engine::Scene& s) {
    // A 40 m wide pit straight ahead; the waypoint lies beyond it.
    AddFloorMesh(s, 150.0f, {-20, 0, 30}, {20, 0, 60});
    car = AddCar(s, {0, 0.0f, 0});
    driver = AddDriver(car);
    // At the default 40 m the node at z = 100 would already count from z = 60, the far edge of the
    // pit. With 10 m the car has to get well beyond it.
    driver->nextWaypointPassRadius = 10;
    AddRoute(s, {{0, 0, 100}, {0, 0, 140}});
  });
  float lowest = 1.0f;
  // The condition also records the lowest height on the way, so a dip into the pit shows even if
  // the car were to reach the node afterwards.
  const bool reached = RunUntil(40.0f, [&] {
    lowest = std::min(lowest, car->transform()->position().y);
    return driver->currentWaypoint >= 1;
  });
  EXPECT_TRUE(reached);
  // Never fell into the pit.
  EXPECT_GT(lowest, -0.5f);
}

enum class Beside { Nothing, Wall, Ramp };

// ignoresRoute is the expected result: whether the rays take the steering over from the route.
struct RayCase {
  const char* name;
  Beside beside;
  bool ignoresRoute;
};

class ObstacleRaysOnTheCar : public AiDriverTest, public ::testing::WithParamInterface<RayCase> {};

// The route pulls to the right in all cases, so the sign of the steering tells which source won:
// positive for the route, negative for the rays.
TEST_P(ObstacleRaysOnTheCar, AWallCloseOnTheRightOverridesARouteToTheRight) {
  const RayCase& c = GetParam();
  Vexa_AICarController* driver = nullptr;
  Load([&](engine::Scene& s) {
    AddGround(s);
    driver = AddDriver(AddCar(s, {0, 0.0f, 0}));
    // Without smoothing the steering can be judged after three frames instead of while it is still
    // building up.
    driver->smoothedSteer = false;
    AddRoute(s, {{80, 0, 80}, {160, 0, 160}});
    // The wall's inner face 2 m to the right of the car's centre line.
    if (c.beside == Beside::Wall) AddBox(s, "Wall", {2.5f, 1.0f, 20.0f}, {1.0f, 2.0f, 60.0f});
    // A 15 degree rise of the road ahead and to the right: road, not an obstacle.
    if (c.beside == Beside::Ramp) {
      // The ramp is put on the Ground layer like a road surface, while the wall keeps the default
      // layer of AddBox. It spans x = -2 to 10, so it lies in front of the car as well as to its
      // right.
      engine::GameObject* ramp =
          AddBox(s, "Ramp", {4.0f, 0.0f, 14.0f}, {12.0f, 1.0f, 20.0f}, engine::Layers::Ground);
      ramp->transform()->SetRotation(engine::Quat::Euler(-15.0f, 0.0f, 0.0f));
    }
  });
  Frames(3);
  EXPECT_EQ(driver->raycasting, c.beside == Beside::Wall);
  EXPECT_EQ(driver->ignoreWaypointNow, c.ignoresRoute);
  if (c.ignoresRoute) {
    EXPECT_LT(driver->rayInput, -0.5f);
    EXPECT_LT(driver->steerInput, 0.0f);  // away from the wall, against the route
  } else {
    EXPECT_EQ(driver->rayInput, 0.0f);  // neither its own body nor the road is an obstacle
    EXPECT_GT(driver->steerInput, 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(VexaAICarController, ObstacleRaysOnTheCar,
                         ::testing::Values(RayCase{"OpenGround", Beside::Nothing, false},
                                           RayCase{"RiseInTheRoad", Beside::Ramp, false},
                                           RayCase{"WallOnTheRight", Beside::Wall, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs the whole recovery on a real car: drive into the wall, crawl for 2 s, back out, then go
// forward again with the count restarted.
TEST_F(AiDriverTest, StuckAgainstAWallItReversesAfterTwoSecondsThenDrivesOn) {
  Vexa_CarControllerV3* car = nullptr;
  Vexa_AICarController* driver = nullptr;
  Load([&](engine::Scene& s) {
    AddGround(s);
    car = AddCar(s, {0, 0.0f, 0});
    driver = AddDriver(car);
    AddBox(s, "Wall", {0.0f, 1.0f, 12.0f}, {30.0f, 2.0f, 1.0f});
    // The wall's near face is at z = 11.5 and the first node at z = 60, so the pinned car stays
    // more than 48 m away. That is outside the default radius of 40, and the route cannot advance
    // past the wall.
    AddRoute(s, StraightRoute(60.0f, 5));
  });
  // Into the wall, then stuck: the reverse comes once 2 s of crawling add up.
  float timeAtReverse = 0.0f;
  ASSERT_TRUE(RunUntil(15.0f, [&] { return car->direction == -1; }));
  timeAtReverse = static_cast<float>(engine::Time::time);
  // The wait ends at the first frame seen in reverse, so the count has only just crossed 2 s; 0.1
  // s of slack is five steps.
  EXPECT_GE(driver->resetTime, 2.0f);
  EXPECT_LT(driver->resetTime, 2.1f);
  const float zAtReverse = car->transform()->position().z;

  // Back out until 4 s of crawling in total, or 25 km/h in reverse.
  float fastestBack = 0.0f;
  ASSERT_TRUE(RunUntil(15.0f, [&] {
    fastestBack = std::max(fastestBack, car->speed);
    return car->direction == 1;
  }));
  const float reversed = static_cast<float>(engine::Time::time) - timeAtReverse;
  EXPECT_LT(car->transform()->position().z, zAtReverse - 0.5f);  // it did back away
  // Either release is accepted. By time, 4 s in total less the 2 s already counted leaves about 2
  // s of reversing. By speed, the limit is 24 and not 25 because the speed is sampled once per
  // frame and may miss the peak.
  EXPECT_TRUE(fastestBack >= 24.0f || reversed <= 2.1f) << reversed << " s, " << fastestBack;
  EXPECT_LT(driver->resetTime, 0.1f);
}

TEST_F(AiDriverTest, BrakeZoneHoldsTheSpeedDownUntilTheCarLeavesIt) {
  Vexa_CarControllerV3* car = nullptr;
  Vexa_AICarController* driver = nullptr;
  Load([&](engine::Scene& s) {
    AddGround(s);
    car = AddCar(s, {0, 0.0f, 0});
    driver = AddDriver(car);
    AddRoute(s, StraightRoute(30.0f, 40));
    // The zone is 100 m long around z = 250, so it runs from z = 200 to 300, and the car has 200 m
    // to gather speed before it.
    AddBrakeZone(s, {0, 1.5f, 250.0f}, {20.0f, 3.0f, 100.0f}, 40.0f);
  });
  ASSERT_TRUE(RunUntil(30.0f, [&] { return driver->inBrakeZone; }));
  EXPECT_FLOAT_EQ(driver->maximumSpeedInBrakeZone, 40.0f);
  const float entry = car->speed;
  // At z = 290 the car has had 90 m to slow down and is still 10 m short of the zone's end.
  ASSERT_TRUE(RunUntil(30.0f, [&] { return car->transform()->position().z > 290.0f; }));
  EXPECT_TRUE(driver->inBrakeZone);
  EXPECT_LT(car->speed, 50.0f);
  // Without this comparison, a car that arrived slowly would pass the limit of 50 without having
  // braked.
  EXPECT_LT(car->speed, entry);
  ASSERT_TRUE(RunUntil(5.0f, [&] { return !driver->inBrakeZone; }));
  EXPECT_EQ(driver->maximumSpeedInBrakeZone, 0.0f);
  // Leaving the zone clears the limit; one more step lets the driver work out its pedals without
  // it.
  Frames(1);
  EXPECT_GT(car->input.gasInput, 0.7f);  // back on the gas
}

// The target is about 42 m away and tagged Player; the bystander is about 85 m away and untagged,
// so it must not be picked. There is no route, so the steering can only come from the chase.
TEST_F(AiDriverTest, ChasesTheNearestTaggedVehicleInItsDetector) {
  Vexa_CarControllerV3* target = nullptr;
  Vexa_AICarController* chaser = nullptr;
  Load([&](engine::Scene& s) {
    AddGround(s);
    target = AddCar(s, {-30, 0.0f, 30}, 0.0f, "Player", "Target");
    AddCar(s, {60, 0.0f, 60}, 0.0f, "Untagged", "Bystander");
    chaser = AddDriver(AddCar(s, {0, 0.0f, 0}, 0.0f, "Untagged", "Chaser"));
    chaser->_AIType = AIType::ChaseTarget;
    chaser->smoothedSteer = false;
  });
  // The target is found by the detector while the scene runs, not set by the test, hence the wait
  // of up to a second.
  ASSERT_TRUE(RunUntil(1.0f, [&] { return static_cast<bool>(chaser->targetChase); }));
  EXPECT_EQ(chaser->targetChase.Get(), target->transform());
  Frames(2);
  EXPECT_LT(chaser->steerInput, -0.5f);  // the target is ahead on the left
  EXPECT_GT(chaser->gasInput, 0.5f);
}

TEST_F(AiDriverTest, ChaseWithoutATargetHoldsTheCar) {
  Vexa_CarControllerV3* car = nullptr;
  Load([&](engine::Scene& s) {
    AddGround(s);
    car = AddCar(s, {0, 0.0f, 0});
    AddDriver(car)->_AIType = AIType::ChaseTarget;
  });
  Frames(20);
  EXPECT_EQ(car->input.gasInput, 0.0f);
  EXPECT_EQ(car->input.brakeInput, 1.0f);
}

// --- The race's hold on the vehicle ---

// Reads, in its own physics step (after the driver's, before the world
// steps), how far the navigator is from the car's front axle.
class NavigatorProbe final : public engine::Behaviour {
  ENGINE_COMPONENT(NavigatorProbe)
 public:
  Vexa_AICarController* driver = nullptr;
  Vector3 axleLocal{0.0f};  // the front axle in the car's frame (x = 0)
  // Negative until the first measurement, so a probe that never ran cannot pass for a perfect fit.
  float miss = -1.0f;
  void FixedUpdate() override {
    const engine::Transform* car = driver->transform();
    // Rebuilt from the car's current position and axes, so the expected point follows when the car
    // is moved or turned.
    const Vector3 axle = car->position() + car->forward() * axleLocal.z + car->up() * axleLocal.y;
    miss = Distance(driver->navigator->transform()->position(), axle);
  }
};

TEST_F(AiDriverTest, NavigatorSitsOnTheFrontAxleEveryStep) {
  Vexa_CarControllerV3* car = nullptr;
  Vexa_AICarController* driver = nullptr;
  NavigatorProbe* probe = nullptr;
  Load([&](engine::Scene& s) {
    AddFloorMesh(s, 200.0f);
    car = AddCar(s, {0, 0.0f, 0});
    driver = AddDriver(car);
    AddRoute(s, StraightRoute(30.0f, 10));
    // The probe must step after the driver, or it would measure the navigator before it is put in
    // place; it is created last.
    probe = s.CreateGameObject("Probe")->AddComponent<NavigatorProbe>();
    probe->driver = driver;
  });
  Frames(10);
  const engine::Transform* wheel = car->FrontLeftWheelCollider->transform();
  const Vector3 local = car->transform()->InverseTransformPoint(wheel->position());
  // The left wheel's sideways offset is dropped, which gives the middle of the axle instead of the
  // wheel itself.
  probe->axleLocal = {0.0f, local.y, local.z};
  struct Case {
    const char* what;
    std::function<void()> between;
  };
  // Each entry disturbs the navigator or the car, and the single step after it has to restore the
  // fit. The last one also turns the car by 90 degrees, so an offset kept in world axes would
  // miss.
  const Case cases[] = {
      {"driving on", [] {}},
      {"navigator moved by someone else while the car stood",
       [&] {
         driver->navigator->transform()->SetPosition(car->transform()->position() +
                                                     Vector3(50, 0, 0));
       }},
      {"navigator moved locally",
       [&] {
         driver->navigator->transform()->SetLocalPosition({3, 1, 2});
       }},
      {"car put elsewhere",
       [&] {
         car->Teleport({20, 0.5f, 40}, engine::Quat::Euler(0.0f, 90.0f, 0.0f));
       }},
  };
  for (const Case& c : cases) {
    c.between();
    Frames(1);
    EXPECT_GE(probe->miss, 0.0f) << c.what;
    EXPECT_LT(probe->miss, 1e-3f) << c.what;
  }
}

TEST_F(AiDriverTest, IdleWhileTheVehicleIsNotControllable) {
  Vexa_CarControllerV3* car = nullptr;
  Vexa_AICarController* driver = nullptr;
  Load([&](engine::Scene& s) {
    AddGround(s);
    car = AddCar(s, {0, 0.0f, 0});
    driver = AddDriver(car);
    AddRoute(s, StraightRoute(30.0f, 10));
  });
  car->canControl = false;
  // A value the driver would not leave alone: once control is back, the gas goes to 1.
  car->input.gasInput = 0.3f;
  car->input.brakeInput = 0.0f;
  Frames(20);
  EXPECT_EQ(car->input.gasInput, 0.3f);
  // Node 0 is 30 m away, inside the default radius, so an active driver would have passed it at
  // once.
  EXPECT_EQ(driver->currentWaypoint, 0);
  car->canControl = true;
  Frames(2);
  EXPECT_EQ(car->input.gasInput, 1.0f);
}

TEST_F(AiDriverTest, DrivenVehicleIsNeverAnnouncedAsThePlayers) {
  int playerAnnouncements = 0, aiSpawns = 0;
  // Subscribed before the scene is loaded, so an announcement made while the cars are set up is
  // counted too.
  const int p = Vexa_CarControllerV3::OnVexaPlayerSpawned.Subscribe(
      [&](Vexa_CarControllerV3*) { ++playerAnnouncements; });
  const int a =
      Vexa_AICarController::OnVexaAISpawned.Subscribe([&](Vexa_AICarController*) { ++aiSpawns; });
  Vexa_CarControllerV3* car = nullptr;
  Load([&](engine::Scene& s) {
    AddGround(s);
    car = AddCar(s, {0, 0.0f, 0});
    AddDriver(car);
    AddRoute(s, StraightRoute(30.0f, 3));
  });
  Frames(3);
  // The events are static and outlive the test, while the handlers hold references to its local
  // counters. Left subscribed, they would write to dead variables on the next spawn.
  Vexa_CarControllerV3::OnVexaPlayerSpawned.Unsubscribe(p);
  Vexa_AICarController::OnVexaAISpawned.Unsubscribe(a);
  EXPECT_TRUE(car->externalController);
  EXPECT_EQ(playerAnnouncements, 0);
  EXPECT_EQ(aiSpawns, 1);
}

// --- Difficulty ---

struct TuningCase {
  const char* name;
  AiDifficulty difficulty;
  bool withPlayer;
  float minCut, maxCut;  // percent; both 0: the tuning stays as authored
};

class DifficultyOnTheCar : public AiDriverTest, public ::testing::WithParamInterface<TuningCase> {};

// The opponent starts above the player in torque and top speed (1500 against 1000, 240 against
// 200), so a tuning derived from the player cannot be confused with the authored one.
TEST_P(DifficultyOnTheCar, TuningIsSetBelowThePlayersHalfASecondLater) {
  const TuningCase& c = GetParam();
  Vexa_CarControllerV3* opponent = nullptr;
  Vexa_AICarController* driver = nullptr;
  Load([&](engine::Scene& s) {
    AddGround(s);
    if (c.withPlayer) {
      Vexa_CarControllerV3* player = AddCar(s, {10, 0.0f, 0}, 0.0f, "Player", "Player");
      VexaCarTuning t = player->tuning();
      t.engineTorque = 1000.0f;
      t.maxspeed = 200.0f;
      player->SetTuning(t);
    }
    opponent = AddCar(s, {0, 0.0f, 0});
    VexaCarTuning t = opponent->tuning();
    t.engineTorque = 1500.0f;
    t.brakeTorque = 2500.0f;
    t.maxspeed = 240.0f;
    opponent->SetTuning(t);
    driver = AddDriver(opponent);
    AddRoute(s, StraightRoute(30.0f, 3));
  });
  engine::LogCapture log;
  driver->SetAiDifficulty(c.difficulty);
  EXPECT_EQ(driver->difficulty, c.difficulty);
  // The change is due at 0.5 s: at 0.4 s nothing may have happened, and 0.2 s later it must be
  // done.
  Seconds(0.4f);
  EXPECT_EQ(opponent->tuning().engineTorque, 1500.0f);
  Seconds(0.2f);
  if (c.maxCut == 0.0f) {
    EXPECT_EQ(opponent->tuning().engineTorque, 1500.0f);
    EXPECT_EQ(opponent->tuning().brakeTorque, 2500.0f);
    EXPECT_EQ(opponent->tuning().maxspeed, 240.0f);
    // Only the missing player is reported in the log; Custom leaves the tuning alone without this
    // message.
    EXPECT_EQ(log.Contains("keeps its tuning"), !c.withPlayer);
    return;
  }
  // The cut is taken from the player's values. For Easy, 1 to 2 percent off 1000 gives a torque of
  // 980 to 990, and off 200 a top speed of 196 to 198. The small margin absorbs float rounding.
  EXPECT_GE(opponent->tuning().engineTorque, 1000.0f * (1.0f - c.maxCut / 100.0f) - 1e-3f);
  EXPECT_LE(opponent->tuning().engineTorque, 1000.0f * (1.0f - c.minCut / 100.0f) + 1e-3f);
  // The brake torque follows the new engine torque, so the authored 2500 is gone.
  EXPECT_EQ(opponent->tuning().brakeTorque, opponent->tuning().engineTorque);
  EXPECT_GE(opponent->tuning().maxspeed, 200.0f * (1.0f - c.maxCut / 100.0f) - 1e-3f);
  EXPECT_LE(opponent->tuning().maxspeed, 200.0f * (1.0f - c.minCut / 100.0f) + 1e-3f);
}

// The ranges meet but do not overlap, and a harder level cuts less. The last two rows leave the
// tuning alone for different reasons: the difficulty itself, or no player to measure against.
INSTANTIATE_TEST_SUITE_P(
    VexaAICarController, DifficultyOnTheCar,
    ::testing::Values(TuningCase{"Easy", AiDifficulty::Easy, true, 1.0f, 2.0f},
                      TuningCase{"Medium", AiDifficulty::Meduim, true, 0.8f, 1.0f},
                      TuningCase{"Hard", AiDifficulty::Hard, true, 0.5f, 0.8f},
                      TuningCase{"CustomUntouched", AiDifficulty::Custom, true, 0.0f, 0.0f},
                      TuningCase{"NoPlayerUntouched", AiDifficulty::Hard, false, 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace aitest
