/*
 * Decodes UTF-8 one code point at a time and sorts code points into scripts by fixed Unicode
 * ranges.
 */
#include "backends/sdl/utf8.h"

namespace trovik::sdl {

// `at` must be less than the text's size, because the first byte is read unchecked. The result is
// always past `at`, so a loop over the text ends even on malformed input.
std::size_t NextCodePoint(std::string_view s, std::size_t at, char32_t& out) {
  const auto b0 = static_cast<unsigned char>(s[at]);
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    out = b0;
    return at + 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    out = 0xFFFD;
    return at + 1;
  }
  if (at + extra >= s.size()) {
    out = 0xFFFD;
    return at + 1;
  }
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(s[at + i]);
    if ((b & 0xC0) != 0x80) {
      out = 0xFFFD;
      return at + 1;
    }
    // Each continuation byte adds six bits: E3 81 82 gives 3, then 0xC1, then 0x3042.
    cp = (cp << 6) | (b & 0x3F);
  }
  out = cp;
  return at + 1 + extra;
}

bool IsHangul(char32_t c) {
  return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

bool IsKana(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF65 && c <= 0xFF9F);
}

bool IsHan(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsCjkBreakable(char32_t c) {
  return IsHan(c) || IsKana(c) || IsHangul(c) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}

}  // namespace trovik::sdl
