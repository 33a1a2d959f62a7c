// The picture alternation of every stage object of one level manager, in one
// packed table that the level manager ticks once a frame.
//
// Each object of a two-picture state counts the frame time, from the frame its
// component starts in, while it is shown and its component enabled, and swaps
// pictures once the count strictly exceeds the state's animation time. The
// counts live here rather than in the objects so that a frame reads a dozen
// bytes per counting object, one after another, instead of calling every
// object of the stage: on a large stage the objects no longer fit in the
// processor's cache, and visiting each one was most of the frame. A swap
// touches only the node whose picture changes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/resources.h"

namespace trovik {
class Node;
}

namespace TrovikEditor {

class StageObject;

class PictureAlternation {
 public:
  using Slot = std::uint32_t;

  // An object takes a slot when it is made and gives it back when destroyed;
  // the last slot moves into the freed one (the moved object is told).
  Slot Add(StageObject& owner);
  void Remove(Slot slot);

  // The two pictures of the object's current state, or none when that state
  // does not have exactly two.
  void SetPictures(Slot slot, const trovik::SpriteHandle& first, const trovik::SpriteHandle& second, float period);
  void ClearPictures(Slot slot);
  // Counting begins in the frame after the object's Start, as an update would.
  void MarkStarted(Slot slot) {
    clocks_[slot].started = true;
    countingStale_ = true;
  }
  void RestartCount(Slot slot) { clocks_[slot].count = 0; }
  float Count(Slot slot) const { return clocks_[slot].count; }
  // Which of the two pictures is up (0 or 1); it carries over state changes.
  int PictureNumber(Slot slot) const { return clocks_[slot].picture; }

  // One frame: `treeVersion` is the engine's; when it moved, which objects
  // are shown and enabled is read again from the objects.
  void Tick(float deltaTime, std::uint64_t treeVersion) {
    // Most frames of most stages have nothing counting and no tree change.
    if (treeVersion == seenTreeVersion_ && !countingStale_ && counting_.empty()) return;
    Advance(deltaTime, treeVersion);
  }

  std::size_t size() const { return clocks_.size(); }

 private:
  // What every frame reads, packed.
  struct Clock {
    float count = 0;
    float period = 0;
    bool alternates = false;
    bool started = false;
    bool shown = false;  // shown in the hierarchy and enabled, as of the last tree change
    std::uint8_t picture = 0;
    trovik::Node* node = nullptr;  // the object's, asked for ahead of its swap
  };
  // What a swap reads besides.
  struct Pictures {
    trovik::SpriteHandle sprites[2];
  };
  void Advance(float deltaTime, std::uint64_t treeVersion);
  void ReadWhichAreShown();
  void FindCounting();
  void ShowNext(Clock& clock, const Pictures& pictures);

  std::vector<Clock> clocks_;
  std::vector<Pictures> pictures_;
  std::vector<StageObject*> owners_;  // not owned: each object removes itself
  std::uint64_t seenTreeVersion_ = 0;
  // The slots that count, in increasing order: those alternating, started and
  // shown. Found again once any of the three (or a slot's place) has changed,
  // so a frame walks only these rather than every object of the stage.
  std::vector<Slot> counting_;
  bool countingStale_ = true;
};

}  // namespace TrovikEditor
