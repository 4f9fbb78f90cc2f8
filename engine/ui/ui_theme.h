#pragma once
// The one look every screen shares: fonts, font sizes, colours and spacing by
// name, read from a JSON file (content/ui/theme.json):
//
//   { "referenceResolution": [1280, 720],
//     "fonts":     { "default": "/usr/share/fonts/.../wqy-microhei.ttc" },
//     "fontSizes": { "body": 24, ... },      canvas units
//     "colors":    { "text": "#FFFFFF", "panel": "#0E1620D9", ... },
//     "spacing":   { "padding": 16, ... },   canvas units
//     "focus":     { "width": 3 } }          pixels; colour is colors.focus
//
// Font paths are absolute or relative to the theme file's folder. Every
// section is optional; what is there must be well formed (a colour
// "#RRGGBB" or "#RRGGBBAA" or a colour name, sizes finite and >= 0), or the
// whole file is refused with the reason. Screens style their widgets from
// UiTheme::Current(); a restyle touches the file only.
#include <map>
#include <string>
#include <string_view>

#include "engine/math/vector.h"
#include "engine/render/font.h"
#include "engine/scene/mesh.h"

namespace engine {

class UiTheme {
 public:
  Vector2 referenceResolution{1280.0f, 720.0f};
  std::map<std::string, std::string, std::less<>> fonts;  // name -> path
  std::map<std::string, float, std::less<>> fontSizes;
  std::map<std::string, Color, std::less<>> colors;
  std::map<std::string, float, std::less<>> spacing;
  float focusWidth = 3.0f;

  // Reads a theme file; false with `error` ("<path>: <what is wrong>").
  static bool Load(const std::string& path, UiTheme& out, std::string* error = nullptr);
  // The same from JSON text; `folder` resolves relative font paths.
  static bool Parse(std::string_view json, const std::string& folder, UiTheme& out,
                    std::string* error = nullptr);
  // content/ui/theme.json.
  static std::string DefaultPath();

  // The theme screens use: the default file, read on first use (a missing or
  // broken file logs its error once and leaves the built-in look).
  static const UiTheme& Current();
  // Replaces it (and the focus highlight's colour and width).
  static void SetCurrent(UiTheme theme);

  // Look-ups by name. A missing name logs once and reads magenta / 0 / the
  // default font, so a typo shows on screen instead of passing unseen.
  Color color(std::string_view name) const;
  float fontSize(std::string_view name) const;
  float space(std::string_view name) const;
  // The named font, loaded once; null when it cannot be read.
  FontPtr font(std::string_view name = "default") const;
};

}  // namespace engine
