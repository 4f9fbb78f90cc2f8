/*
 * Maps an environment name to a fixed set of colours, tree kinds and two numbers. The palettes are
 * function-local statics, all built on the first call whichever name is asked for, and returned by
 * reference. Callers therefore share read-only data that stays valid for the rest of the run and
 * need not copy it.
 */
#include "content/builder/track/environment_palette.h"

#include "content/builder/common/mesh_builder.h"

namespace content {

const EnvironmentPalette& PaletteFor(const std::string& environment) {
  // The values are positional: nine colours, two tree kinds and two floats. Swapping two colours
  // still compiles and shows only in the rendered track, so all five tables must keep the same
  // order, and a new field needs its value in each of them.
  static const EnvironmentPalette meadow = {Rgb(92, 140, 64),
                                            Rgb(84, 150, 60),
                                            Rgb(58, 58, 62),
                                            Rgb(150, 146, 138),
                                            Rgb(128, 124, 118),
                                            Rgb(52, 118, 46),
                                            Rgb(104, 74, 48),
                                            Rgb(96, 128, 150),
                                            Rgb(226, 232, 240),
                                            TreeKind::Broadleaf,
                                            TreeKind::Conifer,
                                            0.85f,
                                            160.0f};
  // Uses meadow's two tree kinds in reverse order, with the highest second-to-last value of the
  // five, 0.95 against meadow's 0.85.
  static const EnvironmentPalette forest = {Rgb(62, 104, 52),
                                            Rgb(70, 124, 50),
                                            Rgb(54, 54, 58),
                                            Rgb(120, 112, 100),
                                            Rgb(104, 100, 94),
                                            Rgb(30, 84, 40),
                                            Rgb(88, 60, 40),
                                            Rgb(70, 100, 90),
                                            Rgb(200, 214, 220),
                                            TreeKind::Conifer,
                                            TreeKind::Broadleaf,
                                            0.95f,
                                            220.0f};
  // Both tree slots hold the same kind, so whichever slot is read gives a cactus. The 0.45 is the
  // lowest of the five.
  static const EnvironmentPalette desert = {Rgb(214, 180, 124),
                                            Rgb(168, 160, 84),
                                            Rgb(70, 66, 64),
                                            Rgb(190, 150, 108),
                                            Rgb(176, 112, 70),
                                            Rgb(92, 138, 70),
                                            Rgb(120, 96, 60),
                                            Rgb(190, 120, 80),
                                            Rgb(230, 190, 140),
                                            TreeKind::Cactus,
                                            TreeKind::Cactus,
                                            0.45f,
                                            140.0f};
  // Conifers fill both slots here too. The final 420 is by far the largest, with forest next at
  // 220.
  static const EnvironmentPalette alpine = {Rgb(104, 130, 92),
                                            Rgb(96, 138, 76),
                                            Rgb(56, 56, 60),
                                            Rgb(140, 140, 146),
                                            Rgb(136, 136, 140),
                                            Rgb(36, 90, 58),
                                            Rgb(82, 60, 44),
                                            Rgb(110, 118, 134),
                                            Rgb(246, 248, 252),
                                            TreeKind::Conifer,
                                            TreeKind::Conifer,
                                            0.75f,
                                            420.0f};
  // The only palette with palms; its final 120 is the smallest of the five.
  static const EnvironmentPalette coast = {Rgb(222, 204, 150),
                                           Rgb(120, 164, 80),
                                           Rgb(60, 60, 64),
                                           Rgb(220, 214, 200),
                                           Rgb(150, 140, 126),
                                           Rgb(60, 140, 60),
                                           Rgb(130, 100, 66),
                                           Rgb(120, 150, 120),
                                           Rgb(210, 226, 200),
                                           TreeKind::Palm,
                                           TreeKind::Broadleaf,
                                           0.8f,
                                           120.0f};
  // Matching is exact and case-sensitive: "forest" finds its palette, "Forest" does not. A new
  // environment needs a table above and a test here.
  if (environment == "forest") return forest;
  if (environment == "desert") return desert;
  if (environment == "alpine") return alpine;
  if (environment == "coast") return coast;
  // Serves "meadow" itself and any name not matched above. No error is raised, so a misspelt
  // environment shows up as a meadow track.
  return meadow;
}

}  // namespace content
