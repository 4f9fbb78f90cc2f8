#pragma once
// Rich-text markup of the game's texts: <size=N> (font size, or N% of the
// base), <color=#RRGGBB>, <color=#RRGGBBAA> or a colour name (red, green,
// blue, white, black, yellow, cyan, magenta, grey, orange), <b> and <i>, each
// closed by its </tag>. Tags nest. A tag that is malformed, unknown or closes
// something not open is shown as typed; tags left open run to the end.
// <noparse>...</noparse> shows what it holds as typed (to its end or the
// text's end).
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/mesh.h"

namespace engine {

struct TextRun {
  std::u32string text;
  float size = 0.0f;  // font size of the run
  Color color;
  bool customColor = false;  // a colour tag set it
  bool bold = false;
  bool italic = false;
};

struct TextStyleBase {
  float size = 14.0f;
  Color color = Color::White();
  bool bold = false;
  bool italic = false;
  bool customColor = false;
};

// Splits `utf8` into runs of equal style. Without `richText` the whole text is
// one run in the base style, tags and all.
std::vector<TextRun> ParseRichText(std::string_view utf8, const TextStyleBase& base,
                                   bool richText = true);
// `text` made safe to put into a rich text: every '<' is wrapped in
// <noparse>, so free text (a player's name) shows as typed and can neither
// open nor close a tag around it.
std::string EscapeRichText(std::string_view text);
// The text as shown: the recognised tags removed.
std::string StripRichText(std::string_view utf8);

// UTF-8 to code points; a malformed byte reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

// "#RRGGBB", "#RRGGBBAA" or a colour name; false when it is neither.
bool ParseHtmlColor(std::string_view text, Color& out);

}  // namespace engine
