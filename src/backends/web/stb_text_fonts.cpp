/*
 * Chooses a font for a text, measures it and draws one line as a coverage bitmap. FontFor tries
 * candidate files in order; Sized and Face cache what they open, so a file is parsed once and
 * shared by its pixel sizes. Measure and RenderLine walk the text with the same pen steps, kerning
 * included, and must stay in step or glyphs would be cut off at the bitmap's right edge.
 */
#include "backends/web/stb_text_fonts.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <stb_truetype.h>

#include "backends/sdl/utf8.h"
#include "engine/log.h"

namespace trovik::web {

// The parsed info points into bytes, so bytes must not change or move once the font is
// initialised. Fonts share a face as const through a shared_ptr, which keeps the data alive for
// them.
class StbFace {
 public:
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

namespace {

// Skipped when checking, measuring and drawing; otherwise a line break could make a font count as
// lacking a glyph.
bool IsLineControl(char32_t c) { return c == '\n' || c == '\r' || c == '\t'; }

}  // namespace

StbTextFont::StbTextFont(std::shared_ptr<const StbFace> face, int pixelSize) : face_(std::move(face)) {
  // The size is the em square in pixels, as SDL_ttf takes it on the desktop.
  scale_ = stbtt_ScaleForMappingEmToPixels(&face_->info, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
  ascent_ = static_cast<int>(std::ceil(static_cast<float>(ascent) * scale_));
  // Font descent is negative below the baseline, hence the sign change. With a 1000-unit em at 20
  // pixels, ascent 880 and descent -120 give 18 and 3 after rounding up, so a height of 21.
  const int below = static_cast<int>(std::ceil(static_cast<float>(-descent) * scale_));
  height_ = ascent_ + below;
  lineSkip_ = static_cast<int>(std::ceil(static_cast<float>(ascent - descent + gap) * scale_));
}

bool StbTextFont::HasEveryGlyph(std::string_view utf8) const {
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t c;
    at = sdl::NextCodePoint(utf8, at, c);
    if (IsLineControl(c)) continue;
    // Glyph 0 is the font's missing-glyph shape.
    if (stbtt_FindGlyphIndex(&face_->info, static_cast<int>(c)) == 0) return false;
  }
  return true;
}

// Sums advances and kerning in fractions of a pixel and rounds up only at the end, so rounding
// errors do not add up over a long line.
int StbTextFont::Measure(std::string_view utf8) {
  float pen = 0;
  int previous = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t c;
    at = sdl::NextCodePoint(utf8, at, c);
    if (IsLineControl(c)) continue;
    const int glyph = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(c));
    // The value 0 means no glyph to kern against, as at the start of the line.
    if (previous) pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&face_->info, previous, glyph)) * scale_;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &bearing);
    pen += static_cast<float>(advance) * scale_;
    previous = glyph;
  }
  return static_cast<int>(std::ceil(pen));
}

