#include "app/runner/monkey.h"

#include <deque>
#include <map>

#include <fmt/format.h>

#include "app/runner/monkey_moves.h"
#include "app/runner/monkey_watch.h"
#include "app/runner/runner_session.h"
#include "engine/log.h"

namespace trovik::runner {

namespace {

// Script lines a failure report repeats, the last ones before the fault.
constexpr size_t kTrailLines = 40;
constexpr long kMaxEvents = 100'000'000;

bool ValidateMonkey(const ScriptLine& l, std::string& e) {
  long n = 0;
  if (!ParseCount(l.args[0], n) || n > kMaxEvents) {
    e = fmt::format("EVENTS must be a whole number from 0 to {}", kMaxEvents);
    return false;
  }
  if (l.args.size() >= 2 && !ParseCount(l.args[1], n)) {
    e = "SEED must be a whole number, 0 or more";
    return false;
  }
  if (l.args.size() == 3 && l.args[2] != "trace") {
    e = "the third word can only be \"trace\" (print every line played)";
    return false;
  }
  return true;
}

// One run of the random player.
class Monkey {
 public:
  Monkey(RunnerSession& session, long events, std::uint64_t seed, bool trace)
      : session_(session), events_(events), seed_(seed), trace_(trace), moves_(seed), watch_(session, Limits(events)) {}

  bool Run(std::string& error) {
    // The player's output is printed as it comes; keeping every line as well
    // would make a long run's memory grow with its length.
    Log::Get().SetKeepLines(false);
    const bool ok = Play(error);
    Log::Get().SetKeepLines(true);
    return ok;
  }

 private:
  static MonkeyLimits Limits(long events) {
    MonkeyLimits limits;
    // Short runs compare their counts after a fifth of the run.
    limits.warmUpEvents = std::min<long>(limits.warmUpEvents, events / 5);
    return limits;
  }

  bool Play(std::string& error) {
    for (long event = 1; event <= events_; ++event) {
      MonkeyMove move = moves_.Next(session_);
      ++kinds_[move.kind];
      if (move.changesScene && watch_.StageBusy()) {
        // A player waits for a busy stage before leaving it, so a stage that
        // never settles is seen before the scene change hides it.
        if (auto f = watch_.Check(event, false)) return Fail(event, *f, error);
        while (watch_.StageBusy() && watch_.BusyTimeLeft() >= 0) {
          RunLine("frames 60");
          if (moves_.adsBound()) RunLine("ads close", true);
        }
        if (auto f = watch_.Check(event, false)) return Fail(event, *f, error);
      }
      for (const auto& line : move.lines) RunLine(line, move.mayBeRefused);
      if (auto f = watch_.Check(event)) return Fail(event, *f, error);
    }
    std::string kinds;
    for (const auto& [kind, count] : kinds_) kinds += fmt::format(" {}={}", kind, count);
    session_.WriteLine("MONKEY", "MOVES" + kinds);
    session_.WriteLine("MONKEY",
                       fmt::format("events={} seed={} refused={} sceneLoads={} frames={} peakNodes={} "
                                   "rssStartKiB={} rssPeakKiB={} rssEndKiB={}",
                                   events_, seed_, refused_, watch_.sceneLoads(), session_.engine().frameCount(),
                                   watch_.peakNodes(), watch_.startRssKiB(), watch_.peakRssKiB(),
                                   watch_.lastRssKiB()));
    return true;
  }

  // Runs one line as the script would; a line the runner refuses (the
  // state changed under the move) is counted and play goes on.
  void RunLine(const std::string& text, bool mayBeRefused = false) {
    if (trace_) session_.WriteLine("MONKEY", "RUN " + text);
    trail_.push_back(text);
    if (trail_.size() > kTrailLines) trail_.pop_front();
    std::string why;
    auto lines = ParseScript(text, commands_, why);
    if (!lines || lines->empty()) {
      ++refused_;
      session_.WriteLine("MONKEY", "REFUSED " + why);
      return;
    }
    const ScriptLine& line = lines->front();
    if (!commands_.Find(line.command)->run(session_, line, why) && !mayBeRefused) {
      ++refused_;
      session_.WriteLine("MONKEY", "REFUSED " + text + ": " + why);
    }
  }

  bool Fail(long event, const MonkeyFinding& finding, std::string& error) {
    for (const auto& line : trail_) session_.WriteLine("MONKEY", "TRAIL " + line);
    session_.WriteLine("MONKEY", fmt::format("FAIL {} event={} seed={}: {}", finding.kind, event, seed_,
                                             finding.detail));
    session_.setStopStatus(kMonkeyFaultStatus);
    error = fmt::format("the random player found a fault ({}) at event {} of seed {}", finding.kind, event, seed_);
    return false;
  }

  RunnerSession& session_;
  const long events_;
  const std::uint64_t seed_;
  const bool trace_;
  const CommandTable commands_ = ScriptCommands();
  MonkeyMoves moves_;
  MonkeyWatch watch_;
  std::deque<std::string> trail_;
  std::map<std::string, long> kinds_;
  long refused_ = 0;
};

}  // namespace

void AddMonkeyCommands(CommandTable& table) {
  table.Add({"monkey", 1, 3, "monkey EVENTS [SEED [trace]]", ValidateMonkey,
             [](RunnerSession& s, const ScriptLine& l, std::string& e) {
               long events = 0, seed = s.seed();
               ParseCount(l.args[0], events);
               if (l.args.size() >= 2) ParseCount(l.args[1], seed);
               Monkey monkey(s, events, static_cast<std::uint64_t>(seed), l.args.size() == 3);
               return monkey.Run(e);
             }});
  table.Add({"monkey-allow", 1, 1000, "monkey-allow TEXT", nullptr,
             [](RunnerSession& s, const ScriptLine& l, std::string&) {
               // The text as written after the command word, blanks inside kept.
               const size_t start = l.text.find(l.command) + l.command.size();
               std::string text = l.text.substr(start);
               const size_t first = text.find_first_not_of(" \t");
               const size_t last = text.find_last_not_of(" \t");
               s.allowedErrors().push_back(text.substr(first, last - first + 1));
               return true;
             }});
}

}  // namespace trovik::runner
