/*
 * Holds all scene state in one static State: a registry of builders by name, the active,
 * persistent and templates scenes, and a single slot for a pending load. LoadScene and
 * LoadSceneAsync only fill that slot, and a newer request replaces an older one.
 * ProcessPendingLoad empties it, either through LoadSceneNow or by stepping the builder until the
 * scene can be switched in. Plain and stepped builders both run as SceneBuild coroutines, so one
 * stepping loop serves both.
 */
#include "engine/scene/scene_manager.h"

#include <map>
#include <optional>
#include <variant>

#include "engine/core/log.h"

namespace engine {
namespace {

struct Entry {
  std::variant<SceneBuilder, SteppedSceneBuilder> builder;
};

struct Pending {
  std::string name;
  std::shared_ptr<AsyncOperation> operation;  // null for a plain LoadScene
  std::unique_ptr<Scene> scene;               // being built (async)
  // Declared after the scene so that it is destroyed first: the coroutine frame holds a reference
  // to that scene.
  std::unique_ptr<SceneBuild> build;
  bool built = false;
};

struct State {
  // The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, Entry, std::less<>> registry;
  std::unique_ptr<Scene> active;
  std::unique_ptr<Scene> persistent;
  std::unique_ptr<Scene> templates;
  std::unique_ptr<Pending> pending;
};

State& S() {
  static State state;
  return state;
}

bool ValidName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

// The pointer aims into a map node, so it survives later registrations but not ClearRegistry.
const Entry* Lookup(std::string_view name) {
  if (!ValidName(name)) {
    Log::Error("Scene name refused: '" + std::string(name) + "'");
    return nullptr;
  }
  auto it = S().registry.find(name);
  if (it == S().registry.end()) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
    return nullptr;
  }
  return &it->second;
}

// The builder is taken by value so the coroutine frame owns its copy. Nothing runs until the first
// Step, which then does the whole build and returns false.
SceneBuild RunPlain(SceneBuilder builder, Scene& scene) {
  builder(scene);
  co_return;
}

SceneBuild MakeBuild(const Entry& entry, Scene& scene) {
  if (auto* plain = std::get_if<SceneBuilder>(&entry.builder)) return RunPlain(*plain, scene);
  return std::get<SteppedSceneBuilder>(entry.builder)(scene);
}

// The old scene is unloaded while it is still the active one. The new scene is stored before
// Activate, so hooks that call GetActiveScene find their own scene.
void Switch(std::unique_ptr<Scene> next) {
  State& s = S();
  if (s.active) s.active->Unload();
  s.active = std::move(next);
  s.active->Activate();
}

}  // namespace

// Returning normally takes the coroutine to its final suspend point, so Step then returns false as
// it does after an ordinary finish.
void SceneBuild::promise_type::unhandled_exception() const noexcept {
  Log::Error("scene builder stopped by an exception");
}

bool SceneBuild::Step() {
  // Resuming a finished coroutine is undefined behaviour, hence the done() test.
  if (!handle_ || handle_.done()) return false;
  handle_.resume();
  return !handle_.done();
}

void SceneManager::RegisterPlain(std::string name, SceneBuilder builder) {
  S().registry[std::move(name)] = Entry{std::move(builder)};
}

void SceneManager::RegisterStepped(std::string name, SteppedSceneBuilder builder) {
  S().registry[std::move(name)] = Entry{std::move(builder)};
}

bool SceneManager::HasScene(std::string_view name) {
  return S().registry.find(name) != S().registry.end();
}

std::vector<std::string> SceneManager::SceneNames() {
  std::vector<std::string> names;
  for (const auto& [name, entry] : S().registry) names.push_back(name);
  return names;
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!Lookup(name)) return false;
  auto p = std::make_unique<Pending>();
  p->name = std::string(name);
  S().pending = std::move(p);
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  const Entry* entry = Lookup(name);
  if (!entry) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  auto p = std::make_unique<Pending>();
  p->name = std::string(name);
  p->operation = op;
  p->scene = std::make_unique<Scene>(std::string(name));
  p->build = std::make_unique<SceneBuild>(MakeBuild(*entry, *p->scene));
  S().pending = std::move(p);
  return op;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
  const Entry* entry = Lookup(name);
  if (!entry) return false;
  auto scene = std::make_unique<Scene>(std::string(name));
  SceneBuild build = MakeBuild(*entry, *scene);
  while (build.Step()) {
  }
  // Dropped before Switch, so a load requested by the new scene's hooks stays queued for the next
  // ProcessPendingLoad.
  S().pending.reset();
  Switch(std::move(scene));
  return true;
}

void SceneManager::ProcessPendingLoad() {
  State& s = S();
  if (!s.pending) return;
  Pending& p = *s.pending;
  if (!p.operation) {
    // Copied because the reset on the next line destroys p.
    const std::string name = p.name;
    s.pending.reset();
    LoadSceneNow(name);
    return;
  }
  // One builder step per frame, so the progress bar moves.
  if (!p.built) {
    p.built = !p.build->Step();
    // Building fills the first 0.9 of the bar: a yield of 0.5 shows as 0.45, and a finished build
    // shows 0.9.
    p.operation->progress_ = p.built ? 0.9f : std::min(0.9f, p.build->progress() * 0.9f);
  }
  if (p.built && p.operation->allowSceneActivation) {
    // The operation and the scene are taken out first, since the reset frees p. Completion is
    // reported only once Activate has returned.
    auto op = p.operation;
    auto scene = std::move(p.scene);
    s.pending.reset();
    Switch(std::move(scene));
    op->progress_ = 1.0f;
    op->done_ = true;
  }
}

Scene* SceneManager::GetActiveScene() { return S().active.get(); }

Scene& SceneManager::PersistentScene() {
  State& s = S();
  if (!s.persistent) {
    s.persistent = std::make_unique<Scene>("DontDestroyOnLoad", Scene::Kind::Persistent);
    s.persistent->Activate();
  }
  return *s.persistent;
}

// Unlike the persistent scene, this one is never activated here, so its objects don't run hooks.
Scene& SceneManager::TemplatesScene() {
  State& s = S();
  if (!s.templates) s.templates = std::make_unique<Scene>("Templates", Scene::Kind::Templates);
  return *s.templates;
}

std::vector<Scene*> SceneManager::RunningScenes() {
  State& s = S();
  std::vector<Scene*> out;
  if (s.persistent && !s.persistent->objects().empty()) out.push_back(s.persistent.get());
  if (s.active && s.active->running()) out.push_back(s.active.get());
  return out;
}

void SceneManager::Shutdown() {
  State& s = S();
  s.pending.reset();
  if (s.active) s.active->Unload();
  s.active.reset();
  if (s.persistent) s.persistent->Unload();
  s.persistent.reset();
  if (s.templates) s.templates->Unload();
  s.templates.reset();
}

void SceneManager::ClearRegistry() { S().registry.clear(); }

}  // namespace engine
