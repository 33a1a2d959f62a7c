// Sprite pictures decoded for the compositor, made the first time a sprite is
// drawn and kept while the sprite is alive. Keyed by the sprite handle's
// identity (the resource store shares one Sprite per picture).
#pragma once

#include <memory>
#include <unordered_map>

#include "backends/sdl/pixel_image.h"
#include "engine/resources.h"

namespace trovik::sdl {

class SpriteImages {
 public:
  // The sprite's picture; null (reported once) when it cannot be decoded.
  const PixelImage* Picture(const SpriteHandle& sprite);
  // Drops the pictures of sprites nobody holds any more.
  void PurgeUnused();
  void Clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Sprite> sprite;
    std::unique_ptr<PixelImage> picture;  // null: cannot be decoded
  };
  std::unordered_map<const Sprite*, Entry> entries_;
};

}  // namespace trovik::sdl
