/*
 * Turns a timeline record into a time-sorted list of steps and applies them one by one from a
 * routine. Play parses the record when it has changed, binds clips to nodes and resources, and
 * starts the routine, which sleeps until each step is due. Steps point into the parsed timeline,
 * so the old routine has to be stopped before that timeline is replaced. Fades, moves and scales
 * are handed to the tween runner, so the routine does not wait for them. The playing and stopped
 * flags are settled before listeners run, because a listener may call back into the player.
 */
#include "engine/timeline_player.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace trovik {

// One clip bound to its live node and loaded resource, ready to apply.
struct TimelinePlayer::Step {
  TimelineTrackKind kind = TimelineTrackKind::Picture;
  const TimelineClip* clip = nullptr;  // into parsed_, which lives as long as the routine
  Ref<Node> node;
  // Stays empty for a picture clip without a path; applying it then clears the image's sprite.
  SpriteHandle sprite;
  AudioClipHandle sound;
};

namespace {

void ErrorAt(const Timeline& timeline, const std::string& where, std::string_view message) {
  LogTimelineError(timeline.source, where, message);
}

// Whether a path may be loaded, with one line when it may not or is not there.
bool CheckContentPath(ResourceStore& store, const Timeline& timeline, const std::string& where,
                      const std::string& path, std::string_view what) {
  if (!ResourceStore::IsSafePath(path)) {
    ErrorAt(timeline, where, fmt::format("{} path \"{}\" leaves the content roots or is malformed", what, path));
    return false;
  }
  if (!store.Exists(path)) {
    ErrorAt(timeline, where, fmt::format("no {} \"{}\"", what, path));
    return false;
  }
  return true;
}

// Prefers the image over the text, as TweenAlpha does, so a fade's start value lands on the same
// colour the tween then drives.
void SetAlpha(Node& node, float alpha) {
  if (node.image()) node.image()->color.a = alpha;
  else if (node.text()) node.text()->color.a = alpha;
}

}  // namespace

double TimelinePlayer::time() const {
  if (!playing_ && !stopped_) return 0;
  if (!playing_) return length();
  return node().engine() ? node().engine()->scheduler().now() - startTime_ : 0;
}

void TimelinePlayer::AddStoppedListener(const Life& owner, StoppedListener listener) {
  listeners_.push_back({owner.Watch(), std::move(listener)});
}

// Acts on the first update only. Play clears the flag too, so a timeline started by hand before
// that update is not started again.
void TimelinePlayer::Update(float) {
  if (!pendingAutoPlay_) return;
  pendingAutoPlay_ = false;
  if (playOnAwake) Play();
}

void TimelinePlayer::Play() {
  pendingAutoPlay_ = false;
  if (routine_) StopRoutine(routine_);
  routine_ = 0;
  stopped_ = false;
  playing_ = true;
  startTime_ = engine().scheduler().now();
  if (!timeline) {
    debug::LogError(fmt::format("TimelinePlayer on \"{}\": no timeline to play", node().Path()));
    playing_ = false;
    RaiseStopped();
    return;
  }
  // Replaying the same record reuses the parsed result, but binding is repeated each time, so
  // nodes are looked up afresh.
  if (parsedFrom_ != timeline || !parsed_) {
    parsed_ = ParseTimeline(timeline->json, timeline->path);
    parsedFrom_ = timeline;
  }
  routine_ = StartRoutine(Run(Bind(*parsed_), parsed_->length));
}

// Splits off the root's name: "Canvas/Panel/Icon" looks for "Panel/Icon" under a root called
// "Canvas", and plain "Canvas" gives the root itself. The player's own root is tried first, so it
// wins when several roots share the name.
Node* TimelinePlayer::FindSceneNode(const std::string& path) const {
  const std::string_view whole(path);
  const size_t slash = whole.find('/');
  const std::string_view first = whole.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : whole.substr(slash + 1);
  auto inRoot = [&](Node* root) -> Node* {
    if (!root || root->name() != first) return nullptr;
    return rest.empty() ? root : root->FindPath(rest);
  };
  Node* own = const_cast<Node&>(node()).root();
  if (Node* found = inRoot(own)) return found;
  for (const auto& root : engine().activeScene().roots)
    if (root.get() != own)
      if (Node* found = inRoot(root.get())) return found;
  return nullptr;
}

