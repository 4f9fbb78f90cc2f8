// Racers that lie on the roof or drive against the route, and putting them
// back on the track.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/layers.h"
#include "race/core/progress_tracker.h"
#include "race/core/statistics.h"
#include "tests/race/core/race_fixture.h"
#include "tests/race/core/route_mover.h"

namespace {
using engine::Layers;

class RacerRecoveryTest : public RaceFixture {
 protected:
  void StartRace(const std::function<void(RaceManager&)>& configure = {}) {
    LoadRace([&](RaceManager& r) {
      r.playerSpawnPosition = PlayerSpawnPosition::Selected;
      r.playerStartRank = 1;
      if (configure) configure(r);
    });
    ASSERT_TRUE(RunUntil([this] { return race().raceStarted; }, 20.0f));
  }
  int BodyLayer(Statistics* s) { return s->transform()->GetChild(0)->gameObject()->layer(); }
  // Lays the racer on its side where it is now.
  void Flip(Statistics* s) {
    RouteMover* mover = s->GetComponent<RouteMover>();
    mover->frozen = true;
    mover->currentSpeed = 0.0f;
    const engine::Vector3 heading = s->transform()->eulerAngles();
    s->transform()->SetRotation(engine::Quat::Euler(0.0f, heading.y, 90.0f));
  }
};

TEST(RacerHeading, YawAndRollReadBackAsEulerAnglesDoesBitForBit) {
  // Turns of every kind: level, pitched, on the roof, straight up and down
  // (the gimbal case puts the whole turn into yaw), unnormalised, and a
  // sweep of yaws crossing 0/360.
  std::vector<engine::Quaternion> turns = {
      engine::Quat::identity,
      engine::Quat::Euler(0.0f, 90.0f, 0.0f),
      engine::Quat::Euler(10.0f, 200.0f, 35.0f),
      engine::Quat::Euler(-30.0f, 359.9f, 180.0f),
      engine::Quat::Euler(0.0f, 45.0f, 90.0f),
      engine::Quat::Euler(90.0f, 30.0f, 0.0f),
      engine::Quat::Euler(-90.0f, 120.0f, 15.0f),
      engine::Quat::Euler(89.99f, 10.0f, 5.0f),
      engine::Quaternion(2.0f, 0.4f, -1.0f, 0.3f),
  };
  for (float yaw = -720.0f; yaw <= 720.0f; yaw += 7.3f)
    for (float roll : {0.0f, 81.0f, 180.0f, 279.0f})
      turns.push_back(engine::Quat::Euler(3.0f, yaw, roll));
  for (const engine::Quaternion& q : turns) {
    const engine::Vector3 e = engine::Quat::EulerAngles(q);
    ASSERT_EQ(YawDegrees(q), e.y) << q.w << " " << q.x << " " << q.y << " " << q.z;
    ASSERT_EQ(RollDegrees(q), e.z) << q.w << " " << q.x << " " << q.y << " " << q.z;
  }
}

TEST(RacerHeading, RolledOverIsTheRollBandOfTheEulerRoll) {
  // Rolls on a fine grid through both band edges (80°, 280°) and the quick
  // upright test's 60° edges, pitched up to the gimbal, and unnormalised.
  int over = 0, upright = 0;
  for (float pitch : {0.0f, 25.0f, -60.0f, 89.9f, 89.99f, 90.0f, -90.0f})
    for (float yaw : {0.0f, 133.0f, 271.0f})
      for (float roll = -360.0f; roll <= 360.0f; roll += 0.25f)
        for (float scale : {1.0f, 0.7f, 1.9f}) {
          const engine::Quaternion q = engine::Quat::Euler(pitch, yaw, roll) * scale;
          const float r = RollDegrees(q);
          const bool expected = r > 80.0f && r < 280.0f;
          (expected ? over : upright) += 1;
          ASSERT_EQ(RolledOver(q), expected)
              << "pitch " << pitch << " yaw " << yaw << " roll " << roll;
        }
  EXPECT_GT(over, 0);
  EXPECT_GT(upright, 0);
}

TEST(RacerHeading, TheWrongWayBandMatchesTheEulerYawDifference) {
  // Every pair of yaws on a 2.5° grid (the band edges 120° and 230° among
  // them, both ways round), level and pitched and rolled, and near the
  // gimbal; the answer must be the one the Euler yaws give.
  // Either rotation may also come unnormalised.
  int wrong = 0;
  for (float pitch : {0.0f, 25.0f, -60.0f, 89.9f, 89.95f, 89.99f, 90.0f})
    for (float roll : {0.0f, 170.0f})
      for (float ya = 0.0f; ya < 360.0f; ya += 2.5f)
        for (float yb = 0.0f; yb < 360.0f; yb += 2.5f) {
          const float scaleA = ya < 180.0f ? 1.0f : 0.6f,
                      scaleB = yb < 90.0f || yb >= 270.0f ? 1.0f : 1.7f;
          const engine::Quaternion route = engine::Quat::Euler(0.0f, ya, 0.0f) * scaleA;
          const engine::Quaternion own = engine::Quat::Euler(pitch, yb, roll) * scaleB;
          const float ad =
              std::fabs(engine::Quat::EulerAngles(route).y - engine::Quat::EulerAngles(own).y);
          const bool expected = ad >= 120.0f && ad <= 230.0f;
          wrong += expected;
          ASSERT_EQ(HeadingsWrongWay(route, own), expected)
              << "yaws " << ya << " " << yb << " pitch " << pitch << " roll " << roll;
        }
  EXPECT_GT(wrong, 0);
}

TEST_F(RacerRecoveryTest, FiveSecondsOnItsSideAndTheRacerIsPutBackAtTheNodeBeforeTheLastPassed) {
  StartRace();
  Statistics* p = playerStats();
  // Into the second edge: nodes 0 and 1 passed, the next is node 2.
  ASSERT_TRUE(RunUntil([p] { return p->currentNodeNumber == 2; }, 60.0f));
  EXPECT_EQ(p->lastPassedNode.Get(), p->path[0].Get());
  Flip(p);
  RunSeconds(4.9f);
  EXPECT_EQ(playerMover()->teleports, 0);
  EXPECT_GT(p->reviveTimer, 4.8f);
  RunSeconds(0.2f);
  ASSERT_EQ(playerMover()->teleports, 1);
  EXPECT_FLOAT_EQ(p->reviveTimer, 0.0f);

  engine::Transform* node = p->path[0]->transform();
  const engine::Vector3 at = p->transform()->position();
  EXPECT_NEAR(at.x, node->position().x, 1e-3f);
  EXPECT_NEAR(at.y, node->position().y + 0.1f, 1e-3f);
  EXPECT_NEAR(at.z, node->position().z, 1e-3f);
  EXPECT_LT(engine::Quat::Angle(p->transform()->rotation(), node->rotation()), 0.01f);
  // The path nodes face the next one: back on the wheels, along the route.
  EXPECT_GT(engine::Vec3::Dot(p->transform()->forward(), engine::Vector3(1, 0, 0)), 0.99f);

  // Three seconds through the other racers, then solid again.
  EXPECT_EQ(BodyLayer(p), Layers::IgnoreCollision);
  EXPECT_EQ(p->gameObject()->layer(), Layers::Default);
  RunSeconds(2.9f);
  EXPECT_EQ(BodyLayer(p), Layers::IgnoreCollision);
  RunSeconds(0.2f);
  EXPECT_EQ(BodyLayer(p), Layers::Default);
}

TEST_F(RacerRecoveryTest, RollBoundsAreExclusive) {
  StartRace();
  Statistics* p = playerStats();
  struct Case {
    float roll;
    bool counts;
  };
  for (const Case c : {Case{79.5f, false}, Case{80.5f, true}, Case{180.0f, true},
                       Case{279.5f, true}, Case{280.5f, false}, Case{10.0f, false}}) {
    Flip(p);
    const engine::Vector3 heading = p->transform()->eulerAngles();
    p->transform()->SetRotation(engine::Quat::Euler(0.0f, heading.y, c.roll));
    RunSeconds(1.0f);
    EXPECT_EQ(p->reviveTimer > 0.5f, c.counts) << c.roll;
  }
}

TEST_F(RacerRecoveryTest, RespawnIsIgnoredBeforeTheStart) {
  LoadRace([](RaceManager& r) { r.showStartingGrid = true; });
  Statistics* p = playerStats();
  RunSeconds(0.1f);
  Flip(p);
  RunSeconds(6.0f);
  EXPECT_EQ(playerMover()->teleports, 0);
  race().RespawnRacer(p->transform(), p->path[1]->transform(), 3.0f);
  EXPECT_EQ(playerMover()->teleports, 0);
  EXPECT_EQ(BodyLayer(p), Layers::Default);
}

TEST_F(RacerRecoveryTest, ALaterRespawnKeepsItsFullCollisionFreeTime) {
  StartRace();
  Statistics* p = playerStats();
  race().RespawnRacer(p->transform(), p->path[1]->transform(), 3.0f);
  RunSeconds(2.0f);
  race().RespawnRacer(p->transform(), p->path[2]->transform(), 3.0f);
  RunSeconds(1.5f);  // the first window is over, the second is not
  EXPECT_EQ(BodyLayer(p), Layers::IgnoreCollision);
  RunSeconds(1.6f);
  EXPECT_EQ(BodyLayer(p), Layers::Default);
}

TEST_F(RacerRecoveryTest, AKnockedOutRacerStaysClearOfTheOthersAfterARespawn) {
  StartRace([](RaceManager& r) { r.raceType = RaceType::Checkpoints; });
  Statistics* p = playerStats();
  ASSERT_TRUE(RunUntil([p] { return p->knockedOut; }, 15.0f));
  EXPECT_EQ(BodyLayer(p), Layers::IgnoreCollision);
  race().RespawnRacer(p->transform(), p->path[1]->transform(), 3.0f);
  RunSeconds(3.5f);
  EXPECT_EQ(BodyLayer(p), Layers::IgnoreCollision);
}

TEST_F(RacerRecoveryTest, DrivingAgainstTheRouteAtSpeedIsWrongWayAfterASecond) {
  for (float speed : {-10.0f, -4.0f}) {
    SCOPED_TRACE(speed);
    RestartTest();
    options_.playerSpeed = speed;
    StartRace();
    Statistics* p = playerStats();
    RunSeconds(0.9f);
    EXPECT_FALSE(p->goingWrongway);
    RunSeconds(0.2f);
    EXPECT_EQ(p->goingWrongway, speed == -10.0f);
    RunSeconds(10.0f);
    EXPECT_EQ(p->goingWrongway, speed == -10.0f);
    EXPECT_EQ(playerMover()->teleports, 0);  // no forced respawn by default
    TearDown();
  }
}

TEST_F(RacerRecoveryTest, ForcedWrongWayRespawnPutsTheRacerBackAfterFiveSeconds) {
  options_.playerSpeed = -10.0f;
  StartRace([](RaceManager& r) { r.forceWrongwayRespawn = true; });
  // One second to be going the wrong way, five more to be put back.
  RunSeconds(5.9f);
  EXPECT_EQ(playerMover()->teleports, 0);
  RunSeconds(0.3f);
  EXPECT_EQ(playerMover()->teleports, 1);
}

TEST_F(RacerRecoveryTest, AVehicleWithoutTheVehicleInterfaceIsReadAndMovedThroughItsBody) {
  StartRace();
  Statistics* p = playerStats();
  engine::Destroy(p->GetComponent<RouteMover>());
  auto* body = p->GetComponent<engine::Rigidbody>();
  body->isKinematic = false;
  body->useGravity = false;
  RunSeconds(0.02f);
  body->SetVelocity(-12.0f * p->transform()->forward());  // reversing down the route
  p->transform()->SetRotation(engine::Quat::LookRotation(-p->transform()->forward()));
  RunSeconds(1.2f);
  EXPECT_TRUE(p->goingWrongway);

  race().RespawnRacer(p->transform(), p->path[1]->transform(), 3.0f);
  RunSeconds(0.1f);
  EXPECT_LT(engine::Vec3::Magnitude(body->velocity()), 1e-3f);
  EXPECT_LT(engine::Vec3::Distance(p->transform()->position(), p->path[1]->transform()->position() +
                                                                   engine::Vector3(0, 0.1f, 0)),
            1e-3f);
}

TEST_F(RacerRecoveryTest, AStoppedRacersProgressSettlesJustAheadOfIt) {
  StartRace();
  RunSeconds(3.0f);
  Statistics* p = playerStats();
  RouteMover* car = playerMover();
  car->frozen = true;  // stops dead
  RunSeconds(2.0f);
  const ProgressTracker* tracker = p->GetComponent<ProgressTracker>();
  const float settled = tracker->progressDistance;
  RunSeconds(1.0f);
  EXPECT_FLOAT_EQ(tracker->progressDistance, settled);
  const engine::Vector3 ahead = tracker->progressPoint.position - p->transform()->position();
  const float along = engine::Vec3::Dot(ahead, tracker->progressPoint.direction);
  EXPECT_GE(along, 0.0f);
  EXPECT_LE(along, 5.0f);
  // The tracking point runs about 20 units ahead along the route.
  EXPECT_GT(engine::Vec3::Distance(p->target->transform()->position(), p->transform()->position()),
            15.0f);
}

}  // namespace
