/*
 * Renders one StageVerdict either as a JSON object on a single line or as an indented block for a
 * terminal. VerdictJson holds the mapping to JSON and FormatJsonLine only serializes it, while
 * FormatHuman builds its text directly and uses Indented for the multi-line parts. The free text
 * in v.text appears in the human form alone.
 */
#include "app/check/check_print.h"

#include <fmt/format.h>

namespace trovik::check {

using nlohmann::json;

json VerdictJson(const StageVerdict& v) {
  json findings = json::array();
  for (const auto& f : v.findings)
    findings.push_back({{"severity", SeverityName(f.severity)}, {"file", f.file}, {"path", f.path},
                        {"message", f.message}});
  json deadEnds = json::array();
  for (const auto& d : v.deadEnds) deadEnds.push_back({{"action", d.action}, {"script", d.script}});
  return {
      {"command", v.command},
      {"stage", v.index ? json(*v.index) : json(nullptr)},
      {"file", v.file},
      {"verdict", VerdictName(v.verdict)},
      {"states", v.states},
      {"seconds", v.seconds},
      {"findings", std::move(findings)},
      {"script", v.script.empty() ? json(nullptr) : json(v.script)},
      {"deadEnds", std::move(deadEnds)},
  };
}

std::string FormatJsonLine(const StageVerdict& v) {
  // Indent -1 keeps the object on one line, since newlines inside strings are escaped. The replace
  // handler swaps invalid UTF-8 for U+FFFD, where the default one would throw.
  return VerdictJson(v).dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

namespace {

std::string Indented(const std::string& text, std::string_view indent) {
  std::string out;
  size_t start = 0;
  // A newline at the very end starts no further line: "a\nb\n" and "a\nb" both give two.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out += fmt::format("{}{}\n", indent, std::string_view(text).substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string FormatHuman(const StageVerdict& v) {
  size_t errors = 0, warnings = 0;
  for (const auto& f : v.findings) (f.severity == Severity::Error ? errors : warnings)++;
  std::string where = v.index ? fmt::format("stage {} ({})", *v.index, v.file) : v.file;
  std::string out = fmt::format("{} {}: {}", v.command, where, VerdictName(v.verdict));
  // Zero counts are left out: a stage with no findings and no states shows just the verdict and
  // the time in its heading.
  if (errors || warnings) out += fmt::format(", {} error(s), {} warning(s)", errors, warnings);
  if (v.states) out += fmt::format(", {} states", v.states);
  out += fmt::format(", {:.3f} s\n", v.seconds);
  for (const auto& f : v.findings) {
    const std::string at = f.path.empty() ? f.file : fmt::format("{}: {}", f.file, f.path);
    out += fmt::format("  {}: {}: {}\n", SeverityName(f.severity), at, f.message);
  }
  for (const auto& d : v.deadEnds) {
    out += fmt::format("  dead end after: {}\n", d.action);
    out += Indented(d.script, "    ");
  }
  if (!v.script.empty()) {
    out += "  script:\n";
    out += Indented(v.script, "    ");
  }
  if (!v.text.empty()) out += Indented(v.text, "  ");
  return out;
}

}  // namespace trovik::check
