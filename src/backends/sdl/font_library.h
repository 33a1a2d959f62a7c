// Opened fonts, one per (face, pixel size), and the choice of the font that
// draws a given text: the label's own font when it has every glyph of the text,
// else the default face for the text's script (font_catalog.h).
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "backends/sdl/font_catalog.h"
#include "backends/sdl/sdl_ptr.h"
#include "engine/resources.h"

namespace trovik::sdl {

class FontLibrary {
 public:
  explicit FontLibrary(FontCatalog& catalog) : catalog_(catalog) {}

  // The font to draw `text` with, or null when no font can be opened at all.
  // Failures are reported once per font file.
  TTF_Font* FontFor(const FontHandle& labelFont, std::string_view text, int pixelSize,
                    platform::SystemLanguage language);

  void Clear() { open_.clear(); }

 private:
  TTF_Font* Open(const FontFace& face, int pixelSize);
  static bool HasEveryGlyph(TTF_Font* font, std::string_view text);
  void ReportOnce(const std::string& text);

  FontCatalog& catalog_;
  std::map<std::tuple<std::string, int, int>, FontPtr> open_;
  std::set<std::tuple<std::string, int>> unopenable_;
  std::set<std::string> reported_;
};

}  // namespace trovik::sdl
