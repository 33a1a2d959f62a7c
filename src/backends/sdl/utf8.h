// Walking UTF-8 text by code point.
#pragma once

#include <cstddef>
#include <string_view>

namespace trovik::sdl {

// Decodes the code point starting at `at` and returns the offset just after it.
// A malformed byte reads as U+FFFD and is consumed alone.
std::size_t NextCodePoint(std::string_view text, std::size_t at, char32_t& out);

// Scripts that matter for line breaking and the choice of a font.
bool IsHangul(char32_t c);
bool IsKana(char32_t c);
bool IsHan(char32_t c);
// Any character that may be wrapped on either side (ideographs, kana, Hangul,
// full-width forms and CJK punctuation).
bool IsCjkBreakable(char32_t c);

}  // namespace trovik::sdl
