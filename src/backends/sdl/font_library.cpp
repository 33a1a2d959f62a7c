/*
 * Opens SDL_ttf fonts on demand and picks one for each text. FontFor tries the label's own file,
 * then the catalogue's candidates, and takes the first font that has every glyph, keeping the
 * first one that opened as a fallback. Opened fonts are cached by file, face and size, and
 * failures by file and face. The chosen TtfTextFont then measures text and renders lines to alpha
 * coverage.
 */
#include "backends/sdl/font_library.h"

#include <fmt/format.h>

#include "backends/sdl/frame_renderer.h"
#include "backends/sdl/sdl_runtime.h"
#include "backends/sdl/utf8.h"
#include "engine/log.h"

namespace trovik::sdl {

// The library keeps a reference to the catalogue, which must therefore outlive the renderer.
FrameRenderer::FrameRenderer(FontCatalog& fonts) : FrameRenderer(std::make_unique<FontLibrary>(fonts)) {}

int TtfTextFont::Measure(std::string_view utf8) {
  if (utf8.empty()) return 0;
  int w = 0, h = 0;
  // A string_view need not end in a null, so SDL_ttf gets a copy. If measuring fails, w is still
  // 0.
  TTF_SizeUTF8(font_.get(), std::string(utf8).c_str(), &w, &h);
  return w;
}

LineCoverage TtfTextFont::RenderLine(const std::string& utf8) {
  constexpr SDL_Color kWhite{255, 255, 255, 255};
  SurfacePtr s(TTF_RenderUTF8_Blended(font_.get(), utf8.c_str(), kWhite));
  // The conversion makes the top byte of each pixel its alpha, which the loop below relies on. The
  // new surface is created before reset frees the old one.
  if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888)
    s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  LineCoverage line;
  if (!s) return line;
  line.width = s->w;
  line.height = s->h;
  line.alpha.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
  SDL_LockSurface(s.get());
  const auto* src = static_cast<const Uint32*>(s->pixels);
  const int srcPitch = s->pitch / 4;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      line.alpha[static_cast<std::size_t>(y) * s->w + x] = static_cast<std::uint8_t>(src[y * srcPitch + x] >> 24);
  SDL_UnlockSurface(s.get());
  return line;
}

int TtfTextFont::lineSkip() const { return TTF_FontLineSkip(font_.get()); }
int TtfTextFont::height() const { return TTF_FontHeight(font_.get()); }

void FontLibrary::ReportOnce(const std::string& text) {
  if (reported_.insert(text).second) Log::Get().Error(text);
}

// The returned font is owned by open_ and is valid until Clear.
TtfTextFont* FontLibrary::Open(const FontFace& face, int pixelSize) {
  const std::string file = face.file.string();
  // The size is not part of this key: a file that failed once is not tried again at another size.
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
  return open_.emplace(key, std::make_unique<TtfTextFont>(std::move(font))).first->second.get();
}

bool FontLibrary::HasEveryGlyph(TTF_Font* font, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    char32_t c;
    at = NextCodePoint(text, at, c);
    // Line breaks and tabs are skipped, since a font lacking glyphs for them can still draw the
    // text.
    if (c == '\n' || c == '\r' || c == '\t') continue;
    if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) return false;
  }
  return true;
}

TtfTextFont* FontLibrary::FontFor(const FontHandle& labelFont, std::string_view text, int pixelSize,
                                  platform::SystemLanguage language) {
  TtfTextFont* firstOpened = nullptr;
  if (labelFont && !labelFont->file.empty()) {
    // The label's path stands in for the family name, which takes no part in the cache key.
    if (TtfTextFont* own = Open({labelFont->file, 0, labelFont->path}, pixelSize)) {
      if (HasEveryGlyph(own->get(), text)) return own;
      firstOpened = own;
    } else {
      ReportOnce(fmt::format("Font \"{}\" cannot be used; its labels are drawn with the default font",
                             labelFont->path));
    }
  }
  for (const FontFace& face : catalog_.Candidates(ScriptForText(text, language))) {
    TtfTextFont* font = Open(face, pixelSize);
    if (!font) continue;
    if (HasEveryGlyph(font->get(), text)) return font;
    // The label's own font keeps its place as fallback over any candidate that also lacks glyphs.
    if (!firstOpened) firstOpened = font;
  }
  // No font has every glyph: the best one draws what it can.
  return firstOpened;
}

}  // namespace trovik::sdl
