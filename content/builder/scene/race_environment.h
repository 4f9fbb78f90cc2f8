#pragma once
// The race scene's environments: a "Skybox Switcher" object whose
// SkyboxSwitcher has one entry per look (Day, Night, Evening, Mountains, in
// that order, numbered 1..4) built from the shared looks with the
// track's changes: its sky, a sun object "Sun <name>" (inactive until
// chosen), fog and ambient light, whether the cars' lamps are lit, and the
// scenery groups of every level object it shows and hides. The switcher
// applies one when the scene starts.
#include <vector>

#include "content/builder/environment/environment_look.h"
#include "content/builder/scene/track_object.h"
#include "engine/render/sky.h"

class SkyboxSwitcher;

namespace content {

// The engine sky of a look.
engine::SkyPtr MakeSky(const EnvironmentLook& look);

// `track`: the scene's one track, whose changes to the looks apply; null
// for a scene that carries several (the tournament's), which takes the
// shared looks, since the level controller keeps one of them only later.
SkyboxSwitcher* BuildRaceEnvironment(engine::Scene& scene, const BuiltTrack* track,
                                     const std::vector<LevelObject>& levels);

}  // namespace content
