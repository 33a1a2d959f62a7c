// Keeps the real-time loop at the game's target frame rate: sleeps away what is
// left of each frame's period (vsync may already have done so), and measures
// the time a frame advances the game by.
#pragma once

#include <chrono>

namespace trovik::window {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // Frames never advance the game by more than this: after a stall (a window
  // drag, a debugger) the game resumes instead of jumping ahead.
  static constexpr double kMaxStepSeconds = 1.0 / 3.0;

  // Seconds since the previous call (1/60 s on the first), capped.
  double NextStep();
  // Sleeps until the next frame of `fps` frames per second is due.
  void Wait(int fps);
  // Forget the past (after a pause): the next step is one frame long.
  void Restart() { started_ = false; }

 private:
  bool started_ = false;
  Clock::time_point last_{};
  Clock::time_point deadline_{};
};

}  // namespace trovik::window
