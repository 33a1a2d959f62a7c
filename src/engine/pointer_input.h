// Pointer input as a backend reports it, queued until the next frame dispatches it.
#pragma once

#include <vector>

#include "engine/math.h"

namespace trovik {

enum class PointerAction { Press, Move, Release };

struct PointerSample {
  PointerAction action;
  Vec2 position;  // canvas point
};

class PointerInput {
 public:
  void Press(Vec2 p) { queue_.push_back({PointerAction::Press, p}); }
  void Move(Vec2 p) { queue_.push_back({PointerAction::Move, p}); }
  void Release(Vec2 p) { queue_.push_back({PointerAction::Release, p}); }
  // Whether the primary button is held, as of the last dispatched sample.
  bool primaryHeld() const { return held_; }
  Vec2 position() const { return position_; }
  // Movement from the press point beyond which a press becomes a drag.
  float dragThreshold = 10.0f;

 private:
  friend class Engine;
  friend class PointerDispatcher;
  std::vector<PointerSample> queue_;
  bool held_ = false;
  Vec2 position_{};
};

}  // namespace trovik
