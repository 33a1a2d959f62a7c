// Opened fonts, one per (face, pixel size), and the choice of the font that
// draws a given text: the label's own font when it has every glyph of the text,
// else the default face for the text's script (font_catalog.h).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "backends/sdl/font_catalog.h"
#include "backends/sdl/sdl_ptr.h"
#include "backends/sdl/text_font.h"
#include "engine/resources.h"

namespace trovik::sdl {

// An SDL_ttf font as the text cache draws with it.
class TtfTextFont : public TextFont {
 public:
  explicit TtfTextFont(FontPtr font) : font_(std::move(font)) {}
  TTF_Font* get() const { return font_.get(); }
  int Measure(std::string_view utf8) override;
  LineCoverage RenderLine(const std::string& utf8) override;
  int lineSkip() const override;
  int height() const override;

 private:
  FontPtr font_;
};

class FontLibrary : public TextFonts {
 public:
  explicit FontLibrary(FontCatalog& catalog) : catalog_(catalog) {}

  // The font to draw `text` with, or null when no font can be opened at all.
  // Failures are reported once per font file.
  TtfTextFont* FontFor(const FontHandle& labelFont, std::string_view text, int pixelSize,
                       platform::SystemLanguage language) override;

  void Clear() { open_.clear(); }

 private:
  TtfTextFont* Open(const FontFace& face, int pixelSize);
  static bool HasEveryGlyph(TTF_Font* font, std::string_view text);
  void ReportOnce(const std::string& text);

  FontCatalog& catalog_;
  std::map<std::tuple<std::string, int, int>, std::unique_ptr<TtfTextFont>> open_;
  std::set<std::tuple<std::string, int>> unopenable_;
  std::set<std::string> reported_;
};

}  // namespace trovik::sdl