sdl::LineCoverage StbTextFont::RenderLine(const std::string& utf8) {
  sdl::LineCoverage line;
  // At least one pixel each way, so an empty text still gives a valid bitmap.
  line.width = std::max(1, Measure(utf8));
  line.height = std::max(1, height_);
  line.alpha.assign(static_cast<std::size_t>(line.width) * static_cast<std::size_t>(line.height), 0);
  std::vector<unsigned char> glyphPixels;
  float pen = 0;
  int previous = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t c;
    at = sdl::NextCodePoint(utf8, at, c);
    if (IsLineControl(c)) continue;
    const int glyph = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(c));
    if (previous) pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&face_->info, previous, glyph)) * scale_;
    // The pen's fraction goes to the rasteriser and its whole part to the position: a pen at 12.25
    // draws from column 12 with a shift of 0.25.
    const float shift = pen - std::floor(pen);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&face_->info, glyph, scale_, scale_, shift, 0, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A space has an empty box: nothing is drawn, but the pen still advances below.
    if (w > 0 && h > 0) {
      glyphPixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
      stbtt_MakeGlyphBitmapSubpixel(&face_->info, glyphPixels.data(), w, h, w, scale_, scale_, shift, 0, glyph);
      const int left = static_cast<int>(std::floor(pen)) + x0;
      // The box is relative to the baseline with y pointing down, so y0 is negative for parts
      // above it; adding the ascent gives the bitmap row.
      const int top = ascent_ + y0;
      for (int y = 0; y < h; ++y) {
        const int dy = top + y;
        if (dy < 0 || dy >= line.height) continue;
        for (int x = 0; x < w; ++x) {
          const int dx = left + x;
          if (dx < 0 || dx >= line.width) continue;
          std::uint8_t& d = line.alpha[static_cast<std::size_t>(dy) * line.width + dx];
          // Kerned glyphs may overlap; the larger coverage wins, so one glyph's empty box corner
          // does not erase its neighbour.
          d = std::max<std::uint8_t>(d, glyphPixels[static_cast<std::size_t>(y) * w + x]);
        }
      }
    }
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &bearing);
    pen += static_cast<float>(advance) * scale_;
    previous = glyph;
  }
  return line;
}

void StbTextFonts::ReportOnce(const std::string& text) {
  if (reported_.insert(text).second) Log::Get().Error(text);
}

// Failures are cached as null too, so a file that cannot be opened is neither read again nor
// reported again.
std::shared_ptr<const StbFace> StbTextFonts::Face(const std::filesystem::path& file) {
  const std::string key = file.string();
  if (auto it = faces_.find(key); it != faces_.end()) return it->second;
  auto face = std::make_shared<StbFace>();
  std::ifstream in(file, std::ios::binary);
  face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty buffer, also the result of a file that did not open, skips the parser.
  const int offset = face->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
    ReportOnce(fmt::format("Fonts: cannot open \"{}\"", key));
    face.reset();
  }
  return faces_.emplace(key, std::move(face)).first->second;
}

// Returns a pointer owned by sized_, whose entries are not removed, so it stays valid as long as
// this object. Null when the face cannot be opened.
StbTextFont* StbTextFonts::Sized(const std::filesystem::path& file, int pixelSize) {
  const auto key = std::make_tuple(file.string(), pixelSize);
  if (auto it = sized_.find(key); it != sized_.end()) return it->second.get();
  auto face = Face(file);
  if (!face) return nullptr;
  return sized_.emplace(key, std::make_unique<StbTextFont>(std::move(face), pixelSize)).first->second.get();
}

// Tries the label's own font, then the face for the text's script, then the Japanese one, then the
// rest in map order. A file may appear twice in the list; the caches make the repeat cheap.
StbTextFont* StbTextFonts::FontFor(const FontHandle& labelFont, std::string_view text, int pixelSize,
                                   platform::SystemLanguage language) {
  std::vector<std::filesystem::path> order;
  if (labelFont && !labelFont->file.empty()) order.push_back(labelFont->file);
  const sdl::FontScript script = sdl::ScriptForText(text, language);
  if (auto it = files_.find(script); it != files_.end()) order.push_back(it->second);
  // The Japanese face covers the most CJK characters; then every other one.
  if (auto it = files_.find(sdl::FontScript::Japanese); it != files_.end()) order.push_back(it->second);
  for (const auto& [s, file] : files_) order.push_back(file);

  // The fallback when no font covers the whole text: the earliest in the order that opens, with
  // missing-glyph shapes where it lacks a character. Null only if none opens.
  StbTextFont* firstOpened = nullptr;
  for (const auto& file : order) {
    StbTextFont* font = Sized(file, pixelSize);
    if (!font) continue;
    if (font->HasEveryGlyph(text)) return font;
    if (!firstOpened) firstOpened = font;
  }
  return firstOpened;
}

}  // namespace trovik::web
