// Particles and skid marks, simulated headless.
#include <cmath>

#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/skid_marks.h"
#include "engine/scene/game_object.h"
#include "render_fixture.h"

using namespace engine;

namespace {
ParticleSystem* MakeEmitter() {
  auto* go = GameObject::Create("Smoke");
  return go->AddComponent<ParticleSystem>();
}
}  // namespace

TEST_F(RenderTest, EmitterSpawnsAtItsRateLivesItsLifetimeAndStopsAtItsCap) {
  ParticleSystem* ps = MakeEmitter();
  ps->rate = 50.0f;
  ps->lifetime = 0.5f;
  ps->Play();
  Frames(1);   // Start
  Frames(10);  // 0.2 s: 10 particles
  EXPECT_NEAR(ps->particleCount(), 10, 1);
  Frames(40);  // a steady state of rate × lifetime (lifetimes vary ±20 %)
  EXPECT_GE(ps->particleCount(), 18);
  EXPECT_LE(ps->particleCount(), 31);
  ps->Stop();
  Frames(40);
  EXPECT_EQ(ps->particleCount(), 0) << "all gone after the longest lifetime";

  ps->maxParticles = 5;
  ps->Emit(20);
  EXPECT_EQ(ps->particleCount(), 5);
}

// Headless, with nobody asking for them, particles cost nothing: none are
// spawned, and those alive stop when the renderer goes.
TEST_F(RenderTest, WithoutARendererParticlesAreOnlySimulatedWhenAskedFor) {
  ParticleSystem* ps = MakeEmitter();
  ps->rate = 50.0f;
  ps->lifetime = 5.0f;
  ps->Play();
  Frames(11);
  ASSERT_GT(ps->particleCount(), 5);
  Renderer::visualsWithoutRenderer = false;
  ASSERT_FALSE(Renderer::VisualsRun());
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Emit(10);
  Frames(10);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isEmitting()) << "the emitter's own state is kept";
  Renderer::visualsWithoutRenderer = true;
  Frames(10);
  EXPECT_NEAR(ps->particleCount(), 10, 1) << "emits again at its rate";
}

// An idle emitter leaves the frame's Update calls; each way of giving it work
// again must bring it back.
TEST_F(RenderTest, AnIdleEmitterWakesForPlayEmitAndBeingSwitchedOn) {
  ParticleSystem* ps = MakeEmitter();
  ps->rate = 50.0f;
  ps->lifetime = 0.2f;
  Frames(20);  // idle long enough to have left the Update calls
  ASSERT_EQ(ps->particleCount(), 0);

  ps->Play();
  Frames(10);
  EXPECT_NEAR(ps->particleCount(), 10, 1) << "Play";
  ps->Stop();
  Frames(30);
  ASSERT_EQ(ps->particleCount(), 0) << "the last ones age and go";
  Frames(20);

  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 5);
  Frames(30);
  EXPECT_EQ(ps->particleCount(), 0) << "emitted ones age although the emitter is not emitting";

  // Set emitting directly while its object is off, then switched on by
  // activating the object (as the finish line's sparkles are), after idling.
  auto* go = GameObject::Create("Sparkles");
  auto* fx = go->AddComponent<ParticleSystem>();
  fx->rate = 50.0f;
  fx->lifetime = 5.0f;
  Frames(10);
  go->SetActive(false);
  fx->emitting = true;
  Frames(10);
  go->SetActive(true);
  Frames(10);
  EXPECT_NEAR(fx->particleCount(), 10, 1) << "switched on";
}

TEST_F(RenderTest, ParticlesMoveInWorldSpaceUnderGravity) {
  ParticleSystem* ps = MakeEmitter();
  ps->startSpeed = 0.0f;
  ps->gravity = 10.0f;
  ps->lifetime = 10.0f;
  ps->Emit(1);
  Frames(1);
  ps->transform()->SetPosition({100, 0, 0});  // the emitter moves on; its smoke stays
  Frames(50);                                 // ~1 s of fall
  ASSERT_EQ(ps->particleCount(), 1);
  const auto& p = ps->particles()[0];
  EXPECT_NEAR(p.position.x, 0.0f, 1e-4f);
  EXPECT_NEAR(p.velocity.y, -10.0f * 1.02f, 0.3f);
  EXPECT_LT(p.position.y, -4.0f);
}

TEST_F(RenderTest, EffectsDoNotDrawFromTheGamesRandomSource) {
  Random::InitState(42);
  const float expected = Random::Range(0.0f, 1.0f);
  Random::InitState(42);
  ParticleSystem* ps = MakeEmitter();
  ps->spread = 1.0f;
  ps->Emit(50);
  ps->Play();
  Frames(20);
  EXPECT_EQ(Random::Range(0.0f, 1.0f), expected);
}

TEST_F(RenderTest, SkidMarksContinueAStripAndSkipTinyMoves) {
  auto* marks = GameObject::Create("Skids")->AddComponent<SkidMarks>();
  const int a = marks->AddSkidMark({0, 0, 0}, Vec3::up, 1.0f, -1);
  const int b = marks->AddSkidMark({0, 0, 1}, Vec3::up, 0.5f, a);
  EXPECT_EQ(marks->AddSkidMark({0, 0, 1.05f}, Vec3::up, 0.5f, b), b) << "under minDistance";
  ASSERT_EQ(marks->segments().size(), 2u);
  const auto& s = marks->segments()[static_cast<size_t>(b)];
  EXPECT_EQ(s.previous, a);
  EXPECT_NEAR(s.position.y, marks->groundOffset, 1e-6f);
  // Across a strip heading forward is to the right.
  EXPECT_NEAR(s.tangent.x, 1.0f, 1e-5f);
  EXPECT_NEAR(marks->segments()[static_cast<size_t>(a)].tangent.x, 1.0f, 1e-5f)
      << "the first segment takes the strip's direction";
  // A jump (a respawn) starts a new strip.
  const int c = marks->AddSkidMark({50, 0, 1}, Vec3::up, 0.5f, b);
  EXPECT_EQ(marks->segments()[static_cast<size_t>(c % marks->maxMarks)].previous, -1);
}

TEST_F(RenderTest, ReusedSlotsNeverJoinAnotherWheelsMarks) {
  auto* marks = GameObject::Create("Skids")->AddComponent<SkidMarks>();
  marks->maxMarks = 4;
  // Wheel A lays one segment and stops; wheel B laps the ring beside it.
  const int a = marks->AddSkidMark({0, 0, 0}, Vec3::up, 1.0f, -1);
  int b = -1;
  for (int i = 0; i < 4; ++i)
    b = marks->AddSkidMark({1.0f, 0, 0.5f * static_cast<float>(i + 1)}, Vec3::up, 1.0f, b);
  // A's slot now holds one of B's segments: A must start afresh.
  const uint64_t before = marks->version();
  const int a2 = marks->AddSkidMark({0, 0, 0.5f}, Vec3::up, 1.0f, a);
  EXPECT_GT(marks->version(), before);
  EXPECT_EQ(marks->segments()[static_cast<size_t>(a2 % 4)].previous, -1);
  EXPECT_EQ(marks->segments().size(), 4u);
  // B goes on from its own last segment.
  const int b2 = marks->AddSkidMark({1.0f, 0, 2.5f}, Vec3::up, 1.0f, b);
  EXPECT_EQ(marks->segments()[static_cast<size_t>(b2 % 4)].previous, b % 4);
}
