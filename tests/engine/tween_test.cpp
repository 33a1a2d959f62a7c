/*
 * Drives tweens over a small node tree with hand-picked tick lengths, so every expected value can
 * be worked out on paper. A test creates tweens through the runner, advances time with Tick, and
 * then reads the node, the returned id and the active count. No clock is involved: a tween with a
 * positive duration moves only when Tick is called, while a zero or negative one finishes inside
 * the creating call. The cases also fix the order within a tick: tweens are handled in creation
 * order, and a finished tween writes its target before its callback runs.
 */
#include "engine/tween.h"

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/node.h"

namespace trovik {
namespace {

// Targets below are sums of powers of two, so node positions hold them exactly.
class TweenTest : public ::testing::Test {
 protected:
  // Declaration order matters: a and b refer to children owned by root, so root must be built
  // first. The runner is declared last and therefore destroyed first, while the nodes still exist.
  Node root{"Root"};
  Node& a = root.AddChild("A");
  Node& b = root.AddChild("B");
  TweenRunner runner;
};

// --- progress and completion ---------------------------------------------------

TEST_F(TweenTest, PositionFollowsEaseAndEndsExactlyOnTarget) {
  bool done = false;
  const TweenId id = runner.TweenLocalPosition(a, {100, -40, 8}, 1.0f, Ease::Linear, [&] {
    done = true;
    EXPECT_EQ(a.localPosition(), (Vec3{100, -40, 8}));  // target written before the callback
  });
  EXPECT_EQ(a.localPosition(), (Vec3{0, 0, 0}));  // nothing moves before the first tick
  // A quarter of the duration under a linear ease gives a quarter of each component: 100, -40, 8
  // becomes 25, -10, 2.
  runner.Tick(0.25f);
  EXPECT_EQ(a.localPosition(), (Vec3{25, -10, 2}));
  EXPECT_TRUE(runner.IsActive(id));
  EXPECT_FALSE(done);

  runner.Tick(0.75f);
  EXPECT_EQ(a.localPosition(), (Vec3{100, -40, 8}));
  EXPECT_TRUE(done);
  EXPECT_FALSE(runner.IsActive(id));
  EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, OvershootingTickClampsToTargetAndCallsBackOnce) {
  int calls = 0;
  // OutBack runs past its end value before settling, so landing exactly on the target shows that
  // time is clamped to the duration. The tick of 3 s is six times the tween's 0.5 s, and the later
  // tick must not run the callback again.
  runner.TweenLocalScale(a, {2, 4, 1}, 0.5f, Ease::OutBack, [&] { ++calls; });
  runner.Tick(3.0f);
  EXPECT_EQ(a.localScale(), (Vec3{2, 4, 1}));
  runner.Tick(1.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, EaseNumberZeroAndOmittedEaseUseTheDefault) {
  runner.TweenLocalX(a, 100, 1.0f, Ease::Default);
  runner.TweenLocalX(b, 100, 1.0f);
  runner.Tick(0.5f);
  EXPECT_FLOAT_EQ(a.localPosition().x, 100 * Evaluate(kDefaultEase, 0.5f));
  EXPECT_FLOAT_EQ(b.localPosition().x, 100 * Evaluate(kDefaultEase, 0.5f));
}

TEST_F(TweenTest, StartValueIsTakenAtCreation) {
  a.setLocalPosition(Vec3{10, 0, 0});
  // The start is x = 10, so halfway to 110 is 60. Reading the start at the first tick would give
  // 80, halfway from 50. An x tween also has to keep the y of 30 set in between.
  runner.TweenLocalX(a, 110, 1.0f, Ease::Linear);
  a.setLocalPosition(Vec3{50, 30, 0});  // moved by someone else before the first tick
  runner.Tick(0.5f);
  EXPECT_EQ(a.localPosition(), (Vec3{60, 30, 0}));  // from 10, and y left alone
}

// Frame times are not exact in float: 1/60 s rounds up, 1/50 s rounds down, and
// float sums drift. A tween of d seconds must still end on frame d * fps.
TEST_F(TweenTest, SummedFrameTimesFinishOnTheExpectedFrame) {
  const std::pair<int, float> cases[] = {{60, 1.0f}, {50, 1.0f}, {50, 3.0f}, {60, 10.0f}, {144, 2.5f}};
  for (const auto& [fps, duration] : cases) {
    SCOPED_TRACE(testing::Message() << fps << " fps, " << duration << " s");
    Node& n = root.AddChild("Timed");
    TweenRunner timed;  // one per case, so a case that overruns cannot leak into the next
    bool done = false;
    timed.TweenLocalX(n, 64, duration, Ease::Linear, [&] { done = true; });
    // Rounding to the nearest whole number keeps a product just below it from losing a frame. For
    // 50 fps and 3 s this gives 150: after 149 ticks the tween must still be running, and tick 150
    // must finish it.
    const int frames = static_cast<int>(std::lround(duration * fps));
    for (int frame = 1; frame < frames; ++frame) timed.Tick(1.0f / static_cast<float>(fps));
    EXPECT_FALSE(done);
    timed.Tick(1.0f / static_cast<float>(fps));
    EXPECT_TRUE(done);
    // Node positions live in layout offsets, so after many small moves the
    // read-back is within float rounding of the target.
    EXPECT_FLOAT_EQ(n.localPosition().x, 64);
  }
}

// --- rotation ------------------------------------------------------------------

struct RotationCase {
  float from;
  float to;
  float turn;  // expected signed turn, the shorter way
};

// The turn is taken modulo 360, and an exact half turn goes the positive way: 10 to -170 differs
// by -180 but turns +180. On the last tick the angle is the target as given, not the start plus
// the turn. So 170 to -170 passes 180 at the halfway point and ends on -170 rather than 190.
TEST_F(TweenTest, RotationTurnsTheShorterWayAndEndsOnTheTargetAngle) {
  const RotationCase cases[] = {
      {0, 350, -10},  {10, -170, 180}, {170, -170, 20}, {0, 180, 180},
      {720, 10, 10},  {-170, 170, -20}, {90, 90, 0},     {0, -540, 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    Node& n = root.AddChild("Turning");
    n.setRotation(c.from);
    runner.TweenRotationZ(n, c.to, 1.0f, Ease::Linear);
    runner.Tick(0.5f);
    EXPECT_FLOAT_EQ(n.rotation(), c.from + c.turn / 2);
    runner.Tick(0.5f);
    EXPECT_EQ(n.rotation(), c.to);
  }
}

TEST_F(TweenTest, RotationWithoutEaseUsesTheDefault) {
  // A turn of 80 from 0 is already the shorter way, so the halfway angle is just 80 times the
  // eased progress.
  runner.TweenRotationZ(a, 80, 1.0f);
  runner.Tick(0.5f);
  EXPECT_FLOAT_EQ(a.rotation(), 80 * Evaluate(kDefaultEase, 0.5f));
}

// --- alpha ---------------------------------------------------------------------

TEST_F(TweenTest, AlphaDrivesImageColourOnly) {
  // With both an image and a text present, the image's alpha is the one driven. Its red, green and
  // blue and the text's alpha must keep their values.
  a.EnsureImage().color = {0.25f, 0.5f, 0.75f, 1};
  a.EnsureText().color = {0, 0, 0, 1};
  runner.TweenAlpha(a, 0, 1.0f, Ease::Linear);
  runner.Tick(0.5f);
  EXPECT_EQ(a.image()->color, (Color{0.25f, 0.5f, 0.75f, 0.5f}));
  EXPECT_EQ(a.text()->color.a, 1);
  runner.Tick(0.5f);
  EXPECT_EQ(a.image()->color.a, 0);
}

TEST_F(TweenTest, AlphaOfALabelWithoutImageDrivesTheTextColour) {
  a.EnsureText().color = {0, 0, 0, 0};
  // The text's own alpha of 0 is the start value, so a quarter of the way to 1 is 0.25. The tween
  // must not add an image to get something to fade.
  runner.TweenAlpha(a, 1, 1.0f, Ease::Linear);
  runner.Tick(0.25f);
  EXPECT_EQ(a.text()->color.a, 0.25f);
  EXPECT_FALSE(a.image().has_value());
}

TEST_F(TweenTest, AlphaOnANodeWithoutPictureOrTextStillCompletes) {
  bool done = false;
  // With nothing to fade, the tween still has to run its time and call back, or code waiting for
  // the callback would hang. It must not create an image or a text either.
  runner.TweenAlpha(a, 0, 0.5f, Ease::Linear, [&] { done = true; });
  runner.Tick(0.5f);
  EXPECT_TRUE(done);
  EXPECT_FALSE(a.image().has_value());
  EXPECT_FALSE(a.text().has_value());
}

// --- zero duration -------------------------------------------------------------

TEST_F(TweenTest, ZeroOrNegativeDurationJumpsInsideTheCall) {
  int calls = 0;
  // The callback runs before the call returns, so it cannot rely on the id being assigned yet.
  // Each call still hands out its own id, though neither tween is ever active afterwards.
  const TweenId moved = runner.TweenLocalPosition(a, {30, 40, 0}, 0.0f, Ease::Linear, [&] { ++calls; });
  EXPECT_EQ(a.localPosition(), (Vec3{30, 40, 0}));
  EXPECT_EQ(calls, 1);
  const TweenId scaled = runner.TweenLocalScale(a, {3, 3, 3}, -1.0f, Ease::Linear, [&] { ++calls; });
  EXPECT_EQ(a.localScale(), (Vec3{3, 3, 3}));
  EXPECT_EQ(calls, 2);
  EXPECT_NE(moved, scaled);
  EXPECT_FALSE(runner.IsActive(moved));
  EXPECT_EQ(runner.ActiveCount(), 0u);
  runner.Tick(1.0f);
  EXPECT_EQ(calls, 2);
}

// --- node lifetime -------------------------------------------------------------

TEST_F(TweenTest, TweenDiesWithItsNode) {
  bool done = false;
  Node& doomed = a.AddChild("Doomed");
  const TweenId onChild = runner.TweenLocalPosition(doomed, {100, 0, 0}, 1.0f, Ease::Linear, [&] { done = true; });
  const TweenId onOther = runner.TweenLocalX(b, 100, 1.0f, Ease::Linear);
  runner.Tick(0.25f);
  // The tween leaves the active count at once, without waiting for a tick, and its callback is
  // dropped rather than run.
  a.Destroy();  // takes the child with it
  EXPECT_FALSE(runner.IsActive(onChild));
  EXPECT_EQ(runner.ActiveCount(), 1u);
  runner.Tick(1.0f);
  EXPECT_FALSE(done);
  EXPECT_FALSE(runner.IsActive(onOther));
  EXPECT_EQ(b.localPosition().x, 100);
}

TEST_F(TweenTest, NodeDestroyedByAnEarlierCallbackInTheSameTickIsSkipped) {
  runner.TweenLocalX(a, 10, 0.5f, Ease::Linear, [&] { b.Destroy(); });
  bool bDone = false;
  // This tween would also finish within the 1 s tick, so a false flag means it was skipped, not
  // merely unfinished. After the tick the test looks only at the runner, because b is gone.
  runner.TweenLocalX(b, 10, 1.0f, Ease::Linear, [&] { bDone = true; });
  runner.Tick(1.0f);  // a finishes first and frees b before b's tween is reached
  EXPECT_FALSE(bDone);
  EXPECT_EQ(runner.ActiveCount(), 0u);
}

// --- independence and ordering -------------------------------------------------

TEST_F(TweenTest, PositionAndScaleOfOneNodeRunTogether) {
  runner.TweenLocalPosition(a, {100, 0, 0}, 1.0f, Ease::Linear);
  runner.TweenLocalScale(a, {3, 3, 1}, 1.0f, Ease::Linear);
  runner.Tick(0.5f);
  EXPECT_EQ(a.localPosition(), (Vec3{50, 0, 0}));
  EXPECT_EQ(a.localScale(), (Vec3{2, 2, 1}));
}

TEST_F(TweenTest, SecondTweenOfAPropertyDoesNotStopTheFirstAndWritesLast) {
  bool firstDone = false;
  // Both tweens start from 0. At 0.5 s the first writes 50 and the second then writes -25, a
  // quarter of -100; at 1 s they write 100 and -50. Creation order decides which value stays.
  const TweenId first = runner.TweenLocalX(a, 100, 1.0f, Ease::Linear, [&] { firstDone = true; });
  const TweenId second = runner.TweenLocalX(a, -100, 2.0f, Ease::Linear);
  runner.Tick(0.5f);
  EXPECT_TRUE(runner.IsActive(first));
  EXPECT_TRUE(runner.IsActive(second));
  EXPECT_EQ(a.localPosition().x, -25);
  runner.Tick(0.5f);
  EXPECT_TRUE(firstDone);  // the first still ran to its end ...
  EXPECT_EQ(a.localPosition().x, -50);  // ... but the later one wrote after it
  runner.Tick(1.0f);
  EXPECT_EQ(a.localPosition().x, -100);
}

TEST_F(TweenTest, TweenCreatedDuringTickStartsOnTheNextTick) {
  TweenId chained = 0;
  // The callback sees x already at 100, so the chained tween starts there. Had it also advanced in
  // the tick that created it, x would read 150 one tick too early.
  runner.TweenLocalX(a, 100, 0.5f, Ease::Linear,
                     [&] { chained = runner.TweenLocalX(a, 200, 1.0f, Ease::Linear); });
  runner.Tick(0.5f);
  EXPECT_TRUE(runner.IsActive(chained));
  EXPECT_EQ(a.localPosition().x, 100);
  runner.Tick(0.5f);
  EXPECT_EQ(a.localPosition().x, 150);
}

// --- kill ----------------------------------------------------------------------

TEST_F(TweenTest, KillStopsInPlaceOrCompletes) {
  int stoppedCalls = 0, completedCalls = 0;
  const TweenId stopped = runner.TweenLocalX(a, 100, 1.0f, Ease::Linear, [&] { ++stoppedCalls; });
  const TweenId completed = runner.TweenLocalX(b, 100, 1.0f, Ease::Linear, [&] { ++completedCalls; });
  runner.Tick(0.25f);
  // A plain kill leaves x at 25 and never calls back. Passing true writes the target and runs the
  // callback inside the call, before the next tick.
  runner.Kill(stopped);
  runner.Kill(completed, true);
  EXPECT_EQ(b.localPosition().x, 100);
  EXPECT_EQ(completedCalls, 1);
  runner.Tick(1.0f);
  EXPECT_EQ(a.localPosition().x, 25);
  EXPECT_EQ(stoppedCalls, 0);
  EXPECT_EQ(completedCalls, 1);
  runner.Kill(completed, true);  // already finished: ignored
  runner.Kill(12345);
  EXPECT_EQ(completedCalls, 1);
}

TEST_F(TweenTest, KillAllStopsOnlyThatNodesTweens) {
  runner.TweenLocalX(a, 100, 1.0f, Ease::Linear);
  runner.TweenLocalScale(a, {2, 2, 2}, 1.0f, Ease::Linear);
  const TweenId other = runner.TweenLocalX(b, 100, 1.0f, Ease::Linear);
  // Both of a's tweens go at once, whichever property they drive. Neither has ticked yet, so
  // position and scale keep their starting values.
  runner.KillAll(a);
  EXPECT_EQ(runner.ActiveCount(), 1u);
  runner.Tick(0.5f);
  EXPECT_EQ(a.localPosition().x, 0);
  EXPECT_EQ(a.localScale(), (Vec3{1, 1, 1}));
  EXPECT_TRUE(runner.IsActive(other));
}

// --- callbacks -----------------------------------------------------------------

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTickGoesOn) {
  // Clearing the log first keeps an earlier line from satisfying the check below. The throwing
  // tween is created first, so b reaching its target shows that the tick carried on past the
  // exception.
  Log::Get().Clear();
  runner.TweenLocalX(a, 10, 0.5f, Ease::Linear, [] { throw std::runtime_error("boom"); });
  runner.TweenLocalX(b, 10, 0.5f, Ease::Linear);
  EXPECT_NO_THROW(runner.Tick(0.5f));
  EXPECT_EQ(b.localPosition().x, 10);
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Error, "tween completion callback failed: boom"));
}

}  // namespace
}  // namespace trovik
