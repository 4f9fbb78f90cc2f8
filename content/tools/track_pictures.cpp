// Draws every shipped track from above and the cars side by side, into PNG
// files for docs/content/: content_track_pictures OUTPUT_DIR. Needs a
// display (run it under xvfb-run on a machine without one).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/builder/scene/game_content.h"
#include "content/builder/scene/track_object.h"
#include "content/builder/scene/track_picture.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"

namespace {

using engine::Vector3;

// Runs three frames of 1/60 s before the screenshot, so that the newly loaded scene has been drawn
// by then. A failure is printed and returned, and the caller can go on with the next picture.
bool Shoot(engine::GameWindow& window, const std::string& path) {
  for (int i = 0; i < 3; ++i) engine::FrameLoop::Frame(1.0f / 60.0f);
  std::string error;
  if (!window.renderer().Screenshot(path, &error)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  std::printf("wrote %s\n", path.c_str());
  return true;
}

}  // namespace

// Exits with 0 when all pictures were written, 1 when at least one failed, 2 for wrong arguments
// and 3 when no window opens.
int main(int argc, char** argv) {
  // Declared first, so it is destroyed last and outlives what the rest of main creates.
  engine::EngineContext context;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string out = argv[1];
  // The last argument 0 leaves a RACER_AUDIO that is already set in the environment as it is.
  setenv("RACER_AUDIO", "null", 0);
  engine::WindowOptions options;
  options.width = 1200;
  options.height = 900;
  options.vsync = false;
  options.resizable = false;
  std::string error;
  auto window = engine::GameWindow::Open(options, &error);
  if (!window) {
    std::fprintf(stderr, "no window: %s\n", error.c_str());
    return 3;
  }
  content::GameContent& content = content::GameContent::Instance();
  const content::ContentCatalogue& c = content.catalogue();
  bool ok = true;

  for (size_t i = 0; i < c.tracks.size(); ++i) {
    // Skipped tracks still count in i, because the same index picks the entry in the catalogue and
    // the built track.
    if (!c.tracks[i].usable()) continue;
    const content::BuiltTrack& track = content.track(i);
    // The scene function holds references to this round's track, so the scene has to be loaded
    // before the round ends. The name is registered again for each track.
    engine::SceneManager::RegisterScene("Picture", [&](engine::Scene& scene) {
      content::BuildLevelObject(scene, track, "Level");
      content::AddPictureLight(scene);
      content::AddTopDownCamera(
          scene, track.layout,
          static_cast<float>(options.width) / static_cast<float>(options.height));
    });
    engine::SceneManager::LoadSceneNow("Picture");
    // Shoot stands before && ok so that it runs even after an earlier failure; the other way
    // round, one failed picture would stop the rest.
    ok = Shoot(*window, out + "/" + c.tracks[i].entry.sceneName + ".png") && ok;
  }

  // The cars on the start of the first track, seen from the front left.
  engine::SceneManager::RegisterScene("Cars", [&](engine::Scene& scene) {
    const content::BuiltTrack& track = content.track(0);
    content::BuildLevelObject(scene, track, "Level");
    content::AddPictureLight(scene);
    const content::Station st = track.layout.At(30.0f);
    const auto& templates = content.playerTemplates();
    for (size_t k = 0; k < templates.size(); ++k) {
      // Centres the row on the track with 2.6 between cars: three cars stand at -2.6, 0 and 2.6,
      // two at -1.3 and 1.3. The subtraction of 1 from the unsigned size cannot wrap, as the loop
      // does not run for an empty list.
      const float across =
          (static_cast<float>(k) - 0.5f * static_cast<float>(templates.size() - 1)) * 2.6f;
      engine::GameObject* car = engine::Instantiate(templates[k].Get(), scene);
      // Each car also stands 1.5 further back than the one before, so the third is 3.0 behind the
      // first.
      car->transform()->SetPositionAndRotation(
          st.center + st.right * across + st.forward * (-1.5f * k),
          engine::Quat::LookRotation(st.forward, st.up));
    }
    engine::GameObject* go = scene.CreateGameObject("Camera");
    go->transform()->SetPosition(st.center + st.forward * 9.0f - st.right * 6.0f +
                                 engine::Vec3::up * 4.0f);
    // The camera is placed before it is turned, since the direction to the target depends on where
    // it stands.
    go->transform()->LookAt(st.center + st.forward * -3.0f);
    go->AddComponent<engine::Camera>()->fieldOfView = 50.0f;
  });
  engine::SceneManager::LoadSceneNow("Cars");
  ok = Shoot(*window, out + "/formula_cars.png") && ok;

  // The window is closed while the engine context still exists, and before the frame loop is
  // reset.
  window.reset();
  engine::FrameLoop::Reset();
  return ok ? 0 : 1;
}
