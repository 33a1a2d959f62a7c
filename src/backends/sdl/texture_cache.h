// Sprite pictures as textures, made the first time a sprite is drawn and kept
// while the sprite is alive. Textures are keyed by the sprite handle's identity
// (the resource store shares one Sprite per picture).
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "backends/sdl/sdl_ptr.h"
#include "engine/resources.h"

namespace trovik::sdl {

struct SpriteTexture {
  TexturePtr texture;
  int width = 0;
  int height = 0;
  bool opaque = false;  // every pixel fully opaque: may be drawn without blending
};

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

  // The sprite's picture; null (reported once) when it cannot be decoded.
  const SpriteTexture* Picture(const SpriteHandle& sprite);
  // The sprite's alpha turned into a clipping stencil for masks: white, with
  // alpha 1 - the picture's alpha (see painter.cpp for how it is used).
  const SpriteTexture* MaskStencil(const SpriteHandle& sprite);

  // Drops the textures of sprites nobody holds any more.
  void PurgeUnused();
  void Clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Sprite> sprite;
    std::unique_ptr<SpriteTexture> picture;
    std::unique_ptr<SpriteTexture> stencil;
    bool failed = false;
  };
  Entry* Find(const SpriteHandle& sprite);
  std::unique_ptr<SpriteTexture> Make(const Sprite& sprite, bool stencil);

  SDL_Renderer* renderer_;
  std::unordered_map<const Sprite*, Entry> entries_;
};

}  // namespace trovik::sdl
