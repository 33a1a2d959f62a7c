// Text for the browser: the Noto CJK faces (subsets holding the characters the
// content uses, one file per language) read from the page's file system and
// drawn with stb_truetype. The face for a text is chosen as on the desktop
// (font_catalog.h: by the text's script, else the device language), then the
// others in turn when it lacks a glyph.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "backends/sdl/font_catalog.h"
#include "backends/sdl/text_font.h"

namespace trovik::web {

// One font file in memory, parsed by stb_truetype.
class StbFace;

class StbTextFont : public sdl::TextFont {
 public:
  StbTextFont(std::shared_ptr<const StbFace> face, int pixelSize);
  int Measure(std::string_view utf8) override;
  sdl::LineCoverage RenderLine(const std::string& utf8) override;
  int lineSkip() const override { return lineSkip_; }
  int height() const override { return height_; }
  bool HasEveryGlyph(std::string_view utf8) const;

 private:
  std::shared_ptr<const StbFace> face_;
  float scale_ = 1;
  int ascent_ = 0;
  int lineSkip_ = 0;
  int height_ = 0;
};

class StbTextFonts : public sdl::TextFonts {
 public:
  // The face file of each script; a script without one uses the others.
  explicit StbTextFonts(std::map<sdl::FontScript, std::filesystem::path> faces) : files_(std::move(faces)) {}

  StbTextFont* FontFor(const FontHandle& labelFont, std::string_view text, int pixelSize,
                       platform::SystemLanguage language) override;

 private:
  std::shared_ptr<const StbFace> Face(const std::filesystem::path& file);
  StbTextFont* Sized(const std::filesystem::path& file, int pixelSize);
  void ReportOnce(const std::string& text);

  std::map<sdl::FontScript, std::filesystem::path> files_;
  std::map<std::string, std::shared_ptr<const StbFace>> faces_;  // null: cannot be read
  std::map<std::tuple<std::string, int>, std::unique_ptr<StbTextFont>> sized_;
  std::set<std::string> reported_;
};

}  // namespace trovik::web
