#pragma once
// Which URLs the game may hand to the system's browser: absolute http:// and
// https:// URLs (scheme in any case) with a host, at most 2048 bytes, made
// only of the characters a URL may contain (letters, digits and
// -._~:/?#[]@!$&'()*+,;=%). So no file:, javascript: or custom schemes, no
// spaces, no control characters, no raw non-ASCII bytes.
#include <string>
#include <string_view>

namespace engine {

struct UrlCheck {
  bool allowed = false;
  std::string reason;  // why not, when not allowed
};

UrlCheck CheckOpenableUrl(std::string_view url);

// The text with control characters and non-ASCII bytes written as \xNN, cut
// to maxBytes, so untrusted text can go into one log line.
std::string PrintableForLog(std::string_view text, std::size_t maxBytes = 200);

}  // namespace engine
