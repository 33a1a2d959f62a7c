// Tweens: node properties driven from their current value to a target over time.
//
// The runner owns every tween; the engine calls Tick once per frame, after
// routines. A tween reads its start value when it is created, advances by the
// frame time on each later Tick, writes eased values without any pixel snapping
// and, on the tick where elapsed time reaches its duration (progress is
// elapsed / duration, clamped to 1), writes the exact target and then calls its
// completion callback.
//
// Rules the game relies on:
// - Tweens are independent: starting one never stops another on the same node or
//   property. Several tweens of one property all run, and the one created later
//   writes last in each tick.
// - A duration of zero or less (or NaN) jumps to the target inside the creation
//   call, and the completion callback runs there too, before the call returns.
//   Such a tween is never active.
// - A tween created during Tick (for instance from a completion callback) first
//   advances on the next Tick.
// - A completion callback that throws is reported in the log; the tick goes on.
// - A tween dies with its node: it is dropped, without its callback, once the
//   node is gone, and the node's memory is never touched again.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ease.h"
#include "engine/math.h"

namespace trovik {

class Node;

// Identifies a tween for Kill and IsActive. Ids are never reused; 0 is no tween.
using TweenId = std::uint64_t;

class TweenRunner {
 public:
  using Callback = std::function<void()>;

  TweenRunner();
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // Local position, all three axes.
  TweenId TweenLocalPosition(Node& node, Vec3 target, float duration, Ease ease = Ease::Default,
                             Callback onComplete = {});
  // Local x only; y and z stay free for anything else that moves the node.
  TweenId TweenLocalX(Node& node, float targetX, float duration, Ease ease = Ease::Default,
                      Callback onComplete = {});
  // Z rotation in degrees, the shorter way: the turn is the difference to the
  // target wrapped into (-180, 180], so it is never more than half a turn
  // (0 -> 350 turns by -10; exactly opposite turns by +180). The final write is
  // the target angle itself, which shows the same as where the turn ended.
  TweenId TweenRotationZ(Node& node, float targetDegrees, float duration, Ease ease = kDefaultEase,
                         Callback onComplete = {});
  // Local scale, all three axes.
  TweenId TweenLocalScale(Node& node, Vec3 target, float duration, Ease ease = Ease::Default,
                          Callback onComplete = {});
  // Alpha of the node's image colour; a node with a text label but no image has
  // its text colour's alpha tweened instead. Which one is decided at creation. A
  // node with neither still runs the tween's time (and its callback) but writes
  // nothing.
  TweenId TweenAlpha(Node& node, float targetAlpha, float duration, Ease ease = Ease::Default,
                     Callback onComplete = {});

  // Stops a tween. With complete, it first writes its target (if the node is
  // still there) and runs its callback; without, it stops where it is, callback
  // dropped. Unknown or finished ids are ignored.
  void Kill(TweenId id, bool complete = false);
  // Stops every tween of this node, in creation order, as Kill does.
  void KillAll(const Node& node, bool complete = false);
  // Stops every tween where it is, callbacks dropped: a tool that puts the
  // values of a scene back (see SceneSnapshot) undoes the moves with them.
  void KillEvery();
  // Created, not yet finished or killed, and its node is still there.
  bool IsActive(TweenId id) const;
  size_t ActiveCount() const;
  // The nodes the active tweens move, in creation order, one for each tween.
  std::vector<const Node*> ActiveNodes() const;

  // Advances every running tween by deltaTime seconds (negative counts as 0).
  void Tick(float deltaTime) {
    if (running_.empty() && startingNextTick_.empty() && !ticking_ && callbackDepth_ == 0) {
      anyKilled_ = false;  // most frames: nothing moving, nothing to drop
      return;
    }
    Advance(deltaTime);
  }

 private:
  enum class Property : std::uint8_t { LocalPosition, LocalX, RotationZ, LocalScale, ImageAlpha, TextAlpha, Nothing };

  struct Tween {
    TweenId id = 0;
    Property property = Property::Nothing;
    Ease ease = Ease::Default;
    bool killed = false;
    Node* node = nullptr;          // valid only while `life` has not expired
    std::weak_ptr<void> life;
    Vec3 from;                     // value at creation
    Vec3 change;                   // eased progress 1 is from + change
    Vec3 target;                   // written exactly on completion
    float duration = 0;
    double inverseDuration = 0;    // a multiply per tick instead of a divide
    double elapsed = 0;            // double: summing thousands of frame times in float drifts
    Callback onComplete;
  };

  TweenId Start(Node& node, Property property, Vec3 from, Vec3 change, Vec3 target, float duration, Ease ease,
                Callback onComplete);
  static void Write(Tween& tween, Vec3 value);
  static bool Alive(const Tween& tween);
  // Writes the target (node permitting), marks the tween dead and runs its callback.
  void Complete(Tween& tween);
  void MarkKilled(Tween& tween);
  void RunCallback(const Callback& callback);
  Tween* Find(TweenId id);
  const Tween* Find(TweenId id) const;
  void Advance(float deltaTime);
  void DropDead();

  // Both lists are in creation order, so ids ascend and lookups are binary searches.
  std::vector<Tween> running_;
  std::vector<Tween> startingNextTick_;  // created during Tick
  TweenId nextId_ = 1;
  bool ticking_ = false;
  int callbackDepth_ = 0;
  bool anyKilled_ = false;  // some tween in running_ ended since the last DropDead
};

}  // namespace trovik
