// Which face draws which text: the script the text shows (kana, Hangul) or
// else the device language decides, and each of the four CJK languages gets
// its own Noto CJK face through fontconfig.
#include <cctype>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "backends/sdl/font_catalog.h"
#include "backends/sdl/utf8.h"

namespace trovik::sdl {
namespace {

using L = platform::SystemLanguage;

struct ScriptCase {
  const char* text;
  L language;
  FontScript script;
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
  *os << '"' << c.text << "\" with device language " << platform::ToString(c.language) << ": "
      << ToString(c.script);
}

class ScriptChoice : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptChoice, FollowsTheTextThenTheLanguage) {
  const ScriptCase& c = GetParam();
  EXPECT_EQ(ScriptForText(c.text, c.language), c.script) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptChoice,
    ::testing::Values(ScriptCase{"Stage 1", L::English, FontScript::Latin},
                      ScriptCase{"ステージ", L::English, FontScript::Japanese},      // kana say Japanese
                      ScriptCase{"스테이지", L::Japanese, FontScript::Korean},      // Hangul says Korean
                      ScriptCase{"关卡", L::ChineseSimplified, FontScript::ChineseSimplified},
                      ScriptCase{"關卡", L::ChineseTraditional, FontScript::ChineseTraditional},
                      ScriptCase{"鍵", L::Japanese, FontScript::Japanese},
                      ScriptCase{"鍵", L::English, FontScript::Japanese},  // ideographs on a Latin device
                      ScriptCase{"Hint", L::Korean, FontScript::Korean}),
    [](const auto& info) {
      // ASCII text names itself; other text by its first code point ("鍵" -> "U9375").
      const std::string_view text = info.param.text;
      std::string name;
      char32_t first = 0;
      NextCodePoint(text, 0, first);
      if (first < 0x80) {
        for (const char ch : text) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      } else {
        std::ostringstream hex;
        hex << 'U' << std::uppercase << std::hex << static_cast<std::uint32_t>(first);
        name = hex.str();
      }
      return name + "_" + platform::ToString(info.param.language) + "Device";
    });

// The Debian package fonts-noto-cjk (installed by scripts/setup.sh) holds the
// four faces in one collection.
TEST(FontCatalog, EachCjkLanguageGetsItsOwnNotoFace) {
  FontCatalog catalog;
  const struct {
    FontScript script;
    const char* family;
  } expected[] = {{FontScript::Japanese, "Noto Sans CJK JP"},
                  {FontScript::Korean, "Noto Sans CJK KR"},
                  {FontScript::ChineseSimplified, "Noto Sans CJK SC"},
                  {FontScript::ChineseTraditional, "Noto Sans CJK TC"}};
  for (const auto& e : expected) {
    const auto& faces = catalog.Candidates(e.script);
    ASSERT_FALSE(faces.empty()) << ToString(e.script);
    EXPECT_EQ(faces.front().family, e.family) << ToString(e.script);
  }
}

TEST(FontCatalog, AChosenFontFileIsTriedFirst) {
  FontCatalog catalog(FontFace{"/somewhere/own.ttf", 2, "own"});
  const auto& faces = catalog.Candidates(FontScript::Korean);
  ASSERT_FALSE(faces.empty());
  EXPECT_EQ(faces.front().file, "/somewhere/own.ttf");
  EXPECT_EQ(faces.front().index, 2);
  // The system's faces follow, so a missing file still leaves text drawn.
  EXPECT_GE(faces.size(), 2u);
}

}  // namespace
}  // namespace trovik::sdl
