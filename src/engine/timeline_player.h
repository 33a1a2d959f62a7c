// The timeline player: plays an authored timeline (engine/timeline.h, where the
// format is described) on the nodes of its scene and raises "stopped" at its end.
//
// Authored fields: `timeline` (the record), `playOnAwake` (default true: play
// starts on the scene's first frame of updates, after every component of the
// scene has run its Start, so those can set `volume`, `language` and `font`
// first) and `volume` (the level of the player's own sounds, 0..1).
//
// Playing runs as a routine of the player: each change waits for its time and
// is applied; fades, moves and scales are engine tweens on their node. The
// stopped listeners run once, on the frame the timeline's length is reached.
// Destroying the player (its scene unloads) ends the routine; tweens already
// running belong to their nodes and end with them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/resources.h"
#include "engine/timeline.h"

namespace trovik {

class ComponentRegistry;

class TimelinePlayer : public Component {
 public:
  using StoppedListener = std::function<void(TimelinePlayer&)>;

  RecordHandle timeline;
  bool playOnAwake = true;
  float volume = 1;
  // Language code for text clips ("ja", "en", ...); empty uses "en".
  std::string language;
  // Font given to nodes when a text clip is written; none keeps the node's font.
  FontHandle font;

  // Starts from the beginning; a timeline already playing is restarted (its
  // tweens are left to finish on their own). Without a timeline: an error
  // line, and "stopped" is raised at once so nothing waits for ever.
  void Play();
  bool isPlaying() const { return playing_; }
  // Raised at least once since the last Play.
  bool hasStopped() const { return stopped_; }
  // Seconds since Play (engine time), 0 before.
  double time() const;
  float length() const { return parsed_ ? parsed_->length : 0.0f; }

  // The listener runs on each stop while `owner` lives.
  void AddStoppedListener(const Life& owner, StoppedListener listener);

  void Update(float deltaTime) override;

 private:
  struct Step;
  Routine Run(std::vector<Step> steps, float length);
  std::vector<Step> Bind(const Timeline& timeline);
  Node* FindSceneNode(const std::string& path) const;
  void Apply(const Step& step);
  void RaiseStopped();

  std::optional<Timeline> parsed_;
  RecordHandle parsedFrom_;
  RoutineId routine_ = 0;
  double startTime_ = 0;
  bool pendingAutoPlay_ = true;
  bool playing_ = false;
  bool stopped_ = false;
  struct Listener {
    std::weak_ptr<void> owner;
    StoppedListener fn;
  };
  std::vector<Listener> listeners_;
};

// Registers TimelinePlayer with its authored fields.
void RegisterTimelineComponents(ComponentRegistry& registry);

}  // namespace trovik
