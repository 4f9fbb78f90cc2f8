/*
 * Decides whether a URL may be opened and makes arbitrary text fit for a log line.
 * CheckOpenableUrl tests length and characters first, then the scheme, then the host, and returns
 * the first reason for refusal.
 */
#include "engine/app/url_policy.h"

#include <cstdio>

namespace engine {
namespace {

constexpr std::size_t kMaxUrlBytes = 2048;

bool IsUrlCharacter(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(static_cast<char>(c)) !=
         std::string_view::npos;
}

// Only text is folded to lower case, so prefix must already be lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

UrlCheck Refuse(std::string reason) { return {false, std::move(reason)}; }

}  // namespace

UrlCheck CheckOpenableUrl(std::string_view url) {
  if (url.empty()) return Refuse("the URL is empty");
  if (url.size() > kMaxUrlBytes) return Refuse("the URL is too long");
  for (unsigned char c : url) {
    // Control characters and spaces would fail IsUrlCharacter as well; testing them first gives a
    // more exact reason.
    if (c < 0x20 || c == 0x7f) return Refuse("the URL contains a control character");
    if (c == ' ') return Refuse("the URL contains a space");
    if (!IsUrlCharacter(c)) return Refuse("the URL contains a character URLs may not hold");
  }
  std::size_t schemeLength = 0;
  if (StartsWithNoCase(url, "https://")) {
    schemeLength = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    schemeLength = 7;
  } else {
    return Refuse("only http and https URLs are opened");
  }
  const std::string_view rest = url.substr(schemeLength);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  const std::size_t at = authority.rfind('@');
  std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  if (!host.empty() && host.front() != '[') host = host.substr(0, host.find(':'));
  if (host.empty()) return Refuse("the URL has no host");
  return {true, {}};
}

// maxBytes counts input bytes, and each may grow to four characters: the default 200 can give 803
// with the dots.
std::string PrintableForLog(std::string_view text, std::size_t maxBytes) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < maxBytes; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The backslash is escaped too, so a literal "\x0a" in the text cannot be confused with an
    // escaped byte.
    if (c < 0x20 || c >= 0x7f || c == '\\') {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > maxBytes) out += "...";
  return out;
}

}  // namespace engine
