// How a label's text lands in its node's box in the window: the face the
// window picks for it (font_library.h), the lines it breaks into
// (text_layout.h) and the text block the text cache renders, at the pixel size
// and wrap width the display list gives a label (display_list_builder.cpp).
// The window draws every label at its authored size: nothing shrinks a text to
// fit, so a text that does not fit overflows its box.
#pragma once

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "backends/sdl/font_library.h"
#include "backends/sdl/text_cache.h"
#include "backends/sdl/text_layout.h"
#include "backends/sdl/utf8.h"
#include "engine/node.h"

namespace trovik::sdl::test {

struct LabelFit {
  std::string face;               // family of the face that draws the text
  std::vector<char32_t> missing;  // code points that face has no glyph for
  std::vector<TextLine> lines;
  std::vector<std::string> cutWords;  // "Superc|alifragil": a word the layout had to cut across lines
  int wrapWidth = 0;              // output pixels
  int boxHeight = 0;              // output pixels
  int linesHeight = 0;            // lines x line advance
  int blockWidth = 0, blockHeight = 0;  // the rendered text block
  bool drawn = false;             // some font could draw it at all

  bool glyphsPresent() const { return drawn && missing.empty(); }
  bool fits() const {
    const bool linesFit = std::all_of(lines.begin(), lines.end(), [&](const TextLine& l) { return l.width <= wrapWidth; });
    return drawn && linesFit && cutWords.empty() && blockWidth <= wrapWidth && linesHeight <= boxHeight &&
           blockHeight <= boxHeight;
  }

  // "3 lines, 138 px high in a 150 px box: «...» «...»"
  std::string Describe() const {
    std::ostringstream s;
    s << lines.size() << " line(s) in " << face << ", " << std::max(linesHeight, blockHeight) << " px high and "
      << blockWidth << " px wide in a " << wrapWidth << " x " << boxHeight << " px box:";
    for (const auto& l : lines) s << " «" << l.text << "» (" << l.width << " px)";
    for (const auto& w : cutWords) s << "; a word cut at " << w;
    return s.str();
  }
  std::string MissingGlyphs() const {
    std::ostringstream s;
    s << std::uppercase << std::hex;
    for (char32_t c : missing) s << " U+" << static_cast<std::uint32_t>(c);
    return s.str();
  }
};

// The layout breaks Latin and Korean text at its spaces and cuts a word only
// when the word alone is wider than the line; Japanese and Chinese break
// between any two characters.
inline bool BreaksBetweenAnyCharacters(char32_t c) { return IsCjkBreakable(c) && !IsHangul(c); }
inline bool IsBreakSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x3000; }

inline std::string LastCodePoint(const std::string& s) {
  std::size_t at = s.size();
  while (at > 0 && (static_cast<unsigned char>(s[at - 1]) & 0xC0) == 0x80) --at;
  return at > 0 ? s.substr(at - 1) : s;
}

// Line ends that fall inside a word: the text read on from a line's end
// without a space between, and neither side a character that may break
// anywhere.
inline std::vector<std::string> CutWords(const std::string& text, const std::vector<TextLine>& lines) {
  std::vector<std::string> cuts;
  std::size_t at = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i].text;
    if (line.empty()) continue;
    const std::size_t found = text.find(line, at);
    if (found == std::string::npos) continue;
    at = found + line.size();
    if (at >= text.size()) break;
    char32_t next = 0, last = 0;
    NextCodePoint(text, at, next);
    const std::string lastText = LastCodePoint(line);
    NextCodePoint(lastText, 0, last);
    if (IsBreakSpace(next) || BreaksBetweenAnyCharacters(next) || BreaksBetweenAnyCharacters(last)) continue;
    cuts.push_back("«" + line + "|" + lines[i + 1].text + "»");
  }
  return cuts;
}

// The label as the window draws it on a node of size `box` (canvas units) at
// `scale` output pixels per canvas unit.
inline LabelFit FitLabel(FontLibrary& fonts, TextCache& cache, const TextLabel& label, Vec2 box, float scale,
                         platform::SystemLanguage language) {
  LabelFit fit;
  // As the display list sizes a label.
  const int pixelSize = static_cast<int>(std::lround(label.fontSize * scale));
  fit.wrapWidth = std::max(1, static_cast<int>(std::floor(box.x * scale + 0.01f)));
  fit.boxHeight = static_cast<int>(std::floor(box.y * scale + 0.01f));

  TtfTextFont* font = fonts.FontFor(label.font, label.text, pixelSize, language);
  if (!font) return fit;
  fit.drawn = true;
  if (const char* family = TTF_FontFaceFamilyName(font->get())) fit.face = family;
  for (std::size_t at = 0; at < label.text.size();) {
    char32_t c;
    const std::size_t next = NextCodePoint(label.text, at, c);
    // A malformed byte reads as U+FFFD: it is missing whatever the face has.
    const bool malformed = c == 0xFFFD && next == at + 1 && static_cast<unsigned char>(label.text[at]) >= 0x80;
    if (c != '\n' && c != '\r' && c != '\t' && (malformed || !TTF_GlyphIsProvided32(font->get(), static_cast<Uint32>(c))))
      fit.missing.push_back(c);
    at = next;
  }

  const auto measure = [font](std::string_view s) { return s.empty() ? 0 : font->Measure(s); };
  fit.lines = BreakLines(label.text, fit.wrapWidth, measure);
  fit.cutWords = CutWords(label.text, fit.lines);
  const float advance = static_cast<float>(font->lineSkip()) * label.lineSpacing;
  fit.linesHeight = static_cast<int>(std::ceil(advance * static_cast<float>(fit.lines.size()) - 0.01f));
  if (const PixelImage* block = cache.Get(label, pixelSize, fit.wrapWidth, language)) {
    fit.blockWidth = block->width;
    fit.blockHeight = block->height;
  }
  return fit;
}

}  // namespace trovik::sdl::test
