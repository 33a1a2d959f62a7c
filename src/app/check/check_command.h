// trovik-check: the shared vocabulary of its commands.
//
// Every command takes one resolved stage and returns one StageVerdict; the
// printers turn verdicts into lines for people or into one JSON object per
// stage, and the process exit status is derived from the verdicts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trovik::check {

enum class Severity { Error, Warning };

// One thing wrong (or suspicious) in a stage's data.
struct Finding {
  Severity severity = Severity::Error;
  std::string file;     // content path of the record it is in ("Stages/stage001.json")
  std::string path;     // field path inside it ("_stageObjects[3].childObjects[0]._name"); "" for the whole record
  std::string message;  // what is wrong, for the author
};

// A state from which the stage can no longer be cleared, with how to get there.
struct DeadEnd {
  std::string action;  // the player's action that made the clear unreachable
  std::string script;  // a headless-runner script leading into it (starts with "stage N")
};

enum class Verdict {
  Valid,        // validate, explain: no errors (warnings allowed)
  Invalid,      // validate, explain: at least one error
  Solved,       // solve: a clear was found
  Unsolvable,   // solve: no clear is reachable
  Proved,       // prove: every reachable state can still reach a clear (or an intended game over)
  DeadEnds,     // prove: at least one dead end
  NotProved,    // solve, prove: a budget ran out before the answer was known
  Unreadable,   // the stage could not be read at all (missing file, not JSON)
};

std::string_view VerdictName(Verdict verdict);     // "valid", "dead-ends", ...
std::string_view SeverityName(Severity severity);  // "error", "warning"

struct StageVerdict {
  std::string command;  // "validate", "solve", ...
  // Zero-based index in the game data's stage list, or none for a record that
  // is not in the list (a connected stage, a file given by path).
  std::optional<int> index;
  std::string file;  // content path of the stage record
  Verdict verdict = Verdict::Valid;
  std::int64_t states = 0;  // states explored (search commands); 0 otherwise
  double seconds = 0;       // wall time the command spent on this stage
  std::vector<Finding> findings;
  std::string script;  // solve: the witness runner script; "" when there is none
  std::vector<DeadEnd> deadEnds;
  std::string text;  // free text for people (explain's graph); not in the JSON form
};

class SessionCache;

// Options shared by every command.
struct CheckContext {
  std::vector<std::filesystem::path> contentRoots;  // in search order, as the runner's --content
  std::int64_t budgetStates = 2'000'000;
  double budgetSeconds = 60;
  bool json = false;
  std::optional<std::filesystem::path> svgFile;  // explain: where to draw the graph
  // One headless game kept for the stages of a run (each search starts its
  // stage from the launch's progress record, as a fresh game would); none:
  // each search starts a game of its own.
  std::shared_ptr<SessionCache> sessions;
};

// One stage to check, resolved against the content roots.
struct StageRef {
  std::string argument;  // what was given on the command line
  std::optional<int> index;  // in the game data's stage list, when it is listed there
  std::string contentPath;  // "Stages/stage001.json", "LevelDatas/linked.json"
  // The roots this stage is read through: the context's, with a content root
  // given as STAGE put first.
  std::vector<std::filesystem::path> roots;
};

using CommandFunction = StageVerdict (*)(const CheckContext&, const StageRef&);

struct CheckCommand {
  std::string_view name;
  CommandFunction run;
  std::string_view summary;
};

// The commands this build has, in help order.
std::span<const CheckCommand> Commands();
const CheckCommand* FindCommand(std::string_view name);

// 0 valid / solved / proved; 1 errors, no clear, dead ends; 2 unreadable; 3 budget ran out.
int ExitCodeOf(Verdict verdict);
// The process status for several stages: the most serious one (2, then 1, then 3, then 0).
int CombinedExitCode(std::span<const StageVerdict> verdicts);

// Verdict of validate-like commands from their findings.
Verdict VerdictFromFindings(const std::vector<Finding>& findings);

}  // namespace trovik::check
