// What the random player watches for between its moves: error lines the
// content does not explain, a stage whose busy flag never clears, and counts
// (nodes, routines, tweens, resident memory) that keep growing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/life.h"

namespace trovik::runner {

class RunnerSession;

struct MonkeyFinding {
  std::string kind;    // "error", "busy", "growth"
  std::string detail;
};

struct MonkeyLimits {
  double busySeconds = 30;  // game time a stage may stay busy without a break
  long warmUpEvents = 500;  // before this, counts are not compared
  long sampleEvery = 100;   // events between samples of the counts
  // A count is growing when it exceeds twice its first sample plus this slack
  // on kOverSamples samples in a row.
  long nodeSlack = 400;
  long routineSlack = 200;
  long tweenSlack = 200;
  long rssSlackKiB = 256 * 1024;
};

class MonkeyWatch {
 public:
  MonkeyWatch(RunnerSession& session, MonkeyLimits limits);
  ~MonkeyWatch();
  MonkeyWatch(const MonkeyWatch&) = delete;
  MonkeyWatch& operator=(const MonkeyWatch&) = delete;

  // The checks after a move (the event's number counts from 1); the counts
  // are sampled every sampleEvery events unless `sample` is false.
  std::optional<MonkeyFinding> Check(long event, bool sample = true);
  // Whether the stage is busy now.
  bool StageBusy() const;
  // Seconds of game time left before a busy stage counts as stuck.
  double BusyTimeLeft() const;

  long sceneLoads() const { return sceneLoads_; }
  long peakNodes() const { return peakNodes_; }
  long startRssKiB() const { return startRssKiB_; }
  long peakRssKiB() const { return peakRssKiB_; }
  long lastRssKiB() const { return lastRssKiB_; }

 private:
  struct Track {
    long baseline = -1;
    int over = 0;
  };
  std::optional<MonkeyFinding> CheckErrors();
  std::optional<MonkeyFinding> CheckBusy();
  std::optional<MonkeyFinding> Sample(long event);
  // Compares one count with its first sample; a finding after kOverSamples in a row.
  std::optional<MonkeyFinding> Grows(const std::string& what, long value, long slack);

  RunnerSession& session_;
  MonkeyLimits limits_;
  Life life_;
  int logSink_ = 0;
  std::vector<std::string> newErrors_;
  long sceneLoads_ = 0;
  // The busy span being timed: the stage (by scene load) and when it began.
  long busyLoad_ = -1;
  double busySince_ = 0;
  std::map<std::string, Track> tracks_;
  long peakNodes_ = 0;
  long startRssKiB_ = 0;
  long peakRssKiB_ = 0;
  long lastRssKiB_ = 0;
};

// Resident memory of this process in KiB (0 where it cannot be read).
long ResidentKiB();

}  // namespace trovik::runner
