// Arithmetic on premultiplied 0xAARRGGBB pixels, two channels per multiply.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Four premultiplied pixels `src` over four `dst`, as Over does one: 16-bit
// lanes, the same rounding, so both give the same bytes.
inline __m128i Over4(__m128i dst, __m128i src) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i k255 = _mm_set1_epi16(255);
  const __m128i k128 = _mm_set1_epi16(128);
  __m128i a = _mm_srli_epi32(src, 24);
  a = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // each pixel's alpha in both of its 16-bit halves
  const __m128i invLo = _mm_sub_epi16(k255, _mm_unpacklo_epi32(a, a));
  const __m128i invHi = _mm_sub_epi16(k255, _mm_unpackhi_epi32(a, a));
  __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), invLo), k128);
  __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), invHi), k128);
  lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
  hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
  return _mm_add_epi8(src, _mm_packus_epi16(lo, hi));
}
#endif

// n premultiplied pixels of `src` over `dst`.
inline void OverRow(std::uint32_t* dst, const std::uint32_t* src, int n) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    auto* d = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(d, Over4(_mm_loadu_si128(d), s));
  }
#endif
  for (; i < n; ++i) dst[i] = Over(dst[i], src[i]);
}

// One premultiplied colour over n pixels.
inline void OverColourRow(std::uint32_t* dst, std::uint32_t colour, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i s = _mm_set1_epi32(static_cast<int>(colour));
  for (; i + 4 <= n; i += 4) {
    auto* d = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(d, Over4(_mm_loadu_si128(d), s));
  }
#endif
  for (; i < n; ++i) dst[i] = Over(dst[i], colour);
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

#if defined(__SSE2__)
// Four pixels times a tint, as ApplyTint does one. `factors` holds the tint as
// 16-bit lanes in memory order, twice: b, g, r, a, b, g, r, a.
inline __m128i Tint4(__m128i p, __m128i factors) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i k128 = _mm_set1_epi16(128);
  __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), factors), k128);
  __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), factors), k128);
  lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
  hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
  return _mm_packus_epi16(lo, hi);
}

inline __m128i TintFactors(const Tint& t) {
  const auto a = static_cast<short>(t.a), r = static_cast<short>(t.r), g = static_cast<short>(t.g),
             b = static_cast<short>(t.b);
  return _mm_set_epi16(a, r, g, b, a, r, g, b);
}

// Four source pixels for destination pixels i..i+3: forwards from `src`, or
// backwards (a mirrored picture: src[-i] is the source of pixel i).
inline __m128i Source4(const std::uint32_t* src, int i, bool backwards) {
  if (!backwards) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src - i - 3));
  return _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
}
#endif

// n pixels of a picture, tinted, over `dst` (`blend`) or replacing it. The
// source of dst[i] is src[i], or src[-i] when `backwards` (mirrored).
inline void TintedRow(std::uint32_t* dst, const std::uint32_t* src, int n, bool backwards, const Tint& tint,
                      bool blend) {
  const bool plain = tint.identity();
  int i = 0;
#if defined(__SSE2__)
  const __m128i factors = TintFactors(tint);
  for (; i + 4 <= n; i += 4) {
    __m128i s = Source4(src, i, backwards);
    if (!plain) s = Tint4(s, factors);
    auto* d = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(d, blend ? Over4(_mm_loadu_si128(d), s) : s);
  }
#endif
  for (; i < n; ++i) {
    std::uint32_t p = backwards ? src[-i] : src[i];
    if (!plain) p = ApplyTint(p, tint);
    dst[i] = blend ? Over(dst[i], p) : p;
  }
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
