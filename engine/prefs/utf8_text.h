#pragma once
// Checked UTF-8 for text that enters the game from outside (the preference
// store, files): a malformed byte, an overlong form, a surrogate or a code
// point past U+10FFFF reads as U+FFFD, one per bad byte, and is never thrown on.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point starting at `pos`, which moves past it (by one byte when
// the sequence there is malformed, which reads as U+FFFD).
char32_t NextCodePoint(std::string_view text, size_t& pos);
// UTF-8 of one code point.
void AppendUtf8(std::string& out, char32_t codePoint);
bool IsValidUtf8(std::string_view text);
// `text` with every malformed sequence replaced.
std::string ValidUtf8(std::string_view text);

}  // namespace engine
