/*
 * Caches decoded pictures by sprite address, with a weak reference to tell whether the address
 * still belongs to the same sprite.
 */
#include "backends/sdl/sprite_images.h"

#include <fmt/format.h>

#include "engine/log.h"

namespace trovik::sdl {

const PixelImage* SpriteImages::Picture(const SpriteHandle& sprite) {
  if (!sprite) return nullptr;
  auto it = entries_.find(sprite.get());
  // The same address may be a new sprite once the old one is gone.
  if (it != entries_.end() && it->second.sprite.lock() == sprite) return it->second.picture.get();
  Entry e{sprite, nullptr};
  const std::vector<unsigned char> rgba = sprite->DecodeRgba();
  const int w = sprite->width, h = sprite->height;
  // The buffer must hold exactly four bytes per pixel. A failure is stored as a null picture, so
  // it is neither decoded nor logged again on each draw.
  if (w > 0 && h > 0 && rgba.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
    e.picture = std::make_unique<PixelImage>(ImageFromRgba(rgba.data(), w, h));
  else
    Log::Get().Error(fmt::format("Sprite \"{}\": the picture cannot be decoded; it is not drawn", sprite->path));
  // Taken before the move; the picture lives on the heap, so its address survives the move and any
  // rehash.
  const PixelImage* picture = e.picture.get();
  entries_.insert_or_assign(sprite.get(), std::move(e));
  return picture;
}

void SpriteImages::PurgeUnused() {
  std::erase_if(entries_, [](const auto& kv) { return kv.second.sprite.expired(); });
}

}  // namespace trovik::sdl
