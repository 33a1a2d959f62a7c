#include "engine/json_text.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

namespace trovik {

using nlohmann::json;

namespace {

// The library's document builder, stopped at the first container that would
// go past the depth limit and at the first syntax error (kept, not thrown).
class DepthLimitedBuilder {
 public:
  DepthLimitedBuilder(json& root, int maxDepth) : builder_(root, false), maxDepth_(maxDepth) {}

  bool null() { return builder_.null(); }
  bool boolean(bool value) { return builder_.boolean(value); }
  bool number_integer(json::number_integer_t value) { return builder_.number_integer(value); }
  bool number_unsigned(json::number_unsigned_t value) { return builder_.number_unsigned(value); }
  bool number_float(json::number_float_t value, const json::string_t& text) {
    return builder_.number_float(value, text);
  }
  bool string(json::string_t& value) { return builder_.string(value); }
  bool binary(json::binary_t& value) { return builder_.binary(value); }
  bool start_object(std::size_t size) { return Enter() && builder_.start_object(size); }
  bool key(json::string_t& value) { return builder_.key(value); }
  bool end_object() {
    --depth_;
    return builder_.end_object();
  }
  bool start_array(std::size_t size) { return Enter() && builder_.start_array(size); }
  bool end_array() {
    --depth_;
    return builder_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& /*lastToken*/, const nlohmann::detail::exception& e) {
    errorPosition_ = position;
    errorMessage_ = e.what();
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  std::size_t errorPosition() const { return errorPosition_; }
  const std::string& errorMessage() const { return errorMessage_; }

 private:
  bool Enter() {
    if (++depth_ <= maxDepth_) return true;
    tooDeep_ = true;
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<json> builder_;
  int maxDepth_;
  int depth_ = 0;
  bool tooDeep_ = false;
  std::size_t errorPosition_ = 0;
  std::string errorMessage_;
};

// 1-based line and column of the character at a 1-based byte position, as the
// parser reports the position of the character it stopped at.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t bytePosition) {
  const std::size_t index = std::min(bytePosition == 0 ? 0 : bytePosition - 1, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < index; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return {line, index - lineStart + 1};
}

// 1-based byte position of the first bracket that opens a container past the
// limit. The parser stopped there without a syntax error before it, so a plain
// scan that skips strings finds the same bracket.
std::size_t FirstTooDeepBracket(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i + 1;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

// The library's message without its exception-id prefix and its own position
// ("[json.exception.parse_error.101] parse error at line 4, column 1: ").
std::string ErrorDetail(std::string_view message) {
  if (!message.empty() && message.front() == '[') {
    const std::size_t close = message.find("] ");
    if (close != std::string_view::npos) message.remove_prefix(close + 2);
  }
  if (message.rfind("parse error", 0) == 0) {
    const std::size_t colon = message.find(": ");
    if (colon != std::string_view::npos) message.remove_prefix(colon + 2);
  }
  // The message quotes the text it stopped in, which may be any bytes (broken
  // UTF-8 among them): those are written as escapes so the line stays text.
  std::string detail;
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || byte < 0x20 || byte == 0x7f)
      detail += fmt::format("\\x{:02x}", byte);
    else
      detail += c;
  }
  return detail;
}

}  // namespace

std::string NestingDetail(int maxDepth) { return fmt::format("nested more than {} levels deep", maxDepth); }

ParsedJson ParseJsonText(std::string_view text, int maxDepth) {
  ParsedJson parsed;
  DepthLimitedBuilder builder(parsed.value, maxDepth);
  bool accepted = false;
  try {
    accepted = json::sax_parse(text, &builder, json::input_format_t::json, true);
  } catch (const std::exception& e) {
    // Only allocation can throw here; the text is refused like any other.
    parsed.value = nullptr;
    parsed.error = JsonTextError{1, 1, e.what(), false};
    return parsed;
  }
  if (accepted) return parsed;
  parsed.value = nullptr;
  JsonTextError error;
  if (builder.tooDeep()) {
    std::tie(error.line, error.column) = LineAndColumn(text, FirstTooDeepBracket(text, maxDepth));
    error.detail = NestingDetail(maxDepth);
    error.tooDeep = true;
  } else {
    std::tie(error.line, error.column) = LineAndColumn(text, builder.errorPosition());
    error.detail = ErrorDetail(builder.errorMessage());
  }
  parsed.error = std::move(error);
  return parsed;
}

}  // namespace trovik
