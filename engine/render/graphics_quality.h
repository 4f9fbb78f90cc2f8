#pragma once
// The graphics quality levels: what the renderer spends on a frame, from the
// lowest level (index 0) to the highest. Process-wide, like the screen: the
// menu sets the level, and every scene drawn after that uses it. Headless
// runs keep the level too (it changes what would be drawn, never the race).
//
// What each level sets:
//   renderScale    the 3D picture is drawn at this fraction of the window's
//                  size and stretched over it (the UI is always drawn at full
//                  size), 0.5..1
//   antiAliasing   multisamples of the 3D picture, 0 (off), 2 or 4
//   particleScale  fraction of each emitter's rate and pool that is spawned
//   skidMarks      whether skid marks are drawn
//   drawDistance   metres along the ground: meshes whose bounds lie wholly
//                  further from the camera are not drawn
//   sunShadows     whether the sun casts shadows (a shadow map around the
//                  main camera); contact shadows under the cars are drawn at
//                  every level
//   shadowMapSize  texels along the shadow map's side
//   shadowDistance metres from the camera that the shadow map covers
#include <string>
#include <vector>

namespace engine {

struct QualityLevel {
  std::string name;
  float renderScale = 1.0f;
  int antiAliasing = 0;
  float particleScale = 1.0f;
  bool skidMarks = true;
  float drawDistance = 1000.0f;
  bool sunShadows = false;
  int shadowMapSize = 1024;
  float shadowDistance = 80.0f;
};

class GraphicsQuality {
 public:
  // The levels, lowest first: "Low", "Medium", "High", "Ultra".
  static const std::vector<QualityLevel>& levels();
  static int levelCount() { return static_cast<int>(levels().size()); }
  // The level a run starts with until something sets one: High, or the
  // platform's own default (the window lowers it to Medium on a software
  // rasteriser).
  static constexpr int kDefaultLevel = 2;
  static int platformDefault();
  // Sets the platform's default; the current level follows it unless a
  // level was set with SetQualityLevel.
  static void SetPlatformDefault(int level);

  // The current level's index and settings.
  static int GetQualityLevel();
  static const QualityLevel& current();

  // Makes `level` current (clamped to the levels). Changes that rebuild the
  // picture's buffers (the anti-aliasing) are applied only with
  // `applyExpensiveChanges`; without it the previous sample count stays until
  // a later call applies it.
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);

  // `level` kept inside 0..levelCount()-1.
  static int Clamp(int level);

  // The multisample count the renderer uses now (see SetQualityLevel).
  static int antiAliasing();

  // Back to the built-in default level, nothing set (tests).
  static void Reset();
};

}  // namespace engine
