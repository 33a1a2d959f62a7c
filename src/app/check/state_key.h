// The key of a settled stage state: everything a later action can observe,
// hashed. Two states with the same key answer every tap, drop and pan alike,
// so the search treats them as one.
//
// What goes in, and why each part is there:
//   - the stage record in play (connected stages swap it) and its start flags;
//   - every stage object, in tree order: shown or not, state number, layer
//     (play writes it), place among its siblings (the layer sort), position,
//     size, mirroring, rotation, whether it takes pointers, and its picture
//     (except in a two-picture state, whose phase is only time);
//   - the items: held or not, name and picture (a combine rewrites them) and
//     the icon's slot in the bar;
//   - the protagonist: shown, state, picture, position;
//   - the stage root's x, which pan buttons are shown;
//   - the windows shown and queued, the fade panel's alpha, the tutorial
//     overlays (one of them takes pointers);
//   - the stage's end: cleared, failed, or neither.
// Left out on purpose: time, frame numbers, sounds, analytics, and the
// connected-stage counter, which only a report's suffix reads (so a chain of
// connected stages that leads back to itself closes into a loop).
#pragma once

#include <cstdint>
#include <string>

namespace trovik::check {

enum class StageEnd { None, Clear, Fail };

struct StateKey {
  std::uint64_t hash = 0;
  friend bool operator==(const StateKey&, const StateKey&) = default;
};

// The key of the Game scene now (call at a settled moment).
StateKey CurrentStateKey(StageEnd end);

// The same parts as text, one per line, for a person comparing two states.
std::string DescribeCurrentState(StageEnd end);

}  // namespace trovik::check
