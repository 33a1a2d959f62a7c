/*
 * Turns labels into white, premultiplied pictures and keeps them by everything that shapes the
 * result. Get builds the key and calls Render only on a miss; Render picks a font, breaks the text
 * into lines, draws each line's coverage and merges them into one block. Each Get marks its entry
 * with the current frame, which EndFrame uses to drop those no longer drawn.
 */
#include "backends/sdl/text_cache.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "backends/sdl/text_layout.h"
#include "backends/sdl/unused_entries.h"
#include "engine/log.h"

namespace trovik::sdl {

namespace {

enum class HorizontalAlign { Left, Center, Right };

HorizontalAlign HorizontalOf(TextAlignment a) {
  switch (a) {
    case TextAlignment::UpperLeft:
    case TextAlignment::MiddleLeft:
    case TextAlignment::LowerLeft: return HorizontalAlign::Left;
    case TextAlignment::UpperRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::LowerRight: return HorizontalAlign::Right;
    default: return HorizontalAlign::Center;
  }
}

// Also true for an empty string, so Get returns null for it without making an entry.
bool IsBlank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
}

}  // namespace

const PixelImage* TextCache::Get(const TextLabel& label, int pixelSize, int wrapWidth,
                                  platform::SystemLanguage language) {
  if (pixelSize <= 0 || IsBlank(label.text)) return nullptr;
  // The text comes last, so whatever it contains cannot be mistaken for another field. Only the
  // horizontal part of the alignment is included, because the vertical part does not change the
  // picture.
  std::string key = fmt::format("{}\x1f{}\x1f{}\x1f{}\x1f{}\x1f{:.3f}\x1f", label.font ? label.font->path : "",
                                static_cast<int>(language), pixelSize, wrapWidth,
                                static_cast<int>(HorizontalOf(label.alignment)), label.lineSpacing);
  key += label.text;
  auto it = entries_.find(key);
  if (it == entries_.end())
    it = entries_.emplace(std::move(key), Entry{Render(label, pixelSize, wrapWidth, language), 0}).first;
  // A null picture is cached as well, so a label without a font is not rendered again while its
  // entry lasts.
  it->second.lastUsed = frame_;
  return it->second.text.get();
}

std::unique_ptr<PixelImage> TextCache::Render(const TextLabel& label, int pixelSize, int wrapWidth,
                                               platform::SystemLanguage language) {
  TextFont* font = fonts_.FontFor(label.font, label.text, pixelSize, language);
  if (!font) return nullptr;
  const auto measure = [font](std::string_view s) { return s.empty() ? 0 : font->Measure(s); };
  const auto lines = BreakLines(label.text, wrapWidth, measure);

  std::vector<LineCoverage> rendered;
  int blockWidth = 1;
  for (const auto& line : lines) {
    LineCoverage c;
    if (!line.text.empty()) {
      c = font->RenderLine(line.text);
      blockWidth = std::max(blockWidth, c.width);
    }
    // Blank lines are stored too, with no coverage, so the index below still gives each line its
    // vertical place.
    rendered.push_back(std::move(c));
  }
  const float advance = static_cast<float>(font->lineSkip()) * label.lineSpacing;
  const int fontHeight = font->height();
  // The last line needs its full height, not an advance: three lines with a skip of 20, spacing
  // 1.5 and height 18 give 2 * 30 + 18 = 78.
  const int blockHeight =
      std::max(1, static_cast<int>(std::lround(advance * static_cast<float>(lines.size() - 1))) + fontHeight);

  // Premultiplied white: the glyphs' coverage in every channel. Overlapping
  // lines (line spacing below 1) keep the stronger coverage.
  auto text = std::make_unique<PixelImage>(blockWidth, blockHeight);
  const HorizontalAlign align = HorizontalOf(label.alignment);
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    const LineCoverage& s = rendered[i];
    if (s.width <= 0) continue;
    const int x0 = align == HorizontalAlign::Left     ? 0
                   : align == HorizontalAlign::Right  ? blockWidth - s.width
                                                      : (blockWidth - s.width) / 2;
    // Rounded from the exact position for each line, so fractions of the advance do not add up
    // down the block.
    const int y0 = static_cast<int>(std::lround(advance * static_cast<float>(i)));
    for (int y = 0; y < s.height; ++y) {
      const int dy = y0 + y;
      if (dy < 0 || dy >= blockHeight) continue;
      for (int x = 0; x < s.width; ++x) {
        const int dx = x0 + x;
        if (dx < 0 || dx >= blockWidth) continue;
        const std::uint32_t a = s.alpha[static_cast<std::size_t>(y) * s.width + x];
        std::uint32_t& d = text->pixels[static_cast<std::size_t>(dy) * blockWidth + dx];
        // The multiplication repeats the coverage in all four bytes: 0x80 becomes 0x80808080.
        if (a > (d >> 24)) d = a * 0x01010101u;
      }
    }
  }
  return text;
}

void TextCache::EndFrame() {
  DropUnusedEntries(entries_, frame_, kKeepFrames);
}

}  // namespace trovik::sdl
