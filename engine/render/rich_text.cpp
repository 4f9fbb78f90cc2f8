/*
 * Turns marked-up UTF-8 text into runs of characters that share one style, and offers helpers to
 * escape or strip the markup. ParseRichText decodes to code points, then walks them with a current
 * style and a stack of open tags, each holding the style to return to. ReadTag only recognises a
 * tag's form; its value is checked afterwards, and whatever is not accepted stays in the text as
 * typed. StripRichText runs the same parser, so it removes exactly what the parser would consume.
 */
#include "engine/render/rich_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

// Callers pass exactly two digits, so v stays within 0..255: "80" gives 128 / 255, about 0.502. On
// a bad digit `out` is left alone.
bool HexByte(std::string_view s, float& out) {
  int v = 0;
  for (char c : s) {
    v *= 16;
    if (c >= '0' && c <= '9')
      v += c - '0';
    else if (c >= 'a' && c <= 'f')
      v += c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      v += c - 'A' + 10;
    else
      return false;
  }
  out = static_cast<float>(v) / 255.0f;
  return true;
}

// Accepts a plain number, one ending in "px", or a percentage of `base`: "150%" with base 20 gives
// 30.
bool ParseSize(std::string_view s, float base, float& out) {
  bool percent = false;
  if (!s.empty() && s.back() == '%') {
    percent = true;
    s.remove_suffix(1);
  } else if (s.size() > 2 && s.substr(s.size() - 2) == "px") {
    s.remove_suffix(2);
  }
  // Catches a bare "%"; a bare "px" keeps its letters and fails in from_chars.
  if (s.empty()) return false;
  float v = 0.0f;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character it cannot use, so the ptr test rejects "12abc". It
  // also reads "inf" and "nan", hence isfinite.
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v) || v < 0.0f)
    return false;
  out = percent ? base * v / 100.0f : v;
  return true;
}

enum class Tag { Bold, Italic, Size, Color };

struct OpenTag {
  Tag tag;
  TextStyleBase style;  // style before the tag opened
};

// Reads the tag starting at text[i] == '<'. Returns its length (0 when it is
// not a recognised tag). `closing` tells </tag>.
size_t ReadTag(std::u32string_view text, size_t i, Tag& tag, bool& closing, std::string& value) {
  const size_t end = text.find(U'>', i);
  if (end == std::u32string_view::npos) return 0;
  std::string body;
  for (size_t k = i + 1; k < end; ++k) {
    // A second '<' means the first was plain text: in "a < b <b>" only the last one starts a tag.
    // Keeping to ASCII makes the cast to char lossless.
    if (text[k] > 0x7F || text[k] == U'<') return 0;
    body.push_back(static_cast<char>(text[k]));
  }
  closing = !body.empty() && body[0] == '/';
  if (closing) body.erase(0, 1);
  std::string name = body;
  value.clear();
  if (const size_t eq = body.find('='); eq != std::string::npos) {
    name = body.substr(0, eq);
    value = body.substr(eq + 1);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    // A closing tag carries no value, so "</size=3>" is not a tag.
    if (closing) return 0;
  }
  if (name == "b" && value.empty())
    tag = Tag::Bold;
  else if (name == "i" && value.empty())
    tag = Tag::Italic;
  else if (name == "size" && (closing || !value.empty()))
    tag = Tag::Size;
  else if (name == "color" && (closing || !value.empty()))
    tag = Tag::Color;
  else
    return 0;
  // Counts both brackets: "<b>" at i = 4 has end = 6 and length 3.
  return end - i + 1;
}

}  // namespace

