// What one engine context leaves behind (a scene, a routine, a pref, a
// registered scene builder, a playing sound, a service's state...) is gone
// for the next one, and a run reset inside one context keeps what the
// program set up.
#include "engine/core/engine_context.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/app/application.h"
#include "engine/app/data_directory.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_library.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/input/input_simulator.h"
#include "engine/physics/physics.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "engine/routines/scheduler.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "engine/services/local_ad_service.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/tween.h"

using namespace engine;

namespace {

// Counts its routine's steps; the routine never ends by itself.
class Ticker : public Behaviour {
  ENGINE_COMPONENT(Ticker)
 public:
  // Static, so the count can still be read in the next context, when the Ticker itself is gone. It
  // is not set back between contexts, which is why the check below looks for growth and not for
  // zero.
  static inline int ticks = 0;
  Routine Tick() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
};

// A routine that belongs to no behaviour: only the end of a run stops it.
int gDetachedTicks = 0;
// The count goes up before the first wait and then once for each time the routine is resumed, so a
// count that stands still over some frames means that nothing resumes it.
Routine DetachedTick() {
  for (;;) {
    ++gDetachedTicks;
    co_await NextFrame();
  }
}

// A scene named "Left" with one object, loaded and running.
void LoadLeftScene() {
  // ASSERT_TRUE returns from this helper alone, not from the test that called it; the object is
  // then not created and the caller goes on.
  SceneManager::RegisterScene("Left", [](Scene&) {});
  ASSERT_TRUE(SceneManager::LoadSceneNow("Left"));
  GameObject::Create("Left Object");
}

// A service of the test's own, registered the way a module registers one.
int gServiceValue = 0;
// The constant exists for its initializer, which registers the reset before any test runs. Nothing
// reads it, hence maybe_unused.
[[maybe_unused]] const bool kServiceReset =
    EngineContext::RegisterService(&gServiceValue, [] { gServiceValue = 0; });

// The process id keeps test programs that run side by side out of each other's store. Within one
// process the path stays the same, so the cleanup at the end of the test finds the file that the
// table row opened.
std::filesystem::path StoreFile() {
  return std::filesystem::temp_directory_path() /
         ("engine_context_prefs_" + std::to_string(getpid()) + ".db");
}

struct LeftState {
  const char* kind;
  // Leaves the state behind while a context lives.
  std::function<void()> leave;
  // Whether the state is there (run in the context that left it, then in
  // the next one).
  std::function<bool()> present;
};

// The lambdas capture nothing, so the two halves of a row can meet only through the engine's
// state, the counters above or the store file. A row passes when present() is true right after
// leave() and false in a fresh context.
const LeftState kLeftStates[] = {
    {"a loaded scene", [] { LoadLeftScene(); },
     [] {
       // Either trace is enough: the scene may be gone while its object can still be found, or the
       // other way round.
       Scene* s = SceneManager::GetActiveScene();
       return (s && s->name() == "Left") || GameObject::Find("Left Object") != nullptr;
     }},
    {"a registered scene builder",
     [] { SceneManager::RegisterScene("Builder Left Behind", [](Scene&) {}); },
     [] { return SceneManager::HasScene("Builder Left Behind"); }},
    {"a routine of a behaviour that survives loads",
     [] {
       GameObject* go = GameObject::Create("Ticker");
       // Without this a scene load could end the routine, and the row would no longer show that
       // the end of the context does it.
       DontDestroyOnLoad(go);
       go->AddComponent<Ticker>()->StartCoroutine(go->GetComponent<Ticker>()->Tick());
     },
     [] {
       // Two frames are run and the counts compared, because the total from the first context is
       // still there in the second. A routine that lives on adds to it; a stopped one leaves
       // before and after equal.
       const int before = Ticker::ticks;
       EngineContext::Get().Frames(2);
       return Ticker::ticks > before;
     }},
    {"a routine that belongs to no behaviour",
     [] { EngineContext::Get().routines().StartDetached(DetachedTick()); },
     [] {
       const int before = gDetachedTicks;
       EngineContext::Get().Frames(2);
       return gDetachedTicks > before;
     }},
    {"the clocks", [] { EngineContext::Get().Frames(10); },
     [] { return Time::time > 0.0 || Time::frameCount > 0; }},
    {"the time scale", [] { Time::timeScale = 0.0f; }, [] { return Time::timeScale != 1.0f; }},
    {"a pref", [] { PlayerPrefs::SetInt("Left Behind", 7); },
     [] { return PlayerPrefs::HasKey("Left Behind"); }},
    {"a preference store file", [] { ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()).usesFile()); },
     [] { return PlayerPrefs::StoreDescription() != "memory"; }},
    {"a playing sound and a quiet, paused listener",
     [] {
       ASSERT_EQ(AudioSystem::Instance().Open(AudioOutput::Loopback), AudioOutput::Loopback);
       GameObject* go = GameObject::Create("Sound");
       DontDestroyOnLoad(go);
       auto* source = go->AddComponent<AudioSource>();
       source->clip = ClipLibrary::Get(ClipLibrary::BuiltInNames().front());
       // A looping clip cannot run out before present() counts the voices.
       source->loop = true;
       source->Play();
       AudioListener::volume = 0.2f;
       AudioListener::pause = true;
     },
     [] {
       // One leftover of the three is enough to fail the next context: a voice, the volume of 0.2
       // or the pause.
       return AudioSystem::Instance().playingVoiceCount() > 0 || AudioListener::volume != 1.0f ||
              AudioListener::pause;
     }},
    {"a cached clip's warning", [] { ClipLibrary::Get("no such clip"); },
     [] {
       // Silence is the leftover here. In the first context leave() has used up the warning, so
       // nothing is logged and the result is true; a fresh cache warns again, the capture holds a
       // line and the result is false.
       LogCapture log;
       ClipLibrary::Get("no such clip");
       return log.lines().empty();  // warned once per cache, so a second time says nothing
     }},
    {"a held key",
     [] {
       InputSimulator::KeyDown(KeyCode::A);
       EngineContext::Get().Frame();
     },
     [] { return Input::GetKey(KeyCode::A); }},
    {"a back listener of the UI",
     [] {
       EventSystem::Reset();  // installs nothing: the UI is installed by its first canvas
       GameObject::Create("Canvas")->AddComponent<Canvas>();
       EventSystem::onBack.AddListener([] {});
     },
     [] { return EventSystem::onBack.listenerCount() > 0; }},
    {"a running tween",
     [] {
       GameObject* owner = GameObject::Create("Tween Owner");
       DontDestroyOnLoad(owner);
       // The delay is far longer than the test runs, so the tween is still waiting when it is
       // counted.
       Tween::Delay(owner, 100.0f, [] {});
     },
     [] { return Tween::activeCount() > 0; }},
    {"an ignored layer pair", [] { Physics::IgnoreLayerCollision(Layers::Default, Layers::Water); },
     [] { return Physics::GetIgnoreLayerCollision(Layers::Default, Layers::Water); }},
    {"an analytics event", [] { Analytics::Current().Event("left_behind"); },
     [] {
       MemoryAnalytics* memory = Analytics::CurrentMemory();
       // A null pointer counts as left behind too: the next context has to come up with the
       // in-memory service, and with no events in it.
       return memory == nullptr || !memory->events().empty();
     }},
    {"a random seed", [] { Random::InitState(99); }, [] { return Random::seed() != 1; }},
    {"a quit request", [] { Application::Quit(); }, [] { return Application::quitRequested(); }},
    {"visuals run without a renderer", [] { Renderer::visualsWithoutRenderer = true; },
     [] { return Renderer::visualsWithoutRenderer; }},
    {"a data directory override",
     [] { DataDirectory::SetOverride(std::filesystem::temp_directory_path() / "left_behind"); },
     [] { return DataDirectory::Path() != DataDirectory::DefaultPath(); }},
    {"a quiet log", [] { Log::SetStderrEnabled(false); },
     [] {
       // Only the stderr switch is left: write a line and see whether it
       // reached stderr.
       ::testing::internal::CaptureStderr();
       // With the switch still off the captured text is empty, which means true; a fresh context
       // has to let the line through.
       Log::Info("left behind?");
       return ::testing::internal::GetCapturedStderr().empty();
     }},
    {"an ad service", [] { Ads::SetCurrent(std::make_unique<LocalAdService>(LocalAdConfig{})); },
     [] { return Ads::Current() != nullptr; }},
    {"a registered service's state", [] { gServiceValue = 5; }, [] { return gServiceValue != 0; }},
};

