// Label text rendered to pictures, kept while it is being drawn.
//
// The text is laid out (text_layout.h) and rendered once in white with its
// lines aligned; the label's colour is applied when the picture is drawn, so a
// colour change or a fade costs nothing. A text not drawn for two seconds is
// dropped.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "backends/sdl/pixel_image.h"
#include "backends/sdl/text_font.h"
#include "engine/node.h"

namespace trovik::sdl {

class TextCache {
 public:
  explicit TextCache(TextFonts& fonts) : fonts_(fonts) {}

  // The label's text at `pixelSize`, wrapped at `wrapWidth` pixels (0: only at
  // '\n'). Null for a blank text or when no font can draw it.
  const PixelImage* Get(const TextLabel& label, int pixelSize, int wrapWidth, platform::SystemLanguage language);

  // Once per frame, after drawing.
  void EndFrame();
  void Clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }

  static constexpr std::uint64_t kKeepFrames = 120;

 private:
  struct Entry {
    std::unique_ptr<PixelImage> text;  // null: nothing to draw
    std::uint64_t lastUsed = 0;
  };
  std::unique_ptr<PixelImage> Render(const TextLabel& label, int pixelSize, int wrapWidth,
                                      platform::SystemLanguage language);

  TextFonts& fonts_;
  std::unordered_map<std::string, Entry> entries_;
  std::uint64_t frame_ = 0;
};

}  // namespace trovik::sdl
