// Ease curves: how a tween's progress (0..1 in time) maps to progress in value.
//
// The numbering is the one stage records use for the move step's curve number,
// so the enum values are stable and must not be reordered.
#pragma once

namespace trovik {

enum class Ease : int {
  Default = 0,  // the package default, kDefaultEase
  Linear = 1,
  InSine = 2, OutSine = 3, InOutSine = 4,
  InQuad = 5, OutQuad = 6, InOutQuad = 7,
  InCubic = 8, OutCubic = 9, InOutCubic = 10,
  InQuart = 11, OutQuart = 12, InOutQuart = 13,
  InQuint = 14, OutQuint = 15, InOutQuint = 16,
  InExpo = 17, OutExpo = 18, InOutExpo = 19,
  InCirc = 20, OutCirc = 21, InOutCirc = 22,
  InElastic = 23, OutElastic = 24, InOutElastic = 25,
  InBack = 26, OutBack = 27, InOutBack = 28,
  InBounce = 29, OutBounce = 30, InOutBounce = 31,
  // The flash family has no curves of its own here; they map to the nearest
  // plain curves: Flash -> Linear, InFlash -> InQuad, OutFlash -> OutQuad,
  // InOutFlash -> InOutQuad.
  Flash = 32, InFlash = 33, OutFlash = 34, InOutFlash = 35,
};

inline constexpr int kEaseCount = 36;

// The one default ease: used for Ease::Default (curve number 0) and for every
// rotation tween.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for time progress t. t is clamped to [0, 1]; every curve gives
// exactly 0 at t = 0 and exactly 1 at t = 1. Elastic and back curves overshoot
// in between.
float Evaluate(Ease ease, float t);

// The curve for a number read from a stage record. Numbers outside 0..35 give
// Ease::Default, so a bad record still moves its object.
Ease EaseFromNumber(int number);

}  // namespace trovik
