#include "backends/sdl/font_library.h"

#include <fmt/format.h>

#include "backends/sdl/sdl_runtime.h"
#include "backends/sdl/utf8.h"
#include "engine/log.h"

namespace trovik::sdl {

void FontLibrary::ReportOnce(const std::string& text) {
  if (reported_.insert(text).second) Log::Get().Error(text);
}

TTF_Font* FontLibrary::Open(const FontFace& face, int pixelSize) {
  const std::string file = face.file.string();
  if (unopenable_.count({file, face.index})) return nullptr;
  const auto key = std::make_tuple(file, face.index, pixelSize);
  if (auto it = open_.find(key); it != open_.end()) return it->second.get();
  FontPtr font(TTF_OpenFontIndex(file.c_str(), pixelSize, face.index));
  if (!font) {
    unopenable_.insert({file, face.index});
    ReportOnce(fmt::format("Fonts: cannot open \"{}\" (face {}): {}", file, face.index, LastSdlError()));
    return nullptr;
  }
  TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
  return open_.emplace(key, std::move(font)).first->second.get();
}

bool FontLibrary::HasEveryGlyph(TTF_Font* font, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    char32_t c;
    at = NextCodePoint(text, at, c);
    if (c == '\n' || c == '\r' || c == '\t') continue;
    if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) return false;
  }
  return true;
}

TTF_Font* FontLibrary::FontFor(const FontHandle& labelFont, std::string_view text, int pixelSize,
                               platform::SystemLanguage language) {
  TTF_Font* firstOpened = nullptr;
  if (labelFont && !labelFont->file.empty()) {
    if (TTF_Font* own = Open({labelFont->file, 0, labelFont->path}, pixelSize)) {
      if (HasEveryGlyph(own, text)) return own;
      firstOpened = own;
    } else {
      ReportOnce(fmt::format("Font \"{}\" cannot be used; its labels are drawn with the default font",
                             labelFont->path));
    }
  }
  for (const FontFace& face : catalog_.Candidates(ScriptForText(text, language))) {
    TTF_Font* font = Open(face, pixelSize);
    if (!font) continue;
    if (HasEveryGlyph(font, text)) return font;
    if (!firstOpened) firstOpened = font;
  }
  // No font has every glyph: the best one draws what it can.
  return firstOpened;
}

}  // namespace trovik::sdl
