// solve and prove: the stage played on the real engine, headless.
#include "app/check/search_commands.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "app/check/search_analysis.h"
#include "app/check/search_graph.h"
#include "app/check/search_session.h"
#include "app/check/stage_ref.h"

namespace trovik::check {

namespace {

// A proof's states played again from a fresh build: all of them on a stage
// of up to this many, an even spread of this many past it (each replay is a
// build and the state's whole route).
constexpr std::size_t kConfirmedStates = 2000;

StageVerdict Begin(const char* command, const StageRef& stage) {
  StageVerdict v;
  v.command = command;
  v.index = stage.index;
  v.file = stage.contentPath;
  return v;
}

// The first listed stage whose chain of connections reaches `contentPath`.
std::optional<int> EntryStageOf(const StageRef& stage) {
  ResourceStore store(stage.roots);
  const auto list = ReadStageList(store);
  if (!list) return std::nullopt;
  for (size_t i = 0; i < list->size(); ++i) {
    std::set<std::string> seen{(*list)[i]};
    std::vector<std::string> pending{(*list)[i]};
    while (!pending.empty()) {
      const std::string path = pending.back();
      pending.pop_back();
      if (path.empty() || !store.Exists(path)) continue;
      const RecordHandle record = store.LoadRecord(path);
      if (!record) continue;
      for (const auto& next : ConnectedStagePaths(record->json)) {
        if (next == stage.contentPath) return static_cast<int>(i);
        if (seen.insert(next).second) pending.push_back(next);
      }
    }
  }
  return std::nullopt;
}

// Only a stage of the game data's list can be started by `stage N`; a
// connected stage is searched through the listed stage that leads to it.
std::optional<int> PlayedFrom(const StageRef& stage, StageVerdict& v) {
  if (stage.index) return stage.index;
  if (auto entry = EntryStageOf(stage)) {
    v.text = fmt::format("played from stage {}, whose connections lead to it\n", *entry);
    return entry;
  }
  v.verdict = Verdict::NotProved;
  v.findings.push_back({Severity::Warning, stage.contentPath, "",
                        "no stage of the game data's list connects to it, so no player can reach it"});
  return std::nullopt;
}

void AddEngineFindings(const Exploration& x, const StageRef& stage, StageVerdict& v) {
  if (!x.error.empty()) v.findings.push_back({Severity::Error, stage.contentPath, "", x.error});
  for (const auto& [label, line] : x.errorLines) {
    std::string text = line;
    std::replace(text.begin(), text.end(), '\n', ' ');
    v.findings.push_back({Severity::Warning, stage.contentPath, "", fmt::format("{}: the engine wrote: {}", label, text)});
  }
}

SearchBudget BudgetOf(const CheckContext& context) { return {context.budgetStates, context.budgetSeconds}; }

// The run's game when it keeps one, else a game of this search's own.
class SessionFor {
 public:
  SessionFor(const CheckContext& context, const StageRef& stage, int index) {
    if (context.sessions) {
      session_ = &context.sessions->For(stage.roots, index);
    } else {
      own_ = std::make_unique<SearchSession>(stage.roots, index);
      session_ = own_.get();
    }
  }
  SearchSession& operator*() const { return *session_; }

 private:
  std::unique_ptr<SearchSession> own_;
  SearchSession* session_ = nullptr;
};

}  // namespace

StageVerdict RunSolve(const CheckContext& context, const StageRef& stage) {
  StageVerdict v = Begin("solve", stage);
  const std::optional<int> index = PlayedFrom(stage, v);
  if (!index) return v;
  const SessionFor held(context, stage, *index);
  SearchSession& session = *held;
  const Exploration x = Explore(session, BudgetOf(context), true);
  v.states = static_cast<std::int64_t>(x.states.size());
  v.seconds = x.seconds;
  AddEngineFindings(x, stage, v);
  if (!x.error.empty()) {
    v.verdict = Verdict::Unreadable;
  } else if (std::string why; x.firstClear >= 0 && !ConfirmScript(session, x, x.firstClear, ScriptTo(x, x.firstClear), why)) {
    v.findings.push_back({Severity::Error, stage.contentPath, "", why});
    v.verdict = Verdict::Unreadable;
  } else if (x.firstClear >= 0) {
    v.verdict = Verdict::Solved;
    v.script = ScriptTo(x, x.firstClear);
    const auto labels = PathLabels(x, x.firstClear);
    v.text += fmt::format("cleared in {} actions: {}", labels.size(), fmt::join(labels, ", "));
  } else if (x.complete) {
    v.verdict = Verdict::Unsolvable;
    v.text += fmt::format("no clear is reachable from the start ({} states)", x.states.size());
  } else {
    v.verdict = Verdict::NotProved;
    v.text += "the budget ran out before a clear was found";
  }
  return v;
}

StageVerdict RunProve(const CheckContext& context, const StageRef& stage) {
  StageVerdict v = Begin("prove", stage);
  const std::optional<int> index = PlayedFrom(stage, v);
  if (!index) return v;
  const SessionFor held(context, stage, *index);
  SearchSession& session = *held;
  const Exploration x = Explore(session, BudgetOf(context), false);
  v.states = static_cast<std::int64_t>(x.states.size());
  v.seconds = x.seconds;
  AddEngineFindings(x, stage, v);
  if (!x.error.empty()) {
    v.verdict = Verdict::Unreadable;
    return v;
  }
  if (!x.complete) {
    v.verdict = Verdict::NotProved;
    v.text += fmt::format("not proved: the budget ran out after {} states", x.states.size());
    return v;
  }
  // A proof stands on the key: two moments the search held for one state
  // play on alike. Each state's script, played from a fresh build, must lead
  // into it; one that goes elsewhere shows the stage depends on something
  // the key does not hold, and no proof is claimed.
  const auto confirming = std::chrono::steady_clock::now();
  std::string why;
  const bool confirmed = ConfirmStates(session, x, kConfirmedStates, why);
  v.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - confirming).count();
  if (!confirmed) {
    v.findings.push_back({Severity::Error, stage.contentPath, "", why});
    v.verdict = Verdict::Unreadable;
    return v;
  }
  const DeadEndReport report = FindDeadEnds(x);
  // The search moves between states by walks as well as by fresh builds:
  // each script it hands out is played once more from a fresh build.
  for (const auto& group : report.groups)
    if (std::string why; !ConfirmScript(session, x, group.target, group.script, why)) {
      v.findings.push_back({Severity::Error, stage.contentPath, "", why});
      v.verdict = Verdict::Unreadable;
      return v;
    }
  for (const auto& group : report.groups) v.deadEnds.push_back({group.action, group.script});
  v.verdict = v.deadEnds.empty() ? Verdict::Proved : Verdict::DeadEnds;
  v.text += report.summary;
  return v;
}

}  // namespace trovik::check
