// The world's broadphase beside Bullet's own: both are given the same
// proxies and the same box updates (a field of still boxes, movers that
// drive over it at different speeds, stop for a while so they join the
// still tree and start again, jump, and leave and come back) and after
// every step both must hold the same pairs in the same order. A listed
// still leaf missed or met in another order, a pair not offered again
// after the clean-up could drop it, or a list kept past a change of the
// still tree shows as a difference.
#include "engine/physics/pair_search.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::physics_detail::GameBroadphase;

// Turns away pairs of two still boxes and, as layers would, pairs of a
// mover with every fifth still box.
struct Filter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    const auto tag = [](btBroadphaseProxy* p) {
      return static_cast<int>(reinterpret_cast<intptr_t>(p->m_clientObject));
    };
    const int ta = tag(a), tb = tag(b);
    if (ta >= 0 && tb >= 0) return false;  // both still
    const int still = ta >= 0 ? ta : tb;
    return still < 0 || still % 5 != 0;
  }
};

// Back and forth: out for 100 steps, back for 100.
btScalar Travel(int step) {
  const int s = step % 200;
  return btScalar(s < 100 ? s : 200 - s);
}

struct Mover {
  btVector3 start, velocity, half;
  int pauseFrom, pauseFor;  // steps without an update (it joins the still tree)
  int jumpAt;               // a step where it jumps far away
};

// The same proxies in two broadphases.
struct Pair {
  btDbvtBroadphase bullet;
  GameBroadphase game;
  Filter filter;
  std::vector<btBroadphaseProxy*> bulletProxies, gameProxies;

  Pair() {
    bullet.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    game.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  }
  ~Pair() {
    for (size_t i = 0; i < bulletProxies.size(); ++i) Destroy(i);
  }
  size_t Create(const btVector3& lo, const btVector3& hi, int tag) {
    void* user = reinterpret_cast<void*>(static_cast<intptr_t>(tag));
    bulletProxies.push_back(bullet.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, user, 1, -1, nullptr));
    gameProxies.push_back(game.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, user, 1, -1, nullptr));
    return bulletProxies.size() - 1;
  }
  void Destroy(size_t i) {
    if (!bulletProxies[i]) return;
    bullet.destroyProxy(bulletProxies[i], nullptr);
    game.destroyProxy(gameProxies[i], nullptr);
    bulletProxies[i] = gameProxies[i] = nullptr;
  }
  void Move(size_t i, const btVector3& lo, const btVector3& hi) {
    if (!bulletProxies[i]) return;
    bullet.setAabb(bulletProxies[i], lo, hi, nullptr);
    game.setAabb(gameProxies[i], lo, hi, nullptr);
  }
  void Step() {
    bullet.calculateOverlappingPairs(nullptr);
    game.calculateOverlappingPairs(nullptr);
  }
};

std::string Pairs(btBroadphaseInterface& bp) {
  std::string out;
  btBroadphasePairArray& pairs = bp.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i)
    out += std::to_string(pairs[i].m_pProxy0->m_uniqueId) + "-" +
           std::to_string(pairs[i].m_pProxy1->m_uniqueId) + " ";
  return out;
}

TEST(PairSearch, SamePairsInTheSameOrderAsBullet) {
  Pair world;
  // A field of still boxes of mixed sizes, 8 m apart.
  int tag = 0;
  for (int x = 0; x < 12; ++x)
    for (int z = 0; z < 8; ++z) {
      const btVector3 centre(x * 8.0f, 0, z * 8.0f);
      const btVector3 half(2.0f + (x * 7 + z * 3) % 5, 1.0f, 2.0f + (x + z * 5) % 4);
      world.Create(centre - half, centre + half, tag++);
    }
  const std::vector<Mover> movers = {
      {{-5, 0.5f, 3}, {0.9f, 0, 0.05f}, {1, 0.6f, 2}, 1000, 0, -1},
      {{90, 0.5f, 10}, {-0.6f, 0, 0.3f}, {1, 0.6f, 2}, 120, 40, -1},
      {{20, 0.5f, 60}, {0.2f, 0, -0.7f}, {0.8f, 0.5f, 1.8f}, 60, 10, 150},
      {{40, 0.5f, 30}, {0.01f, 0, 0.02f}, {1.2f, 0.6f, 2.5f}, 200, 30, -1},  // slow
      {{10, 0.5f, 20}, {0.5f, 0, 0.5f}, {1, 0.6f, 2}, 1000, 0, 90},
  };
  std::vector<size_t> ids;
  for (size_t m = 0; m < movers.size(); ++m) {
    const Mover& mv = movers[m];
    ids.push_back(world.Create(mv.start - mv.half, mv.start + mv.half, -1 - static_cast<int>(m)));
  }
  world.Step();
  ASSERT_EQ(Pairs(world.bullet), Pairs(world.game));
  size_t lastTag = static_cast<size_t>(tag);
  for (int step = 1; step <= 500; ++step) {
    for (size_t m = 0; m < movers.size(); ++m) {
      const Mover& mv = movers[m];
      if (step >= mv.pauseFrom && step < mv.pauseFrom + mv.pauseFor) continue;
      btVector3 at = mv.start + mv.velocity * Travel(step);
      if (step >= mv.jumpAt && mv.jumpAt >= 0) at += btVector3(-40, 0, 25);
      world.Move(ids[m], at - mv.half, at + mv.half);
    }
    // A still box leaves and another comes, as a rebuilt part would.
    if (step == 200) {
      world.Destroy(40);
      const btVector3 centre(44, 0, 36), half(6, 1, 6);
      world.Create(centre - half, centre + half, static_cast<int>(lastTag++));
    }
    // A mover leaves the world and comes back.
    if (step == 250) world.Destroy(ids[0]);
    if (step == 260) {
      const Mover& mv = movers[0];
      const btVector3 at = mv.start + mv.velocity * Travel(step);
      ids[0] = world.Create(at - mv.half, at + mv.half, -1);
    }
    world.Step();
    ASSERT_EQ(Pairs(world.bullet), Pairs(world.game)) << "after step " << step;
  }
  // Searches came from kept lists, and known pairs were not offered again.
  EXPECT_GT(world.game.listedSearches(), world.game.listsMade());
  EXPECT_GT(world.game.offersSkipped(), 0u);
}

}  // namespace
