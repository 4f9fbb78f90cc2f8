// The world's step beside Bullet's own: the same bodies stepped in both
// worlds end at bit for bit the same poses and velocities. Bodies without a
// swept-contact threshold skip Bullet's look-ahead for swept contacts; a
// fast ball with one must still be stopped by a thin wall as in Bullet's
// world (a look-ahead left out lets it tunnel through).
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/world_impl.h"

namespace {

using engine::physics_detail::GameDynamicsWorld;

struct Parts {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
};

// A thin wall, a resting box and a ball thrown at the wall.
template <class World>
struct Scene {
  Parts parts;
  World world{&parts.dispatcher, &parts.broadphase, &parts.solver, &parts.config};
  btBoxShape wallShape{btVector3(5, 5, 0.05f)}, boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape ballShape{0.1f};
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  explicit Scene(btScalar sweptThreshold) {
    world.setGravity(btVector3(0, -9.81f, 0));
    Add(0, &wallShape, btVector3(0, 0, 10));
    Add(0, &wallShape, btVector3(0, -5.05f, 0), btQuaternion(btVector3(1, 0, 0), SIMD_HALF_PI));
    btRigidBody* box = Add(2, &boxShape, btVector3(1, -4.5f, 0));
    box->setAngularVelocity(btVector3(0.3f, 1.1f, 0));
    btRigidBody* ball = Add(1, &ballShape, btVector3(0, 0, 0));
    ball->setLinearVelocity(btVector3(0, 0, 400));  // 8 m a step: past the wall in one
    ball->setCcdMotionThreshold(sweptThreshold);
    ball->setCcdSweptSphereRadius(0.05f);
  }
  ~Scene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  btRigidBody* Add(btScalar mass, btCollisionShape* shape, const btVector3& at,
                   const btQuaternion& turn = btQuaternion::getIdentity()) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
    ci.m_startWorldTransform = btTransform(turn, at);
    bodies.push_back(std::make_unique<btRigidBody>(ci));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }
};

TEST(WorldStep, SameMotionAsBulletsWorld) {
  for (const btScalar threshold : {btScalar(0), btScalar(0.01f)}) {
    Scene<btDiscreteDynamicsWorld> bullet(threshold);
    Scene<GameDynamicsWorld> game(threshold);
    for (int step = 0; step < 60; ++step) {
      bullet.world.stepSimulation(0.02f, 0, 0.02f);
      game.world.stepSimulation(0.02f, 0, 0.02f);
      for (size_t i = 0; i < bullet.bodies.size(); ++i) {
        const btRigidBody& x = *bullet.bodies[i];
        const btRigidBody& y = *game.bodies[i];
        for (int k = 0; k < 3; ++k) {
          ASSERT_EQ(x.getWorldTransform().getOrigin()[k], y.getWorldTransform().getOrigin()[k])
              << "threshold " << threshold << " body " << i << " step " << step;
          ASSERT_EQ(x.getLinearVelocity()[k], y.getLinearVelocity()[k]);
          ASSERT_EQ(x.getAngularVelocity()[k], y.getAngularVelocity()[k]);
        }
      }
    }
    // With a threshold the wall stops the ball; without one it goes through.
    const btScalar ballZ = game.bodies.back()->getWorldTransform().getOrigin().z();
    if (threshold > 0)
      EXPECT_LT(ballZ, 10);
    else
      EXPECT_GT(ballZ, 10);
  }
}

}  // namespace
