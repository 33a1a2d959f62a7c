/*
 * Turns script text into checked lines that name a command in the table. Each line passes three
 * gates in order: a known command, an argument count within the limits, then the command's own
 * validator. The first failure ends the parse with no lines at all. The number helpers accept a
 * text when it is consumed whole.
 */
#include "app/runner/script.h"

#include <cmath>
#include <sstream>

#include <fmt/format.h>

namespace trovik::runner {

// Adding a name again replaces the earlier command.
void CommandTable::Add(CommandSpec spec) {
  std::string name = spec.name;
  commands_[name] = std::move(spec);
}

const CommandSpec* CommandTable::Find(const std::string& name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> CommandTable::Names() const {
  std::vector<std::string> names;
  for (auto& [n, s] : commands_) names.push_back(n);
  return names;
}

std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, const CommandTable& commands,
                                                   std::string& error) {
  std::vector<ScriptLine> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // Without a "#", find gives npos and substr takes the whole line.
    std::string body = raw.substr(0, raw.find('#'));
    std::istringstream words(body);
    ScriptLine line;
    line.number = number;
    line.text = body;
    // Blank and comment-only lines are skipped but have been counted, so reported numbers match
    // the script.
    if (!(words >> line.command)) continue;
    for (std::string w; words >> w;) line.args.push_back(w);
    const CommandSpec* spec = commands.Find(line.command);
    auto fail = [&](const std::string& why) {
      error = fmt::format("script line {}: {}: {}", number, why, raw);
      return std::nullopt;
    };
    if (!spec) {
      std::string known;
      for (auto& n : commands.Names()) known += (known.empty() ? "" : ", ") + n;
      return fail(fmt::format("unknown command \"{}\" (known: {})", line.command, known));
    }
    const int n = static_cast<int>(line.args.size());
    // Checked before the validator, which may then index up to minArgs arguments freely.
    if (n < spec->minArgs || n > spec->maxArgs) return fail(fmt::format("usage: {}", spec->usage));
    std::string why;
    if (spec->validate && !spec->validate(line, why)) return fail(why);
    lines.push_back(std::move(line));
  }
  return lines;
}

bool ParseSeconds(const std::string& text, double& out) {
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    // "1.5s" fails because 3 of its 4 characters are used. out may be changed even when the result
    // is false.
    return used == text.size() && std::isfinite(out) && out >= 0;
  } catch (...) {
    return false;
  }
}

bool ParseCount(const std::string& text, long& out) {
  try {
    size_t used = 0;
    out = std::stol(text, &used);
    return used == text.size() && out >= 0;
  } catch (...) {
    return false;
  }
}

bool ParseNumber(const std::string& text, float& out) {
  try {
    size_t used = 0;
    out = std::stof(text, &used);
    return used == text.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// Taking off 1e-9 keeps a rounding error just above a whole number from adding a frame. A wait of
// 0.02 s is 1.2 frames and runs 2, 0.5 s runs 30, and 0 runs none.
long WaitFrames(double seconds) { return static_cast<long>(std::ceil(seconds * 60.0 - 1e-9)); }

}  // namespace trovik::runner
