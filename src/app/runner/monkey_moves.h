// The random player's moves: what a restless player could do next, given
// what is shown right now, written as lines of the runner's own script
// language so that each move takes the same path as a scripted one (and a
// failing run's trail can be replayed as a script).
#pragma once

#include <random>
#include <string>
#include <vector>

namespace trovik::runner {

class RunnerSession;

struct MonkeyMove {
  std::string kind;                // "tap", "tapat", "drag", "swipe", "pan", "back", "wait", ...
  std::vector<std::string> lines;  // script lines, run in order
  bool changesScene = false;       // asks for another scene or stage
  bool mayBeRefused = false;       // the runner may refuse it (nothing to close): not counted
};

class MonkeyMoves {
 public:
  explicit MonkeyMoves(std::uint64_t seed) : random_(seed) {}

  // One move that is possible in the session's present state.
  MonkeyMove Next(RunnerSession& session);

  // Whether a move has bound the recording ad provider (the first `ads` line does).
  bool adsBound() const { return adsBound_; }

 private:
  int Between(int low, int high);  // inclusive
  float Between(float low, float high);
  bool Chance(double p);
  template <class T>
  const T& Pick(const std::vector<T>& from) {
    return from[static_cast<size_t>(Between(0, static_cast<int>(from.size()) - 1))];
  }

  MonkeyMove Tap(RunnerSession& s);
  MonkeyMove TapPoint(RunnerSession& s);
  MonkeyMove DragItem(RunnerSession& s);
  MonkeyMove Swipe(RunnerSession& s);
  MonkeyMove Interrupted(RunnerSession& s);
  MonkeyMove Pan(RunnerSession& s);
  MonkeyMove Back(RunnerSession& s);
  MonkeyMove Wait();
  MonkeyMove Lifecycle();
  MonkeyMove Reachability(RunnerSession& s);
  MonkeyMove Ads();
  MonkeyMove ChangeScene();

  std::mt19937_64 random_;
  bool adsBound_ = false;
};

}  // namespace trovik::runner
