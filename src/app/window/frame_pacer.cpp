/*
 * Measures the game's step and sleeps out the frame, using two separate times: the last
 * measurement and a deadline that Wait moves on.
 */
#include "app/window/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace trovik::window {

double FramePacer::NextStep() {
  const auto now = Clock::now();
  if (!started_) {
    started_ = true;
    last_ = now;
    deadline_ = now;
    return 1.0 / 60.0;
  }
  const double step = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return std::clamp(step, 0.0, kMaxStepSeconds);
}

void FramePacer::Wait(int fps) {
  if (fps <= 0) fps = 60;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  // Counted from the previous deadline, not from now, so late wake-ups do not add up.
  deadline_ += period;
  const auto now = Clock::now();
  // Far behind: start counting again from now instead of rushing to catch up.
  if (deadline_ + period < now) deadline_ = now;
  if (deadline_ > now) std::this_thread::sleep_until(deadline_);
}

}  // namespace trovik::window
