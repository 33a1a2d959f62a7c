// The runner's script language: one command per line, words separated by
// blanks, "#" starts a comment. Lines are checked against the command table
// before anything runs, so a typo at the end of a long script fails at once.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace trovik::runner {

class RunnerSession;

struct ScriptLine {
  int number = 0;    // 1-based line in the script
  std::string text;  // the line as written, without the comment
  std::string command;
  std::vector<std::string> args;
};

struct CommandSpec {
  std::string name;
  int minArgs = 0;
  int maxArgs = 0;
  std::string usage;  // e.g. "wait SECONDS"
  // Checks the arguments before the script runs; fills `error` when they are bad.
  std::function<bool(const ScriptLine&, std::string& error)> validate;
  // Performs the command; a refusal (for example a tap on a hidden node) fills
  // `error` and stops the script.
  std::function<bool(RunnerSession&, const ScriptLine&, std::string& error)> run;
};

class CommandTable {
 public:
  void Add(CommandSpec spec);
  const CommandSpec* Find(const std::string& name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, CommandSpec> commands_;
};

// Splits and checks a whole script. On the first bad line returns none and
// fills `error` with a message naming the line.
std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, const CommandTable& commands,
                                                   std::string& error);

// Argument helpers for validators.
bool ParseSeconds(const std::string& text, double& out);
bool ParseCount(const std::string& text, long& out);
bool ParseNumber(const std::string& text, float& out);

// The whole frames of 1/60 s a wait of `seconds` runs (a part of a frame
// counts as one); `seconds` is a validated wait, 0 to an hour.
long WaitFrames(double seconds);

}  // namespace trovik::runner
