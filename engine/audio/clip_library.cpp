/*
 * Turns a clip name into a clip and keeps it for later requests. A request goes from the cache to
 * the name check, then to a WAV file, then to the built-in recipes, and only a clip that was found
 * is stored. The cached clips and the names already warned about live in two function-local
 * statics, which are emptied together so that a fresh start also warns afresh.
 */
#include "engine/audio/clip_library.h"

#include <filesystem>
#include <map>
#include <set>

#include "engine/audio/builtin_clips.h"
#include "engine/audio/wav_file.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace engine {
namespace {
using audio_detail::ClipRecipe;

const std::vector<ClipRecipe>& Recipes() {
  static const std::vector<ClipRecipe> all = [] {
    std::vector<ClipRecipe> r;
    for (auto part : {audio_detail::EngineSoundRecipes(), audio_detail::CueRecipes(),
                      audio_detail::EffectRecipes(), audio_detail::MusicRecipes()})
      r.insert(r.end(), part.begin(), part.end());
    return r;
  }();
  return all;
}

const ClipRecipe* FindRecipe(std::string_view name) {
  for (const ClipRecipe& r : Recipes())
    if (name == r.name) return &r;
  return nullptr;
}

// The name becomes part of a file path, so separators are refused to keep it a single file name
// directly inside the audio folder.
bool PlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

std::map<std::string, ClipPtr, std::less<>>& Cache() {
  static std::map<std::string, ClipPtr, std::less<>> cache;
  // A context that starts or ends drops every cached clip (and the names
  // already warned about), so a clip file changed between runs is read again.
  static const bool registered = [] {
    EngineContext::RegisterService(&cache, [] { ClipLibrary::Clear(); });
    return true;
  }();
  (void)registered;
  return cache;
}

std::set<std::string, std::less<>>& Warned() {
  static std::set<std::string, std::less<>> warned;
  return warned;
}

// One warning per name, whatever the reason: a bad file with no recipe behind it logs the file
// error, and the "no sound clip named" text that follows is dropped.
void WarnOnce(std::string_view name, const std::string& text) {
  if (Warned().insert(std::string(name)).second) Log::Warning(text);
}
}  // namespace

ClipPtr ClipLibrary::Get(std::string_view name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  if (!PlainName(name)) {
    WarnOnce(name, "sound clip name refused: '" + std::string(name) + "'");
    return nullptr;
  }
  ClipPtr clip;
  const std::string path = Resources::ContentDirectory() + "/audio/" + std::string(name) + ".wav";
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) {
    WavResult loaded = WavFile::Load(path, std::string(name));
    if (loaded)
      clip = loaded.clip;
    else
      WarnOnce(name, "sound file not used: " + loaded.error);
  }
  // Also reached when the file exists but fails to load, so an unreadable recording falls back to
  // the recipe.
  if (!clip) {
    if (const ClipRecipe* recipe = FindRecipe(name)) clip = recipe->make();
  }
  if (!clip) {
    WarnOnce(name, "no sound clip named '" + std::string(name) + "'");
    return nullptr;
  }
  cache.emplace(std::string(name), clip);
  return clip;
}

std::vector<ClipPtr> ClipLibrary::GetAll(const std::vector<std::string>& names) {
  std::vector<ClipPtr> out;
  // Skipped names leave no gap: three names with the second unknown give two clips, so positions
  // need not match those in the list.
  for (const std::string& n : names)
    if (ClipPtr c = Get(n)) out.push_back(std::move(c));
  return out;
}

bool ClipLibrary::IsBuiltIn(std::string_view name) { return FindRecipe(name) != nullptr; }

bool ClipLibrary::Loops(std::string_view name) {
  const ClipRecipe* r = FindRecipe(name);
  // Describes the recipe, even when a file has replaced its sound.
  return r && r->loops;
}

std::vector<std::string> ClipLibrary::BuiltInNames() {
  std::vector<std::string> names;
  for (const ClipRecipe& r : Recipes()) names.emplace_back(r.name);
  return names;
}

void ClipLibrary::Clear() {
  Cache().clear();
  Warned().clear();
}

}  // namespace engine
