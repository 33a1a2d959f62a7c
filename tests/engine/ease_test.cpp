#include "engine/ease.h"

#include <cmath>

#include <gtest/gtest.h>

namespace trovik {
namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int n = 0; n < kEaseCount; ++n) {
    const Ease ease = EaseFromNumber(n);
    SCOPED_TRACE(n);
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    // Progress outside 0..1 is clamped rather than extrapolated.
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 2.0f), 1.0f);
  }
}

struct KnownValue {
  Ease ease;
  float t;
  float expected;
};

TEST(Ease, KnownValues) {
  const KnownValue cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::OutBounce, 0.5f, 0.765625f},
      // Back curves overshoot: below 0 going in, above 1 coming out.
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      // The flash family borrows plain curves.
      {Ease::Flash, 0.3f, 0.3f},
      {Ease::InFlash, 0.5f, 0.25f},
      {Ease::OutFlash, 0.5f, 0.75f},
      {Ease::InOutFlash, 0.25f, 0.125f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

// Each family from 2 to 31 is numbered In, Out, InOut. Halfway through, an In
// curve lags, an Out curve leads and an InOut curve is exactly halfway; a
// shifted number shows up here.
TEST(Ease, FamiliesAreNumberedInOutInOut) {
  for (int first = 2; first <= 29; first += 3) {
    SCOPED_TRACE(first);
    EXPECT_LT(Evaluate(EaseFromNumber(first), 0.5f), 0.5f);
    EXPECT_GT(Evaluate(EaseFromNumber(first + 1), 0.5f), 0.5f);
    EXPECT_NEAR(Evaluate(EaseFromNumber(first + 2), 0.5f), 0.5f, 1e-5f);
  }
}

TEST(Ease, DefaultIsOutQuad) {
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  for (float t : {0.1f, 0.5f, 0.9f}) EXPECT_EQ(Evaluate(Ease::Default, t), Evaluate(Ease::OutQuad, t));
}

TEST(Ease, NumbersMapToTheTable) {
  const std::pair<int, Ease> cases[] = {
      {0, Ease::Default},      {1, Ease::Linear},      {6, Ease::OutQuad},
      {18, Ease::OutExpo},     {31, Ease::InOutBounce}, {35, Ease::InOutFlash},
      {-1, Ease::Default},     {36, Ease::Default},    {1000, Ease::Default},
  };
  for (const auto& [number, ease] : cases) EXPECT_EQ(EaseFromNumber(number), ease) << number;
}

TEST(Ease, UncheckedEnumValueFallsBackToDefault) {
  EXPECT_EQ(Evaluate(static_cast<Ease>(99), 0.5f), Evaluate(kDefaultEase, 0.5f));
}

}  // namespace
}  // namespace trovik
