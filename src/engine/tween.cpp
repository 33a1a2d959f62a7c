#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/node.h"

namespace trovik {
namespace {

Vec3 Lerp(Vec3 from, Vec3 change, float k) {
  return {from.x + change.x * k, from.y + change.y * k, from.z + change.z * k};
}

// The shorter turn from one angle to another, in (-180, 180].
float ShorterTurn(float fromDegrees, float toDegrees) {
  float turn = std::fmod(toDegrees - fromDegrees, 360.0f);
  if (turn > 180.0f) turn -= 360.0f;
  else if (turn <= -180.0f) turn += 360.0f;
  return turn;
}

// A frame time such as 1/60 s is not exact in float, so summed frames can fall a
// hair short of the duration. Within this fraction of it a tween counts as done,
// so 60 frames of 1/60 s end a 1 s tween on the 60th frame, not the 61st.
constexpr double kFinishTolerance = 1e-5;

}  // namespace

TweenRunner::TweenRunner() = default;
TweenRunner::~TweenRunner() = default;

TweenId TweenRunner::TweenLocalPosition(Node& node, Vec3 target, float duration, Ease ease, Callback onComplete) {
  const Vec3 from = node.localPosition();
  return Start(node, Property::LocalPosition, from, target - from, target, duration, ease, std::move(onComplete));
}

TweenId TweenRunner::TweenLocalX(Node& node, float targetX, float duration, Ease ease, Callback onComplete) {
  const float from = node.localPosition().x;
  return Start(node, Property::LocalX, {from}, {targetX - from}, {targetX}, duration, ease, std::move(onComplete));
}

TweenId TweenRunner::TweenRotationZ(Node& node, float targetDegrees, float duration, Ease ease, Callback onComplete) {
  const float from = node.rotation();
  return Start(node, Property::RotationZ, {from}, {ShorterTurn(from, targetDegrees)}, {targetDegrees}, duration, ease,
               std::move(onComplete));
}

TweenId TweenRunner::TweenLocalScale(Node& node, Vec3 target, float duration, Ease ease, Callback onComplete) {
  const Vec3 from = node.localScale();
  return Start(node, Property::LocalScale, from, target - from, target, duration, ease, std::move(onComplete));
}

TweenId TweenRunner::TweenAlpha(Node& node, float targetAlpha, float duration, Ease ease, Callback onComplete) {
  Property property = Property::Nothing;
  float from = targetAlpha;
  if (node.image()) {
    property = Property::ImageAlpha;
    from = node.image()->color.a;
  } else if (node.text()) {
    property = Property::TextAlpha;
    from = node.text()->color.a;
  }
  return Start(node, property, {from}, {targetAlpha - from}, {targetAlpha}, duration, ease, std::move(onComplete));
}

TweenId TweenRunner::Start(Node& node, Property property, Vec3 from, Vec3 change, Vec3 target, float duration,
                           Ease ease, Callback onComplete) {
  Tween tween;
  tween.id = nextId_++;
  tween.property = property;
  tween.ease = ease;
  tween.node = &node;
  tween.life = node.life().Watch();
  tween.from = from;
  tween.change = change;
  tween.target = target;
  tween.duration = duration;
  tween.inverseDuration = 1.0 / duration;  // used only when duration > 0
  tween.onComplete = std::move(onComplete);
  const TweenId id = tween.id;

  if (!(duration > 0.0f)) {  // also catches NaN
    Complete(tween);
    return id;
  }
  (ticking_ ? startingNextTick_ : running_).push_back(std::move(tween));
  return id;
}

bool TweenRunner::Alive(const Tween& tween) { return !tween.killed && !tween.life.expired(); }

void TweenRunner::Write(Tween& tween, Vec3 value) {
  Node& node = *tween.node;
  switch (tween.property) {
    case Property::LocalPosition: node.setLocalPosition(value); break;
    case Property::LocalX: node.setLocalX(value.x); break;
    case Property::RotationZ: node.setRotation(value.x); break;
    case Property::LocalScale: node.setLocalScale(value); break;
    case Property::ImageAlpha:
      if (node.image()) node.image()->color.a = value.x;
      break;
    case Property::TextAlpha:
      if (node.text()) node.text()->color.a = value.x;
      break;
    case Property::Nothing: break;
  }
}

void TweenRunner::MarkKilled(Tween& tween) {
  tween.killed = true;
  tween.onComplete = nullptr;
  anyKilled_ = true;
}

void TweenRunner::Complete(Tween& tween) {
  if (!tween.life.expired()) Write(tween, tween.target);
  tween.killed = true;
  anyKilled_ = true;
  // The callback may create or kill tweens, which can move this one in memory,
  // so nothing of it is used once the callback starts.
  const Callback callback = std::move(tween.onComplete);
  tween.onComplete = nullptr;
  RunCallback(callback);
}

void TweenRunner::RunCallback(const Callback& callback) {
  if (!callback) return;
  ++callbackDepth_;
  // A failing callback is reported and must not unwind through the frame loop.
  try {
    callback();
  } catch (const std::exception& e) {
    debug::LogError(fmt::format("tween completion callback failed: {}", e.what()));
  } catch (...) {
    debug::LogError("tween completion callback failed");
  }
  --callbackDepth_;
}

TweenRunner::Tween* TweenRunner::Find(TweenId id) {
  return const_cast<Tween*>(std::as_const(*this).Find(id));
}

const TweenRunner::Tween* TweenRunner::Find(TweenId id) const {
  for (const auto* list : {&running_, &startingNextTick_}) {
    auto it = std::lower_bound(list->begin(), list->end(), id,
                               [](const Tween& t, TweenId wanted) { return t.id < wanted; });
    if (it != list->end() && it->id == id) return &*it;
  }
  return nullptr;
}

void TweenRunner::Kill(TweenId id, bool complete) {
  Tween* tween = Find(id);
  if (!tween || !Alive(*tween)) return;
  if (complete) {
    Complete(*tween);
  } else {
    MarkKilled(*tween);
  }
}

void TweenRunner::KillAll(const Node& node, bool complete) {
  // Indices, not references: callbacks run by Complete may add tweens. Tweens
  // added meanwhile are left alone.
  for (auto* list : {&running_, &startingNextTick_}) {
    const size_t count = list->size();
    for (size_t i = 0; i < count; ++i) {
      Tween& tween = (*list)[i];
      // A dead tween's node pointer may name a new node at the same address.
      if (tween.node != &node || !Alive(tween)) continue;
      if (complete) {
        Complete(tween);
      } else {
        MarkKilled(tween);
      }
    }
  }
}

void TweenRunner::KillEvery() {
  for (auto* list : {&running_, &startingNextTick_})
    for (Tween& tween : *list)
      if (Alive(tween)) MarkKilled(tween);
}

bool TweenRunner::IsActive(TweenId id) const {
  const Tween* tween = Find(id);
  return tween && Alive(*tween);
}

size_t TweenRunner::ActiveCount() const {
  size_t count = 0;
  for (const auto* list : {&running_, &startingNextTick_})
    for (const Tween& tween : *list) count += Alive(tween) ? 1 : 0;
  return count;
}

std::vector<const Node*> TweenRunner::ActiveNodes() const {
  std::vector<const Node*> nodes;
  for (const auto* list : {&running_, &startingNextTick_})
    for (const Tween& tween : *list)
      if (Alive(tween)) nodes.push_back(tween.node);
  return nodes;
}

void TweenRunner::Advance(float deltaTime) {
  // Ticking from a callback would reshuffle the lists under the caller.
  if (ticking_ || callbackDepth_ > 0) {
    debug::LogError("TweenRunner::Tick called from inside a tween callback; ignored");
    return;
  }
  if (!(deltaTime > 0.0f)) deltaTime = 0.0f;
  ticking_ = true;
  // While ticking, new tweens go to startingNextTick_, so running_ neither grows
  // nor moves and references into it stay valid across callbacks.
  for (Tween& tween : running_) {
    if (!Alive(tween)) {
      MarkKilled(tween);
      continue;
    }
    tween.elapsed += deltaTime;
    if (tween.elapsed >= tween.duration * (1.0 - kFinishTolerance)) {
      Complete(tween);
    } else {
      const float eased = Evaluate(tween.ease, static_cast<float>(tween.elapsed * tween.inverseDuration));
      Write(tween, Lerp(tween.from, tween.change, eased));
    }
  }
  ticking_ = false;
  DropDead();
}

void TweenRunner::DropDead() {
  // Every way a tween ends goes through MarkKilled or Complete, so a frame in
  // which nothing ended skips the pass over the list.
  if (anyKilled_) std::erase_if(running_, [](const Tween& t) { return t.killed; });
  anyKilled_ = false;
  // Ids of new tweens are larger than all running ones, so appending keeps order.
  for (Tween& tween : startingNextTick_)
    if (Alive(tween)) running_.push_back(std::move(tween));
  startingNextTick_.clear();
}

}  // namespace trovik
