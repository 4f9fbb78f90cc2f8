#pragma once
// A race-like scene for the renderer's demo and benchmark: a 3 km closed
// track (road, kerbs, barriers, in sections) on grass, trees, eight cars
// driving round it, tyre smoke, skid marks, 3D text over the start, a HUD
// with Chinese texts and a nitro bar, and a chase camera on the first car.
#include <string>

namespace engine {
class Scene;
}

struct DemoSceneOptions {
  std::string environment = "Day";  // Day, Night, Evening, Mountains
  int cars = 8;
  float trackLength = 3000.0f;  // metres
  bool hud = true;
};

void BuildDemoScene(engine::Scene& scene, const DemoSceneOptions& options);
// Registers the scene as "RenderDemo".
void RegisterDemoScene(const DemoSceneOptions& options);
