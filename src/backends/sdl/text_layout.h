// Line breaking of label text: at '\n', and at the label's width the way a
// reader expects — between words in Latin and Hangul text with spaces, between
// any two characters of Japanese and Chinese, never before closing punctuation
// (、。」) or after an opening bracket, and inside a word only when the word
// alone is wider than the line.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trovik::sdl {

struct TextLine {
  std::string text;
  int width = 0;  // as measured
};

// Width in pixels of a piece of text in the font being laid out.
using MeasureText = std::function<int(std::string_view)>;

// Breaks `text` into lines no wider than `maxWidth` (a single character wider
// than that gets a line of its own). maxWidth <= 0 breaks only at '\n'.
// Spaces at a wrap point are dropped; an empty paragraph is an empty line.
std::vector<TextLine> BreakLines(std::string_view text, int maxWidth, const MeasureText& measure);

}  // namespace trovik::sdl