bool ParseHtmlColor(std::string_view text, Color& out) {
  if (!text.empty() && text[0] == '#') {
    text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    // Filled apart from `out`, so a bad digit halfway leaves the caller's colour unchanged.
    Color c;
    if (!HexByte(text.substr(0, 2), c.r) || !HexByte(text.substr(2, 2), c.g) ||
        !HexByte(text.substr(4, 2), c.b))
      return false;
    c.a = 1.0f;
    if (text.size() == 8 && !HexByte(text.substr(6, 2), c.a)) return false;
    out = c;
    return true;
  }
  struct Named {
    const char* name;
    Color color;
  };
  static const Named kNames[] = {
      {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
      {"blue", {0, 0, 1, 1}},          {"white", {1, 1, 1, 1}},
      {"black", {0, 0, 0, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
      {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"orange", {1, 0.65f, 0, 1}},
  };
  for (const Named& n : kNames)
    if (text == n.name) {
      out = n.color;
      return true;
    }
  return false;
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the sequence length; 0 marks a stray continuation byte or an
    // invalid lead.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Keeps the lead byte's payload bits; each continuation byte adds six. C3 A9 starts as 3 and
    // becomes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc >> 6) != 0x2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed.
    if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
               (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
      ok = false;
    // Only one byte is skipped, so a valid character after a broken sequence survives: C3 followed
    // by 'A' gives U+FFFD, then 'A'.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

// Does not check its input: code points must be valid, as those from DecodeUtf8 are. U+20AC
// becomes E2 82 AC.
std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::vector<TextRun> ParseRichText(std::string_view utf8, const TextStyleBase& base,
                                   bool richText) {
  const std::u32string text = DecodeUtf8(utf8);
  std::vector<TextRun> runs;
  TextStyleBase style = base;
  auto append = [&](char32_t c) {
    // A new run starts only when the style differs from the last run's, so tags that change
    // nothing do not split the text.
    if (runs.empty() || runs.back().size != style.size || !(runs.back().color == style.color) ||
        runs.back().customColor != style.customColor || runs.back().bold != style.bold ||
        runs.back().italic != style.italic)
      runs.push_back(
          TextRun{{}, style.size, style.color, style.customColor, style.bold, style.italic});
    runs.back().text.push_back(c);
  };
  if (!richText) {
    for (char32_t c : text) append(c);
    return runs;
  }
  std::vector<OpenTag> open;
  size_t i = 0;
  static constexpr std::u32string_view kNoParse = U"<noparse>";
  static constexpr std::u32string_view kNoParseEnd = U"</noparse>";
  while (i < text.size()) {
    // <noparse>...</noparse>: everything inside is shown as typed.
    if (text.compare(i, kNoParse.size(), kNoParse) == 0) {
      const size_t start = i + kNoParse.size();
      size_t end = text.find(kNoParseEnd, start);
      // Without an end marker the rest of the text is literal; the min below then keeps i from
      // passing the end.
      if (end == std::u32string::npos) end = text.size();
      for (size_t k = start; k < end; ++k) append(text[k]);
      i = std::min(text.size(), end + kNoParseEnd.size());
      continue;
    }
    if (text[i] == U'<') {
      Tag tag{};
      bool closing = false;
      std::string value;
      if (const size_t len = ReadTag(text, i, tag, closing, value)) {
        bool consumed = false;
        if (closing) {
          // Closes the innermost open tag of that kind and everything inside it.
          for (size_t k = open.size(); k-- > 0;) {
            if (open[k].tag != tag) continue;
            // Restoring the saved style also ends tags nested inside. In "<b><i>x</b>y" the y is
            // plain, and a later "</i>" finds nothing open and is shown as typed.
            style = open[k].style;
            open.resize(k);
            consumed = true;
            break;
          }
        } else {
          // Changes go to a copy, so a rejected value leaves the current style untouched.
          TextStyleBase next = style;
          switch (tag) {
            case Tag::Bold:
              next.bold = true;
              consumed = true;
              break;
            case Tag::Italic:
              next.italic = true;
              consumed = true;
              break;
            case Tag::Size:
              // Percentages build on the current size, not the base: "150%" nested twice from 20
              // gives 30, then 45.
              consumed = ParseSize(value, style.size, next.size);
              break;
            case Tag::Color:
              consumed = ParseHtmlColor(value, next.color);
              next.customColor = true;
              break;
          }
          if (consumed) {
            open.push_back(OpenTag{tag, style});
            style = next;
          }
        }
        // Otherwise the value was bad or nothing was open to close, and the '<' falls through to
        // be shown as text.
        if (consumed) {
          i += len;
          continue;
        }
      }
    }
    append(text[i]);
    ++i;
  }
  return runs;
}

// Only '<' needs wrapping, since a '>' means nothing without one before it. The result shows the
// original text when parsed with richText on.
std::string EscapeRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '<')
      out += "<noparse><</noparse>";
    else
      out.push_back(c);
  }
  return out;
}

std::string StripRichText(std::string_view utf8) {
  std::u32string plain;
  for (const TextRun& r : ParseRichText(utf8, TextStyleBase{}, true)) plain += r.text;
  return EncodeUtf8(plain);
}

}  // namespace engine
