#pragma once
// Scenes registered by name with a builder. Loading replaces the active
// scene at the end of the frame; an asynchronous load runs its builder a
// step per frame, so its progress (0..1) grows while the scene is built.
// Scene names come from a fixed registry: unknown or path-like names are
// refused with an error.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/scene.h"

namespace engine {

// A scene builder that yields its progress (0..1) between steps:
//   SceneBuild BuildTrack(Scene& s) { ...; co_yield 0.5f; ...; }
class SceneBuild {
 public:
  struct promise_type {
    float progress = 0.0f;
    SceneBuild get_return_object() {
      return SceneBuild(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    std::suspend_always yield_value(float p) noexcept {
      progress = p;
      return {};
    }
    void return_void() const noexcept {}
    void unhandled_exception() const noexcept;
  };
  SceneBuild(SceneBuild&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  SceneBuild(const SceneBuild&) = delete;
  ~SceneBuild() {
    if (handle_) handle_.destroy();
  }
  // Runs to the next yield; false once the builder has finished.
  bool Step();
  float progress() const { return handle_ ? handle_.promise().progress : 1.0f; }

 private:
  explicit SceneBuild(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

using SceneBuilder = std::function<void(Scene&)>;
using SteppedSceneBuilder = std::function<SceneBuild(Scene&)>;

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // When false, the built scene waits at progress 0.9 until allowed.
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  float progress_ = 0.0f;
  bool done_ = false;
};

class SceneManager {
 public:
  // `builder` is either a plain function of the scene, or one returning a
  // SceneBuild that yields its progress.
  template <class F>
  static void RegisterScene(std::string name, F builder) {
    if constexpr (std::is_same_v<std::invoke_result_t<F, Scene&>, SceneBuild>) {
      RegisterStepped(std::move(name), SteppedSceneBuilder(std::move(builder)));
    } else {
      RegisterPlain(std::move(name), SceneBuilder(std::move(builder)));
    }
  }
  static void RegisterPlain(std::string name, SceneBuilder builder);
  static void RegisterStepped(std::string name, SteppedSceneBuilder builder);
  static bool HasScene(std::string_view name);
  static std::vector<std::string> SceneNames();

  // Replaces the active scene at the end of this frame. False (and an
  // error logged) for a name not registered.
  static bool LoadScene(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  // Loads at once; for start-up and tests, outside the frame loop's phases.
  static bool LoadSceneNow(std::string_view name);

  static Scene* GetActiveScene();
  static Scene& PersistentScene();
  // Hierarchies kept outside any running scene (vehicle templates).
  static Scene& TemplatesScene();
  // Scenes that run this frame: the persistent one, then the active one.
  static std::vector<Scene*> RunningScenes();

  // Called by the frame loop at the end of each frame.
  static void ProcessPendingLoad();
  // Unloads everything and forgets the registry (end of a run, tests).
  static void Shutdown();
  static void ClearRegistry();
};

}  // namespace engine
