// The expiry the picture caches share: each entry remembers the frame it was
// last drawn in, and once a second (60 frames) the entries not drawn for
// `keepFrames` frames are dropped.
#pragma once

#include <cstdint>

namespace trovik::sdl {

// Called once per frame, after drawing; advances `frame`. `Map` is a std::map
// or std::unordered_map whose values have a `lastUsed` frame.
template <class Map>
void DropUnusedEntries(Map& entries, std::uint64_t& frame, std::uint64_t keepFrames) {
  ++frame;
  if (frame % 60 != 0) return;
  std::erase_if(entries, [&](const auto& kv) { return kv.second.lastUsed + keepFrames < frame; });
}

}  // namespace trovik::sdl
