// Line breaking of label text, with a measure of 10 pixels per character so
// the expected lines can be read off.
#include <cctype>
#include <ostream>
#include <gtest/gtest.h>

#include "backends/sdl/text_layout.h"
#include "backends/sdl/utf8.h"

namespace trovik::sdl {
namespace {

// Counts code points, not bytes, so the four characters of "扉を開け" measure 40 although they take 12
// bytes. Empty text measures 0.
int TenPerCharacter(std::string_view s) {
  int n = 0;
  // The header counts characters while the body moves the byte offset, so the loop ends only
  // because NextCodePoint advances on every call.
  for (std::size_t at = 0; at < s.size(); ++n) {
    char32_t c;
    at = NextCodePoint(s, at, c);
  }
  return n * 10;
}

struct Breaking {
  const char* what;
  const char* text;
  // In pixels, so 90 holds nine characters; 0 sets no limit and leaves only the newlines to break
  // at.
  int width;
  std::vector<std::string> lines;
};
// Test listings show the case by name rather than as bytes.
void PrintTo(const Breaking& c, std::ostream* os) { *os << c.what; }

class LineBreaking : public ::testing::TestWithParam<Breaking> {};

TEST_P(LineBreaking, GivesTheLinesAReaderExpects) {
  const Breaking& b = GetParam();
  const auto lines = BreakLines(b.text, b.width, TenPerCharacter);
  std::vector<std::string> texts;
  for (const auto& l : lines) {
    texts.push_back(l.text);
    // The reported width must be that of the text as returned: "Open the" is 80, without the space
    // dropped at the break.
    EXPECT_EQ(l.width, TenPerCharacter(l.text)) << l.text;
    // A single character cannot be split further, so it may exceed the width.
    if (b.width > 0 && TenPerCharacter(l.text) > 10) {
      EXPECT_LE(l.width, b.width) << l.text;
    }
  }
  EXPECT_EQ(texts, b.lines) << b.what;
}

// In the one-character case, eight characters at width 70 would split 7 + 1, so one more moves
// down to give 6 + 2. With "ここまで。よ" the same move would start a line with "。", so 5 + 1 stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaking,
    ::testing::Values(
        Breaking{"fits on one line", "Open the door", 200, {"Open the door"}},
        Breaking{"Latin wraps between words, dropping the space", "Open the door", 90, {"Open the", "door"}},
        Breaking{"an explicit newline always breaks", "Hint\nAnswer", 500, {"Hint", "Answer"}},
        Breaking{"an empty paragraph is an empty line", "a\n\nb", 500, {"a", "", "b"}},
        Breaking{"no width breaks only at newlines", "a very long line indeed\nx", 0,
                 {"a very long line indeed", "x"}},
        Breaking{"a word wider than the line is split", "abcdefgh", 30, {"abc", "def", "gh"}},
        Breaking{"Japanese breaks between any two characters", "扉を開けよう", 40, {"扉を開け", "よう"}},
        Breaking{"never before closing punctuation", "鍵を見つけた。", 60, {"鍵を見つけ", "た。"}},
        Breaking{"never after an opening bracket", "あ「かぎ」", 20, {"あ", "「か", "ぎ」"}},
        Breaking{"Korean wraps at its spaces", "열쇠를 찾았다", 50, {"열쇠를", "찾았다"}},
        Breaking{"ideographic spaces at a break are dropped", "ヒント　答え", 30, {"ヒント", "答え"}},
        Breaking{"a Japanese paragraph does not end in one character", "タップしてみよう", 70, {"タップしてみ", "よう"}},
        Breaking{"unless the rules forbid the new break", "ここまで。よ", 50, {"ここまで。", "よ"}},
        Breaking{"a Latin paragraph keeps its short last word", "Tap a", 30, {"Tap", "a"}}),
    [](const auto& info) {
      // "fits on one line" -> "FitsOnOneLine"
      std::string name;
      bool upper = true;
      for (const char* ch = info.param.what; *ch != '\0'; ++ch) {
        // std::isalnum and std::toupper are undefined for negative values, which a plain char may
        // hold.
        const auto c = static_cast<unsigned char>(*ch);
        // GoogleTest does not accept spaces or punctuation in parameter names, and the names must
        // also be unique, so descriptions may not differ in punctuation alone.
        if (!std::isalnum(c)) {
          upper = true;
        } else {
          name += upper ? static_cast<char>(std::toupper(c)) : *ch;
          upper = false;
        }
      }
      return name;
    });

TEST(Utf8, MalformedBytesReadAsReplacementOneByOne) {
  const std::string s = "a\xE3\x81";  // a truncated three-byte sequence
  char32_t c;
  std::size_t at = NextCodePoint(s, 0, c);
  EXPECT_EQ(c, U'a');
  at = NextCodePoint(s, at, c);
  EXPECT_EQ(c, 0xFFFDu);
  // Only the lead byte at offset 1 is consumed; 0x81 is left for the next call.
  EXPECT_EQ(at, 2u);
}

}  // namespace
}  // namespace trovik::sdl
