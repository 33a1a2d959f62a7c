/*
 * Holds the table of commands and turns verdicts into names and process exit codes. A command is
 * looked up by name and run through its function pointer; the StageVerdict it returns feeds
 * CombinedExitCode, which maps each verdict with ExitCodeOf and ranks the results with
 * Seriousness. Nothing here changes shared state, so calls may come in any order.
 */
#include "app/check/check_command.h"

#include <algorithm>
#include <array>

#include "app/check/local_commands.h"
#if TROVIK_CHECK_SEARCH
#include "app/check/search_commands.h"
#endif

namespace trovik::check {

std::string_view VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::Valid: return "valid";
    case Verdict::Invalid: return "invalid";
    case Verdict::Solved: return "solved";
    case Verdict::Unsolvable: return "unsolvable";
    case Verdict::Proved: return "proved";
    case Verdict::DeadEnds: return "dead-ends";
    case Verdict::NotProved: return "not-proved";
    case Verdict::Unreadable: return "unreadable";
  }
  return "unreadable";
}

std::string_view SeverityName(Severity severity) { return severity == Severity::Error ? "error" : "warning"; }

namespace {

// The array size is deduced, so the search entries can drop out of the build without a count to
// adjust.
constexpr std::array kCommands = {
    CheckCommand{"validate", &RunValidate, "check every rule and reference of the stage's data"},
#if TROVIK_CHECK_SEARCH
    CheckCommand{"solve", &RunSolve, "find the shortest way to clear the stage"},
    CheckCommand{"prove", &RunProve, "explore every reachable state and report each dead end"},
#endif
    CheckCommand{"explain", &RunExplain, "the puzzle dependency graph, as text and (--svg) as a picture"},
};

// Higher is more serious; the process reports the most serious stage.
int Seriousness(int code) {
  // Rank differs from numeric order: code 3 sits below 1, so a plain maximum would pick the wrong
  // status.
  switch (code) {
    case 2: return 3;
    case 1: return 2;
    case 3: return 1;
    default: return 0;
  }
}

}  // namespace

std::span<const CheckCommand> Commands() { return kCommands; }

const CheckCommand* FindCommand(std::string_view name) {
  for (const auto& command : kCommands)
    if (command.name == name) return &command;
  // Names must match exactly; callers have to handle null.
  return nullptr;
}

int ExitCodeOf(Verdict verdict) {
  switch (verdict) {
    case Verdict::Valid:
    case Verdict::Solved:
    case Verdict::Proved: return 0;
    case Verdict::Invalid:
    case Verdict::Unsolvable:
    case Verdict::DeadEnds: return 1;
    case Verdict::NotProved: return 3;
    case Verdict::Unreadable: return 2;
  }
  return 2;
}

int CombinedExitCode(std::span<const StageVerdict> verdicts) {
  int code = 0;
  for (const auto& v : verdicts) {
    const int c = ExitCodeOf(v.verdict);
    // Codes 3, 1, 0 give 3, then 1, which stays. An empty span yields 0.
    if (Seriousness(c) > Seriousness(code)) code = c;
  }
  return code;
}

Verdict VerdictFromFindings(const std::vector<Finding>& findings) {
  // Warnings alone, or no findings, leave the stage Valid.
  const bool error = std::any_of(findings.begin(), findings.end(),
                                 [](const Finding& f) { return f.severity == Severity::Error; });
  return error ? Verdict::Invalid : Verdict::Valid;
}

}  // namespace trovik::check