std::vector<TimelinePlayer::Step> TimelinePlayer::Bind(const Timeline& t) {
  ResourceStore& store = engine().resources();
  std::vector<Step> steps;
  for (const auto& track : t.tracks) {
    Ref<Node> target;
    if (track.kind != TimelineTrackKind::Sound) {
      Node* found = FindSceneNode(track.node);
      if (!found) {
        ErrorAt(t, track.where + ".node", fmt::format("no node \"{}\"", track.node));
        continue;
      }
      target = found->ref();
    }
    for (const auto& clip : track.clips) {
      Step step;
      step.kind = track.kind;
      step.clip = &clip;
      step.node = target;
      if (track.kind == TimelineTrackKind::Picture && !clip.path.empty()) {
        if (!CheckContentPath(store, t, clip.where + ".sprite", clip.path, "picture")) continue;
        step.sprite = store.LoadSprite(clip.path);
        if (!step.sprite) continue;  // unreadable: the store has said so
      }
      if (track.kind == TimelineTrackKind::Sound) {
        if (!CheckContentPath(store, t, clip.where + ".clip", clip.path, "sound")) continue;
        step.sound = store.LoadAudioClip(clip.path);
        if (!step.sound) continue;
      }
      steps.push_back(std::move(step));
    }
  }
  // Stable: clips due together keep their authored order.
  std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.clip->at < b.clip->at; });
  return steps;
}

// Steps are taken by value so the coroutine owns them across its waits.
Routine TimelinePlayer::Run(std::vector<Step> steps, float length) {
  // Waits are measured from the start, not chained, so rounding never adds up.
  constexpr double kSlack = 1e-6;
  Scheduler& scheduler = engine().scheduler();
  for (const Step& step : steps) {
    // If the clip at 3 s is applied at 3.01 s, one at 5 s waits about 1.99 s. Steps already due
    // get no wait and apply in the same frame.
    const double wait = startTime_ + step.clip->at - scheduler.now() - kSlack;
    if (wait > 0) co_await WaitSeconds{static_cast<float>(wait)};
    Apply(step);
  }
  // Running tweens do not extend this: with length 9, a move of 3 s begun at 8 s is still going
  // when the stop is raised.
  const double rest = startTime_ + length - scheduler.now() - kSlack;
  if (rest > 0) co_await WaitSeconds{static_cast<float>(rest)};
  // Cleared before the listeners run, so one that calls Play starts afresh and its new state is
  // not overwritten here.
  playing_ = false;
  routine_ = 0;
  RaiseStopped();
}

void TimelinePlayer::Apply(const Step& step) {
  const TimelineClip& clip = *step.clip;
  if (step.kind == TimelineTrackKind::Sound) {
    engine().audio().PlaySe(step.sound, volume * clip.volume, 0.0f, 1.0f, false, nullptr);
    return;
  }
  Node* n = step.node.get();
  if (!n) return;  // destroyed while the timeline ran
  TweenRunner& tweens = engine().tweens();
  switch (step.kind) {
    case TimelineTrackKind::Picture:
      n->EnsureImage().sprite = step.sprite;
      break;
    case TimelineTrackKind::Text: {
      TextLabel& label = n->EnsureText();
      label.text = TimelineTextFor(clip, language.empty() ? std::string("en") : language);
      if (font) label.font = font;
      break;
    }
    case TimelineTrackKind::Fade:
      // Has to come before the tween, which reads its start value at creation: from 0 to 1 gives a
      // change of 1.
      if (clip.from1) SetAlpha(*n, *clip.from1);
      tweens.TweenAlpha(*n, clip.to1, clip.duration, clip.ease);
      break;
    case TimelineTrackKind::Move: {
      // Clips carry only x and y, so the current z is passed through to keep the node's depth.
      const float z = n->localPosition().z;
      if (clip.from2) n->setLocalPosition(Vec3{clip.from2->x, clip.from2->y, z});
      tweens.TweenLocalPosition(*n, Vec3{clip.to2.x, clip.to2.y, z}, clip.duration, clip.ease);
      break;
    }
    case TimelineTrackKind::Scale: {
      const float z = n->localScale().z;
      if (clip.from2) n->setLocalScale(Vec3{clip.from2->x, clip.from2->y, z});
      tweens.TweenLocalScale(*n, Vec3{clip.to2.x, clip.to2.y, z}, clip.duration, clip.ease);
      break;
    }
    case TimelineTrackKind::Visible:
      n->SetActive(clip.visible);
      break;
    case TimelineTrackKind::Sound:
      break;
  }
}

void TimelinePlayer::RaiseStopped() {
  stopped_ = true;
  // A listener may add listeners or load a scene; run over a copy.
  std::erase_if(listeners_, [](const Listener& l) { return l.owner.expired(); });
  const auto listeners = listeners_;
  const Life& self = life();
  // A listener may destroy this player or another listener's owner, so both are checked again
  // before each call.
  const auto alive = self.Watch();
  for (const auto& l : listeners) {
    if (alive.expired()) return;
    if (!l.owner.expired()) l.fn(*this);
  }
}

void RegisterTimelineComponents(ComponentRegistry& registry) {
  registry.Register<TimelinePlayer>("TimelinePlayer")
      .Field("timeline", &TimelinePlayer::timeline)
      .Field("playOnAwake", &TimelinePlayer::playOnAwake)
      .Field("volume", &TimelinePlayer::volume);
}

}  // namespace trovik
