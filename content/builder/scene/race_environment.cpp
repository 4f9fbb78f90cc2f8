/*
 * Builds the switcher object that holds one entry of sky, sun, fog, ambient light and scenery
 * lists for each environment look. The looks come from GameContent, adjusted by the track when one
 * is given, and the scenery names are resolved against the level objects, which must therefore
 * exist already. The first entry also supplies the scene's starting sky and fog.
 */
#include "content/builder/scene/race_environment.h"

#include "content/builder/scene/game_content.h"
#include "engine/core/log.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/scene/game_object.h"
#include "menu/environment/skybox_switcher.h"

namespace content {
namespace {

// The named scenery group of every level object (Decor's children).
std::vector<engine::Ref<engine::GameObject>> Groups(const std::vector<std::string>& names,
                                                    const std::vector<LevelObject>& levels) {
  std::vector<engine::Ref<engine::GameObject>> out;
  for (const LevelObject& level : levels) {
    // A level without "Decor", or without a named group, simply adds nothing. Two names over three
    // levels give at most six refs.
    engine::Transform* decor = level.root->transform()->Find("Decor");
    if (!decor) continue;
    for (const std::string& name : names)
      if (engine::Transform* group = decor->Find(name)) out.emplace_back(group->gameObject());
  }
  return out;
}

}  // namespace

// Makes a new sky on each call, so changing one entry's sky leaves the look and other skies alone.
engine::SkyPtr MakeSky(const EnvironmentLook& look) {
  auto sky = std::make_shared<engine::Sky>();
  const SkyLook& s = look.sky;
  sky->name = look.name;
  sky->zenith = s.zenith;
  sky->horizon = s.horizon;
  sky->ground = s.ground;
  sky->horizonSharpness = s.horizonSharpness;
  sky->sunColor = s.sunColor;
  sky->sunSize = s.sunSize;
  sky->sunGlow = s.sunGlow;
  sky->stars = s.stars;
  sky->mountains = s.mountains;
  sky->mountainColor = s.mountainColor;
  sky->mountainHeight = s.mountainHeight;
  return sky;
}

SkyboxSwitcher* BuildRaceEnvironment(engine::Scene& scene, const BuiltTrack* track,
                                     const std::vector<LevelObject>& levels) {
  const std::vector<EnvironmentLook>& shared = GameContent::Instance().environmentLooks();
  Loaded<std::vector<EnvironmentLook>> resolved =
      track ? ResolveTrackLooks(shared, track->layout.data()) : shared;
  // A track whose changes do not resolve still gets a full set of environments, the shared looks
  // unchanged.
  if (!resolved) engine::Log::Error(resolved.error().ToString());
  const std::vector<EnvironmentLook>& looks = resolved ? resolved.value() : shared;

  engine::GameObject* root = scene.CreateGameObject("Skybox Switcher");
  auto* switcher = root->AddComponent<SkyboxSwitcher>();
  for (const EnvironmentLook& look : looks) {
    GameplaySkybox entry;
    // The entry is identified by the look's number and not its place in the list, so the numbers
    // must match the enum's values.
    entry.environment = static_cast<EnvironmentEnum>(look.number);
    entry.Sky = MakeSky(look);
    engine::GameObject* sun = scene.CreateGameObject("Sun " + look.name, root->transform());
    sun->transform()->SetRotation(engine::Quat::Euler(look.sunPitch, look.sunYaw, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->color = look.sunColor;
    light->intensity = look.sunIntensity;
    // Each look has its own sun, and left active their lights would add up.
    sun->SetActive(false);
    entry.Light = sun;
    entry.enableFog = look.fog;
    entry.fogColor = look.fogColor;
    entry.fogStartDistance = look.fogStart;
    entry.fogEndDistance = look.fogEnd;
    entry.ambientLight = look.ambient;
    entry.ambientIntensity = look.ambientIntensity;
    entry.carLamps = look.headlights;
    // Copies, because the lamp groups are edited below and the looks are const.
    std::vector<std::string> show = look.show, hide = look.hide;
    // The lamps' own flag wins over a scenery list that forgot them.
    for (const char* lampGroup : {"Lamp Glow", "Lamp Lights"}) {
      // Taking the name out of both lists first means it ends up in exactly one, once. If lamps is
      // false and show names "Lamp Glow", the name leaves show and is added to hide.
      std::erase(show, lampGroup);
      std::erase(hide, lampGroup);
      (look.lamps ? show : hide).emplace_back(lampGroup);
    }
    // Resolved only after the lamp names are settled, since later edits to the name lists would
    // not reach these refs.
    entry.objectsToEnable = Groups(show, levels);
    entry.objectsToDisable = Groups(hide, levels);
    switcher->skyboxs.push_back(std::move(entry));
  }
  // Until the switcher applies one at the start (and if it applies none),
  // the scene has the first look's sky and fog and a daylight sun.
  if (!looks.empty()) {
    engine::RenderSettings& rs = engine::RenderSettings::Of(scene);
    // This is the same sky object the first entry holds, not a copy, so a change made through
    // either shows in both.
    rs.skybox = switcher->skyboxs.front().Sky;
    rs.fog = looks.front().fog;
    rs.fogColor = looks.front().fogColor;
    rs.fogStartDistance = looks.front().fogStart;
    rs.fogEndDistance = looks.front().fogEnd;
  }
  return switcher;
}

}  // namespace content
