#include "backends/sdl/text_layout.h"

#include <algorithm>

#include "backends/sdl/utf8.h"

namespace trovik::sdl {

namespace {

// Characters a line must not start with.
bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U"、。，．・：；？！ー」』）】〉》〕｝〟ゝゞぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々…‥～"
      U"!),.:;?]}%";
  return kClosing.find(c) != std::u32string_view::npos;
}

// Characters a line must not end with.
bool NoBreakAfter(char32_t c) {
  static constexpr std::u32string_view kOpening = U"「『（【〈《〔｛〝([{";
  return kOpening.find(c) != std::u32string_view::npos;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Japanese and Chinese may break between any two characters; Korean, like
// Latin text, only at its spaces.
bool BreaksAnywhere(char32_t c) { return IsCjkBreakable(c) && !IsHangul(c); }

// Splits a paragraph into the pieces a line may end after.
std::vector<std::string_view> BreakUnits(std::string_view p) {
  std::vector<std::string_view> units;
  std::size_t start = 0;
  std::size_t at = 0;
  char32_t prev = 0;
  while (at < p.size()) {
    char32_t c;
    const std::size_t next = NextCodePoint(p, at, c);
    if (at > start) {
      const bool afterSpace = IsSpace(prev) && !IsSpace(c);
      const bool cjk = (BreaksAnywhere(prev) || BreaksAnywhere(c)) && !IsSpace(c);
      if ((afterSpace || cjk) && !NoBreakBefore(c) && !NoBreakAfter(prev)) {
        units.push_back(p.substr(start, at - start));
        start = at;
      }
    }
    prev = c;
    at = next;
  }
  if (start < p.size()) units.push_back(p.substr(start));
  return units;
}

std::string_view TrimEnd(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  // The ideographic space is three bytes.
  while (s.size() >= 3 && s.substr(s.size() - 3) == "\xE3\x80\x80") s.remove_suffix(3);
  return s;
}

std::string_view TrimStart(std::string_view s) {
  while (true) {
    if (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
      s.remove_prefix(1);
    else if (s.substr(0, 3) == "\xE3\x80\x80")
      s.remove_prefix(3);
    else
      return s;
  }
}

class LineBuilder {
 public:
  LineBuilder(int maxWidth, const MeasureText& measure, std::vector<TextLine>& out)
      : max_(maxWidth), measure_(measure), out_(out) {}

  void Add(std::string_view unit) {
    if (line_.empty()) unit = TrimStart(unit);
    if (unit.empty()) return;
    std::string candidate = line_ + std::string(unit);
    const int w = measure_(TrimEnd(candidate));
    if (w <= max_) {
      line_ = std::move(candidate);
      return;
    }
    if (!line_.empty()) {
      Flush();
      unit = TrimStart(unit);
      if (unit.empty()) return;
      if (measure_(TrimEnd(unit)) <= max_) {
        line_ = std::string(unit);
        return;
      }
    }
    SplitWide(unit);
  }

  void Flush() {
    const std::string_view text = TrimEnd(line_);
    out_.push_back({std::string(text), measure_(text)});
    line_.clear();
  }

 private:
  // A word wider than the line: as many characters per line as fit, at least one.
  void SplitWide(std::string_view unit) {
    std::size_t at = 0;
    while (at < unit.size()) {
      char32_t c;
      const std::size_t next = NextCodePoint(unit, at, c);
      std::string candidate = line_ + std::string(unit.substr(at, next - at));
      if (!line_.empty() && measure_(TrimEnd(candidate)) > max_) {
        Flush();
        continue;
      }
      line_ = std::move(candidate);
      at = next;
    }
  }

  int max_;
  const MeasureText& measure_;
  std::vector<TextLine>& out_;
  std::string line_;
};

std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t at = 0; at < s.size(); ++n) {
    char32_t c;
    at = NextCodePoint(s, at, c);
  }
  return n;
}

// The start of the last code point of a non-empty text.
std::size_t LastCodePointStart(std::string_view s) {
  std::size_t at = s.size() - 1;
  while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
  return at;
}

// A wrapped paragraph of Japanese or Chinese should not end in a line of one
// character ("...してみよ" / "う"): the previous line gives up its last
// character when the breaking rules allow the new break.
void AvoidLoneLastCharacter(std::vector<TextLine>& lines, std::size_t first, const MeasureText& measure) {
  if (lines.size() < first + 2) return;
  TextLine& last = lines.back();
  TextLine& prev = lines[lines.size() - 2];
  if (CodePoints(last.text) != 1 || prev.text.empty()) return;
  char32_t lone, moved, before = 0;
  NextCodePoint(last.text, 0, lone);
  const std::size_t cut = LastCodePointStart(prev.text);
  NextCodePoint(prev.text, cut, moved);
  if (cut > 0) NextCodePoint(prev.text, LastCodePointStart(prev.text.substr(0, cut)), before);
  if (cut == 0 || !BreaksAnywhere(moved) || !BreaksAnywhere(before) || NoBreakBefore(moved) ||
      NoBreakAfter(before) || IsSpace(before))
    return;
  last.text = prev.text.substr(cut) + last.text;
  prev.text.resize(cut);
  last.width = measure(last.text);
  prev.width = measure(prev.text);
}

}  // namespace

std::vector<TextLine> BreakLines(std::string_view text, int maxWidth, const MeasureText& measure) {
  std::vector<TextLine> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    std::string_view paragraph = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    if (maxWidth <= 0) {
      lines.push_back({std::string(paragraph), measure(paragraph)});
    } else {
      const std::size_t before = lines.size();
      LineBuilder builder(maxWidth, measure, lines);
      for (auto unit : BreakUnits(paragraph)) builder.Add(unit);
      builder.Flush();
      // A paragraph that produced a trailing empty line from dropped spaces keeps
      // one line at least, and no more empty ones than that.
      while (lines.size() > before + 1 && lines.back().text.empty()) lines.pop_back();
      AvoidLoneLastCharacter(lines, before, measure);
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace trovik::sdl
