/*
 * Judges the running session between the random player's moves. A log sink and a scene-load
 * listener collect facts while a move runs, and Check then turns them into at most one finding:
 * unexplained errors first, then a stage busy too long, then the sampled counts. The scene-load
 * count also marks which busy span is being timed. Baselines stay in tracks_ for the object's
 * whole life, so a later visit to a place is compared with the first one sampled.
 */
#include "app/runner/monkey_watch.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include <fmt/format.h>

#include "app/runner/runner_session.h"
#include "engine/log.h"
#include "play/level_manager.h"

namespace trovik::runner {

namespace {

using TrovikEditor::LevelManager;

// Samples in a row above the bound before a count counts as growing: one
// busy moment (a window opening, a burst of tweens) is not a leak.
constexpr int kOverSamples = 3;

// Under the address sanitizer freed memory is held back in quarantine, so
// resident memory grows for a while whatever the game does; leaks there are
// the sanitizer's to report at exit, and the counts still apply.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMemoryTells = false;
#else
constexpr bool kResidentMemoryTells = true;
#endif

// The node itself counts, so a leaf gives 1, and inactive children are not skipped.
long CountNodes(const Node& node) {
  long n = 1;
  for (const auto& child : node.children()) n += CountNodes(*child);
  return n;
}


}  // namespace

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  // The second field of statm is in pages: with 4096-byte pages, 1000 pages give 4000 KiB.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

MonkeyWatch::MonkeyWatch(RunnerSession& session, MonkeyLimits limits) : session_(session), limits_(limits) {
  logSink_ = Log::Get().AddSink([this](const LogLine& line) {
    if (line.level == LogLevel::Error) newErrors_.push_back(line.text);
  });
  session_.engine().AddSceneLoadedListener(life_, [this](const Scene&) { ++sceneLoads_; });
  // One reading seeds all three, so a run too short to be sampled still reports real figures.
  startRssKiB_ = peakRssKiB_ = lastRssKiB_ = ResidentKiB();
}

// The sink's lambda holds this object's address, so it must not outlive the object.
MonkeyWatch::~MonkeyWatch() { Log::Get().RemoveSink(logSink_); }

std::optional<MonkeyFinding> MonkeyWatch::Check(long event, bool sample) {
  if (auto f = CheckErrors()) return f;
  if (auto f = CheckBusy()) return f;
  if (sample && event % limits_.sampleEvery == 0) return Sample(event);
  return std::nullopt;
}

std::optional<MonkeyFinding> MonkeyWatch::CheckErrors() {
  std::vector<std::string> errors;
  // Swapping empties the queue, so an error line is judged by one check only.
  errors.swap(newErrors_);
  const auto& allowed = session_.allowedErrors();
  for (const auto& text : errors) {
    const bool explained = std::any_of(allowed.begin(), allowed.end(), [&](const std::string& a) {
      return text.find(a) != std::string::npos;
    });
    if (!explained) return MonkeyFinding{"error", text};
  }
  return std::nullopt;
}

bool MonkeyWatch::StageBusy() const {
  LevelManager* lm = LevelManager::Instance();
  return lm && lm->IsPlayingEvent();
}

// Goes below zero exactly when CheckBusy would report. The full allowance comes back while no span
// is timed for the present load, so a caller waiting on this must run Check first to start the
// clock.
double MonkeyWatch::BusyTimeLeft() const {
  if (busyLoad_ != sceneLoads_ || !StageBusy()) return limits_.busySeconds;
  return limits_.busySeconds - (session_.engine().time() - busySince_);
}

std::optional<MonkeyFinding> MonkeyWatch::CheckBusy() {
  const double now = session_.engine().time();
  if (!StageBusy()) {
    // sceneLoads_ starts at 0 and only rises, so -1 never matches and the next busy moment starts
    // a new span.
    busyLoad_ = -1;
    return std::nullopt;
  }
  if (busyLoad_ != sceneLoads_) {
    busyLoad_ = sceneLoads_;
    busySince_ = now;
    return std::nullopt;
  }
  if (now - busySince_ <= limits_.busySeconds) return std::nullopt;
  Engine& e = session_.engine();
  return MonkeyFinding{"busy", fmt::format("the stage has been busy for {:.1f} s of game time (since {:.2f} s; "
                                           "{} routines and {} tweens live)",
                                           now - busySince_, busySince_, e.scheduler().RunningCount(),
                                           e.tweens().ActiveCount())};
}

std::optional<MonkeyFinding> MonkeyWatch::Grows(const std::string& what, long value, long slack) {
  Track& t = tracks_[what];
  if (t.baseline < 0) {
    t.baseline = value;
    return std::nullopt;
  }
  // The baseline is never raised: one of 1000 with slack 400 puts the bound at 2400, and 2401 is
  // the first value over it.
  if (value <= 2 * t.baseline + slack) {
    t.over = 0;
    return std::nullopt;
  }
  if (++t.over < kOverSamples) return std::nullopt;
  return MonkeyFinding{"growth", fmt::format("{} is {} on {} samples in a row, first sampled at {}", what, value,
                                             kOverSamples, t.baseline)};
}

std::optional<MonkeyFinding> MonkeyWatch::Sample(long event) {
  Engine& e = session_.engine();
  long total = 0, inScene = 0;
  for (const Node* root : e.RootsInDrawOrder()) total += CountNodes(*root);
  for (const auto& root : e.activeScene().roots) inScene += CountNodes(*root);
  peakNodes_ = std::max(peakNodes_, total);
  lastRssKiB_ = ResidentKiB();
  peakRssKiB_ = std::max(peakRssKiB_, lastRssKiB_);
  // Peaks are taken above this return, so they cover the warm-up too, while baselines come only
  // from later samples.
  if (event < limits_.warmUpEvents) return std::nullopt;

  // Scene-bound counts are compared with earlier visits to the same scene
  // (and stage); the persistent objects and the process with themselves.
  std::string place = e.activeScene().name;
  if (LevelManager::Instance()) place += fmt::format(" stage {}", LevelManager::LevelNumber);
  const long routines = static_cast<long>(e.scheduler().RunningCount());
  const long tweens = static_cast<long>(e.tweens().ActiveCount());
  if (auto f = Grows("nodes in " + place, inScene, limits_.nodeSlack)) return f;
  if (auto f = Grows("persistent nodes", total - inScene, limits_.nodeSlack)) return f;
  if (auto f = Grows("routines in " + place, routines, limits_.routineSlack)) return f;
  if (auto f = Grows("tweens in " + place, tweens, limits_.tweenSlack)) return f;
  // A reading of 0 means memory could not be read and must not become the baseline.
  if (lastRssKiB_ > 0 && kResidentMemoryTells)
    if (auto f = Grows("resident memory (KiB)", lastRssKiB_, limits_.rssSlackKiB)) return f;
  return std::nullopt;
}

}  // namespace trovik::runner
