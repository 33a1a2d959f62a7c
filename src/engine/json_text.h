// Parsing JSON text that comes from outside the program: content files and
// the files of the private data directory.
//
// Every such reader parses through ParseJsonText, so all of them refuse the
// same things the same way: text that is not one JSON value (with the line and
// column where it goes wrong) and arrays and objects nested deeper than
// kMaxJsonDepth. The depth limit keeps every later walk of the value (copies,
// comparisons, dumps, the readers' own recursive descent) within a small stack,
// whatever a stage pack carries. 256 leaves room for the deepest authored
// structure: stage objects nested the 64 levels their decoder allows take two
// levels each, and their states and events a few more.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace trovik {

inline constexpr int kMaxJsonDepth = 256;

struct JsonTextError {
  std::size_t line = 0;    // 1-based, of the character the parser stopped at
  std::size_t column = 0;  // 1-based byte column in that line
  std::string detail;      // "syntax error while parsing ...", "nested more than 256 levels deep"
  bool tooDeep = false;    // the text was refused for its nesting, not its syntax
};

struct ParsedJson {
  nlohmann::json value;  // null when the text was refused
  std::optional<JsonTextError> error;
  bool ok() const { return !error.has_value(); }
};

// Parses one JSON value (a UTF-8 byte order mark is skipped; anything but
// white space after the value is an error). Never throws.
ParsedJson ParseJsonText(std::string_view text, int maxDepth = kMaxJsonDepth);

// "nested more than N levels deep": the detail of a depth refusal, for
// readers with a parser of their own that must refuse with the same words.
std::string NestingDetail(int maxDepth = kMaxJsonDepth);

}  // namespace trovik
