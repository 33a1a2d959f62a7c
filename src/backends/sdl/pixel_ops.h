// Arithmetic on premultiplied 0xAARRGGBB pixels, two channels per multiply.
#pragma once

#include <cstdint>

namespace trovik::sdl {

// c * f / 255 (rounded) for the two channels in bits 0-7 and 16-23 of c.
inline std::uint32_t ScalePair(std::uint32_t c, std::uint32_t f) {
  std::uint32_t t = (c & 0x00FF00FFu) * f + 0x00800080u;
  return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Every channel times f / 255.
inline std::uint32_t ScalePixel(std::uint32_t p, std::uint32_t f) {
  return ScalePair(p, f) | (ScalePair(p >> 8, f) << 8);
}

// Premultiplied "source over destination".
inline std::uint32_t Over(std::uint32_t dst, std::uint32_t src) {
  return src + ScalePixel(dst, 255 - (src >> 24));
}

// A colour a picture is multiplied by, premultiplied: each factor 0..255.
struct Tint {
  std::uint32_t a = 255, r = 255, g = 255, b = 255;
  bool identity() const { return a == 255 && r == 255 && g == 255 && b == 255; }
};

// From straight-alpha colour bytes.
inline Tint MakeTint(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return {a, pm(r), pm(g), pm(b)};
}

inline std::uint32_t Div255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

inline std::uint32_t ApplyTint(std::uint32_t p, const Tint& t) {
  return (Div255((p >> 24) * t.a) << 24) | (Div255(((p >> 16) & 255) * t.r) << 16) |
         (Div255(((p >> 8) & 255) * t.g) << 8) | Div255((p & 255) * t.b);
}

// A plain colour as a premultiplied pixel.
inline std::uint32_t TintPixel(const Tint& t) { return (t.a << 24) | (t.r << 16) | (t.g << 8) | t.b; }

// Linear mix of two pixels, t in 0..256.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t t) {
  const std::uint32_t it = 256 - t;
  const std::uint32_t rb = (((a & 0x00FF00FFu) * it + (b & 0x00FF00FFu) * t) >> 8) & 0x00FF00FFu;
  const std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * it + ((b >> 8) & 0x00FF00FFu) * t) & 0xFF00FF00u;
  return rb | ag;
}

}  // namespace trovik::sdl
