// Which font file draws which text when a label names no font of its own.
//
// Japanese, Korean and Simplified and Traditional Chinese share most code
// points but differ in glyph forms, so each has its own face (one file of
// fonts-noto-cjk holds them all). The face follows the text's script when the
// text says it (kana: Japanese, Hangul: Korean) and the device language
// otherwise. Faces are found through fontconfig, the way fc-match finds them,
// unless a font file is given on the command line.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"

namespace trovik::sdl {

struct FontFace {
  std::filesystem::path file;
  int index = 0;  // face inside a collection (.ttc)
  std::string family;
  friend bool operator==(const FontFace& a, const FontFace& b) { return a.file == b.file && a.index == b.index; }
};

enum class FontScript { Latin, Japanese, Korean, ChineseSimplified, ChineseTraditional };

// The script whose face should draw `text` on a device with this language.
FontScript ScriptForText(std::string_view utf8, platform::SystemLanguage language);
// The fontconfig language of a script ("ja", "ko", "zh-cn", "zh-tw", "en").
const char* FontconfigLanguage(FontScript script);
const char* ToString(FontScript script);

class FontCatalog {
 public:
  // `preferred`: a font file chosen by the player (--font); tried first for
  // every script.
  explicit FontCatalog(std::optional<FontFace> preferred = std::nullopt);
  ~FontCatalog();
  FontCatalog(const FontCatalog&) = delete;
  FontCatalog& operator=(const FontCatalog&) = delete;

  // Faces to try for a script, best first: the preferred file, the system's
  // face for the script's language, then the Japanese face (it covers the most
  // CJK characters). Empty when no font at all is installed. A script whose
  // language no installed font supports gets one warning line naming the
  // package to install.
  const std::vector<FontFace>& Candidates(FontScript script);

 private:
  std::optional<FontFace> SystemFace(FontScript script);
  std::optional<FontFace> FindSystemFace(FontScript script);

  std::optional<FontFace> preferred_;
  std::map<FontScript, std::optional<FontFace>> systemFaces_;
  std::map<FontScript, std::vector<FontFace>> candidates_;
  bool fontconfigStarted_ = false;
};

}  // namespace trovik::sdl
