// A routine scheduler driven frame by frame, for the routine and task tests.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/life.h"
#include "engine/log.h"
#include "engine/routine.h"

namespace trovik::test {

// The engine's clock: frame n happens at n/60 s.
struct FrameClock {
  Scheduler& scheduler;
  std::uint64_t frame = 0;
  void Step() { JumpTo(frame + 1); }
  void StepTo(std::uint64_t target) {
    while (frame < target) Step();
  }
  void JumpTo(std::uint64_t target) {
    frame = target;
    scheduler.Tick(static_cast<double>(frame) / 60.0, frame);
  }
};

// A coroutine local whose destructor shows that the frame was destroyed.
struct FrameProbe {
  bool* destroyed;
  ~FrameProbe() { *destroyed = true; }
};

using Trace = std::vector<std::string>;

class SchedulerFixture : public ::testing::Test {
 protected:
  void SetUp() override { Log::Get().Clear(); }
  // A flag that outlives the scheduler, for probes in frames that may still be
  // alive when a failing test returns.
  bool* NewFlag() { return &flags_.emplace_back(false); }

  std::deque<bool> flags_;
  Life owner;
  Scheduler scheduler;
  FrameClock clock{scheduler};
};

}  // namespace trovik::test
