/*
 * Decodes sprites into static ARGB textures on first request and hands out borrowed pointers to
 * them. Picture and MaskStencil both go through Find, which matches the entry to the living
 * sprite, and then through Make, which decodes, converts and uploads. The two textures of an entry
 * are made separately but share one failure flag.
 */
#include "backends/sdl/texture_cache.h"

#include <fmt/format.h>

#include "backends/sdl/sdl_runtime.h"
#include "engine/log.h"

namespace trovik::sdl {

TextureCache::Entry* TextureCache::Find(const SpriteHandle& sprite) {
  if (!sprite) return nullptr;
  auto it = entries_.find(sprite.get());
  // The same address may be a new sprite once the old one is gone.
  if (it != entries_.end() && it->second.sprite.lock() != sprite) {
    entries_.erase(it);
    it = entries_.end();
  }
  // The entry holds the sprite weakly, so caching a texture does not keep the sprite alive.
  if (it == entries_.end()) it = entries_.emplace(sprite.get(), Entry{sprite, nullptr, nullptr, false}).first;
  return &it->second;
}

const SpriteTexture* TextureCache::Picture(const SpriteHandle& sprite) {
  Entry* e = Find(sprite);
  if (!e || e->failed) return nullptr;
  if (!e->picture) {
    e->picture = Make(*sprite, false);
    // A failure is remembered, so the decode and its log line are not repeated on every draw; it
    // also stops MaskStencil for this sprite.
    e->failed = !e->picture;
  }
  return e->picture.get();
}

const SpriteTexture* TextureCache::MaskStencil(const SpriteHandle& sprite) {
  Entry* e = Find(sprite);
  if (!e || e->failed) return nullptr;
  if (!e->stencil) {
    e->stencil = Make(*sprite, true);
    e->failed = !e->stencil;
  }
  return e->stencil.get();
}

std::unique_ptr<SpriteTexture> TextureCache::Make(const Sprite& sprite, bool stencil) {
  std::vector<unsigned char> rgba = sprite.DecodeRgba();
  const int w = sprite.width, h = sprite.height;
  if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
    Log::Get().Error(fmt::format("Sprite \"{}\": the picture cannot be decoded; it is not drawn", sprite.path));
    return nullptr;
  }
  // Packed ARGB words are what the renderers draw from without conversion.
  std::vector<Uint32> argb(static_cast<size_t>(w) * static_cast<size_t>(h));
  bool opaque = true;
  for (size_t i = 0; i < argb.size(); ++i) {
    const Uint32 r = rgba[i * 4], g = rgba[i * 4 + 1], b = rgba[i * 4 + 2], a = rgba[i * 4 + 3];
    opaque = opaque && a == 255;
    // An opaque red pixel packs to 0xFFFF0000; in a stencil, alpha 64 becomes 255 - 64 = 191,
    // giving 0xBFFFFFFF.
    argb[i] = stencil ? ((255 - a) << 24) | 0x00FFFFFFu : (a << 24) | (r << 16) | (g << 8) | b;
  }
  auto t = std::make_unique<SpriteTexture>();
  t->texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
  if (!t->texture || SDL_UpdateTexture(t->texture.get(), nullptr, argb.data(), w * 4) != 0) {
    Log::Get().Error(fmt::format("Sprite \"{}\": cannot make a {}x{} texture: {}", sprite.path, w, h, LastSdlError()));
    return nullptr;
  }
  SDL_SetTextureBlendMode(t->texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t->texture.get(), SDL_ScaleModeLinear);
  t->width = w;
  t->height = h;
  // A stencil is never marked opaque, since its alpha has to be blended.
  t->opaque = opaque && !stencil;
  return t;
}

void TextureCache::PurgeUnused() {
  std::erase_if(entries_, [](const auto& kv) { return kv.second.sprite.expired(); });
}

}  // namespace trovik::sdl
