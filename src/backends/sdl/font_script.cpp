// Which script's face draws a text: no fontconfig here, so every backend that
// draws text with the CJK faces can use it.
#include "backends/sdl/font_catalog.h"

#include "backends/sdl/utf8.h"

namespace trovik::sdl {

// The first Hangul or kana character decides at once, whatever the device language: Han characters
// followed by kana give Japanese even on a Chinese device. Text with neither falls to the
// language.
FontScript ScriptForText(std::string_view text, platform::SystemLanguage language) {
  using L = platform::SystemLanguage;
  bool han = false;
  for (std::size_t at = 0; at < text.size();) {
    char32_t c;
    at = NextCodePoint(text, at, c);
    if (IsHangul(c)) return FontScript::Korean;
    if (IsKana(c)) return FontScript::Japanese;
    // Han alone does not name a script, so it is only remembered, and matters just for languages
    // outside the switch's cases.
    han = han || IsHan(c) || IsCjkBreakable(c);
  }
  switch (language) {
    case L::Japanese: return FontScript::Japanese;
    case L::Korean: return FontScript::Korean;
    case L::ChineseSimplified:
    case L::Chinese: return FontScript::ChineseSimplified;
    case L::ChineseTraditional: return FontScript::ChineseTraditional;
    // On an English device "Hello" gets Latin and a Han-only text Japanese; on a Korean device
    // both get Korean.
    default: return han ? FontScript::Japanese : FontScript::Latin;
  }
}

const char* FontconfigLanguage(FontScript script) {
  switch (script) {
    case FontScript::Latin: return "en";
    case FontScript::Japanese: return "ja";
    case FontScript::Korean: return "ko";
    case FontScript::ChineseSimplified: return "zh-cn";
    case FontScript::ChineseTraditional: return "zh-tw";
  }
  // Reached only by a value outside the enumerators.
  return "en";
}

const char* ToString(FontScript script) {
  switch (script) {
    case FontScript::Latin: return "Latin";
    case FontScript::Japanese: return "Japanese";
    case FontScript::Korean: return "Korean";
    case FontScript::ChineseSimplified: return "Simplified Chinese";
    case FontScript::ChineseTraditional: return "Traditional Chinese";
  }
  return "?";
}

}  // namespace trovik::sdl
