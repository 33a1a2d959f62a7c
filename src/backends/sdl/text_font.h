// The fonts the text cache draws labels with, as any backend provides them: the
// desktop through SDL_ttf (font_library.h), the browser through stb_truetype.
// The layout and the composition of a label's lines (text_cache.h) are the same
// for both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources.h"
#include "platform/device.h"

namespace trovik::sdl {

// One line of text in white: glyph coverage 0..255, rows top first; `height`
// is the font's height, the baseline at its ascent.
struct LineCoverage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
};

// A face opened at one pixel size.
class TextFont {
 public:
  virtual ~TextFont() = default;
  // Advance width of the text in pixels.
  virtual int Measure(std::string_view utf8) = 0;
  // Empty (width 0) when the line cannot be drawn.
  virtual LineCoverage RenderLine(const std::string& utf8) = 0;
  // Baseline to baseline, and ascent plus descent, in pixels.
  virtual int lineSkip() const = 0;
  virtual int height() const = 0;
};

class TextFonts {
 public:
  virtual ~TextFonts() = default;
  // The font to draw `text` with: the label's own font when it has every
  // glyph, else the default face for the text's script. Null when no font can
  // be opened at all (reported once).
  virtual TextFont* FontFor(const FontHandle& labelFont, std::string_view text, int pixelSize,
                            platform::SystemLanguage language) = 0;
};

}  // namespace trovik::sdl
