/*
 * Finds font files through fontconfig and ranks them per script. Candidates builds a script's list
 * on first request from the preferred face and the system matches, and both the lists and the
 * single matches are cached for the catalog's life. fontconfig starts with the first system
 * search, and a process-wide count of the catalogs that started it decides when it is shut down.
 */
#include "backends/sdl/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include <fmt/format.h>

#include "backends/sdl/utf8.h"
#include "engine/log.h"

namespace trovik::sdl {

FontCatalog::FontCatalog(std::optional<FontFace> preferred) : preferred_(std::move(preferred)) {}

namespace {
// fontconfig is process-wide: it is shut down when the last catalog goes.
int g_fontconfigUsers = 0;
}  // namespace

FontCatalog::~FontCatalog() {
  // Only a catalog that started fontconfig was counted, so one that never searched must not lower
  // the count.
  if (fontconfigStarted_ && --g_fontconfigUsers == 0) FcFini();
}

std::optional<FontFace> FontCatalog::SystemFace(FontScript script) {
  // A cached nullopt is returned too, so a failed search is not repeated and its message not
  // logged again for that script.
  if (auto it = systemFaces_.find(script); it != systemFaces_.end()) return it->second;
  auto face = FindSystemFace(script);
  systemFaces_[script] = face;
  return face;
}

std::optional<FontFace> FontCatalog::FindSystemFace(FontScript script) {
  if (!fontconfigStarted_) {
    if (!FcInit()) {
      Log::Get().Error("Fonts: fontconfig could not start; only a font given with --font can draw text");
      return std::nullopt;
    }
    fontconfigStarted_ = true;
    ++g_fontconfigUsers;
  }
  const char* lang = FontconfigLanguage(script);
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(fmt::format("sans-serif:lang={}", lang).c_str()));
  if (!pattern) return std::nullopt;
  // Both substitutions must run before FcFontMatch, which expects a pattern already completed by
  // the configuration and the defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;

  std::optional<FontFace> face;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    FontFace f;
    // The strings belong to the match pattern and are copied here, before FcPatternDestroy frees
    // them.
    f.file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) f.index = index;
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
      f.family = reinterpret_cast<const char*>(family);
    FcLangSet* langs = nullptr;
    // FcFontMatch returns the nearest font even when it lacks the language, so support is checked
    // separately. A font for the same language in another territory counts as supporting it.
    const bool supports = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch && langs &&
                          FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang)) != FcLangDifferentLang;
    if (!supports && script != FontScript::Latin) {
      Log::Get().Warning(fmt::format(
          "Fonts: no installed font supports {} text (install the Debian package fonts-noto-cjk, or pass "
          "--font FILE); using \"{}\", some characters may not show",
          ToString(script), f.family));
    }
    face = std::move(f);
  }
  FcPatternDestroy(match);
  return face;
}

const std::vector<FontFace>& FontCatalog::Candidates(FontScript script) {
  if (auto it = candidates_.find(script); it != candidates_.end()) return it->second;
  std::vector<FontFace> list;
  auto add = [&list](std::optional<FontFace> f) {
    // Faces compare by file and index, so a preferred file that is also the system's match is
    // listed once, while two faces of one collection both stay.
    if (f && std::find(list.begin(), list.end(), *f) == list.end()) list.push_back(std::move(*f));
  };
  add(preferred_);
  add(SystemFace(script));
  if (script != FontScript::Japanese) add(SystemFace(FontScript::Japanese));
  if (list.empty())
    Log::Get().Error(fmt::format(
        "Fonts: no font found for {} text, text is not drawn (install fonts-noto-cjk, or pass --font FILE)",
        ToString(script)));
  // Map nodes do not move, so the returned reference survives later calls for other scripts. An
  // empty list is cached as well, which keeps the error to one line per script.
  return candidates_.emplace(script, std::move(list)).first->second;
}

}  // namespace trovik::sdl