TEST(EngineContext, WhatOneContextLeavesIsGoneInTheNext) {
  for (const LeftState& state : kLeftStates) {
    SCOPED_TRACE(state.kind);
    {
      // The braces matter: the first context has to be destroyed before the next one is made, or
      // the second half would not test what the destruction clears.
      EngineContext first;
      // Several rows create objects, so an active scene is loaded for them first.
      SceneManager::RegisterScene("Base", [](Scene&) {});
      ASSERT_TRUE(SceneManager::LoadSceneNow("Base"));
      // An ASSERT inside leave() ends just that lambda. The check of present() after it is what
      // stops the test when the setup went wrong.
      state.leave();
      ASSERT_TRUE(state.present()) << "the check does not see the state it looks for";
    }
    {
      EngineContext next;
      EXPECT_FALSE(state.present());
    }
  }
  // Both contexts are gone by now, so no store of theirs can still be using the file.
  std::filesystem::remove(StoreFile());
}

TEST(EngineContext, AResetRunEndsScenesAndRoutinesButKeepsBuildersAndServices) {
  EngineContext context;
  LoadLeftScene();
  context.routines().StartDetached(DetachedTick());
  PlayerPrefs::SetInt("Kept", 3);
  context.Frames(5);
  // Makes sure there are steps to clear, since a zero after the reset would otherwise prove
  // nothing.
  ASSERT_GT(context.fixedSteps(), 0u);

  context.ResetRun();
  EXPECT_EQ(SceneManager::GetActiveScene(), nullptr);
  EXPECT_EQ(GameObject::Find("Left Object"), nullptr);
  EXPECT_EQ(Time::time, 0.0);
  EXPECT_EQ(context.fixedSteps(), 0u);
  // Read after the reset, so the steps of the five earlier frames do not count. The two frames
  // below also show that the context still runs with no active scene.
  const int before = gDetachedTicks;
  context.Frames(2);
  EXPECT_EQ(gDetachedTicks, before) << "the routine went on after the reset";
  EXPECT_TRUE(SceneManager::HasScene("Left")) << "a program's second race needs its scenes";
  EXPECT_EQ(PlayerPrefs::GetInt("Kept"), 3);
}

TEST(EngineContext, ObjectsOfOneContextDoNotOutliveIt) {
  uint64_t before = 0;
  // Declared outside the context on purpose: the handle has to outlive the object it names. It
  // must then read as null, even though a second context is running.
  Ref<GameObject> left;
  {
    EngineContext context;
    // Taken before the scene is loaded, so it is the count of a bare context, and the next one
    // must start from the same number.
    before = context.liveObjects();
    LoadLeftScene();
    GameObject* kept = GameObject::Create("Kept Across Loads");
    DontDestroyOnLoad(kept);
    left = kept;
    ASSERT_GT(context.liveObjects(), before);
  }
  EngineContext next;
  EXPECT_EQ(next.liveObjects(), before);
  EXPECT_EQ(left.Get(), nullptr) << "a handle from the last context still reads an object";
}

}  // namespace
