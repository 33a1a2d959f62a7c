/*
 * Checks that the scheduler runs coroutine routines at the right frame, in the right order and for
 * no longer than their owner lives. The small routines below record what they do in a trace, a
 * counter or a frame number; a test starts them for an owner, steps a clock of sixty frames a
 * second, and reads the record. Start runs a routine at once up to its first wait, and later ticks
 * carry it on. Frame probes show when a coroutine frame is destroyed, which matters as much here
 * as what the routine did.
 */
#include "engine/routine.h"

#include <cctype>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "scheduler_fixture.h"

namespace trovik {
namespace {

using test::FrameProbe;
using test::Trace;

// The name is taken by value so that the coroutine frame keeps its own copy. A reference to the
// caller's temporary would dangle by the time the second line is written.
Routine TracedRoutine(Trace* trace, std::string name) {
  trace->push_back(name + " begin");
  co_await NextFrame{};
  trace->push_back(name + " end");
}

// Records the frame it went on in. The test starts the number at 0, which stands for "not resumed
// yet".
Routine ResumeFrameAfterWait(const Scheduler* scheduler, float seconds, std::uint64_t* resumedAt) {
  co_await WaitSeconds{seconds};
  *resumedAt = scheduler->frame();
}

// Lets one test body run against several ways of waiting. ZeroSeconds serves only as the wait of a
// routine started during a tick.
enum class WaitKind { Seconds, ZeroSeconds, Frame, Condition };

// The words become part of test names, where GoogleTest takes only letters, digits and
// underscores.
std::string WaitKindName(WaitKind kind) {
  switch (kind) {
    case WaitKind::Seconds: return "WaitSeconds";
    case WaitKind::ZeroSeconds: return "WaitZeroSeconds";
    case WaitKind::Frame: return "NextFrame";
    case WaitKind::Condition: return "WaitUntil";
  }
  return "?";
}

void PrintTo(WaitKind kind, std::ostream* os) { *os << WaitKindName(kind); }

// Waits, in the given way, for something that is due on the next Tick.
Routine WaitFor(WaitKind kind) {
  // This is a routine itself, so whoever awaits it waits inside a subroutine. One sixtieth of a
  // second is one frame, which makes the timed wait due on the next tick like the others.
  switch (kind) {
    case WaitKind::Seconds: co_await WaitSeconds{1.0f / 60}; break;
    case WaitKind::ZeroSeconds: co_await WaitSeconds{0}; break;
    case WaitKind::Frame: co_await NextFrame{}; break;
    case WaitKind::Condition: co_await WaitUntil{[] { return true; }}; break;
  }
}

// The probe is a local, so it reports when the frame is destroyed, whether the routine finished or
// was ended early. The counter tells the two apart: it goes up only once the wait is over.
Routine WaitOnce(WaitKind kind, bool* destroyed, int* resumes) {
  FrameProbe probe{destroyed};
  co_await WaitFor(kind);
  ++*resumes;
}

using RoutineTest = test::SchedulerFixture;

TEST_F(RoutineTest, RunsNothingUntilStartedThenRunsToItsFirstWaitAtOnce) {
  Trace trace;
  Routine routine = TracedRoutine(&trace, "a");
  EXPECT_TRUE(trace.empty());

  const RoutineId id = scheduler.Start(owner, std::move(routine));
  // Zero is kept for "nothing was started", as the next test shows.
  EXPECT_NE(id, 0u);
  EXPECT_EQ(trace, (Trace{"a begin"}));
  EXPECT_TRUE(scheduler.IsRunning(id));

  clock.Step();
  EXPECT_EQ(trace, (Trace{"a begin", "a end"}));
  EXPECT_FALSE(scheduler.IsRunning(id));
  EXPECT_EQ(scheduler.RunningCount(), 0u);
}

TEST_F(RoutineTest, StartingForAnOwnerThatIsGoneRunsNothing) {
  Trace trace;
  owner.End();
  // The routine object is made and handed over, but its body never begins.
  EXPECT_EQ(scheduler.Start(owner, TracedRoutine(&trace, "a")), 0u);
  clock.Step();
  EXPECT_TRUE(trace.empty());
}

// The expected frame is the start plus seconds * 60, rounded up, and at least one frame on: 0.02 s
// is 1.2 frames and gives 2, while 0 and -2 s from frame 5 both give 6.
struct SecondsCase {
  std::uint64_t startFrame;
  float seconds;
  std::uint64_t expectedFrame;
};

void PrintTo(const SecondsCase& c, std::ostream* os) {
  *os << "from frame " << c.startFrame << " wait " << c.seconds << " s, resume at frame " << c.expectedFrame;
}

class RoutineWaitSeconds : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(RoutineWaitSeconds, ResumesOnTheFirstTickAtOrAfterStartPlusSeconds) {
  const SecondsCase c = GetParam();
  if (c.startFrame > 0) clock.JumpTo(c.startFrame);
  std::uint64_t resumedAt = 0;
  scheduler.Start(owner, ResumeFrameAfterWait(&scheduler, c.seconds, &resumedAt));
  // Stops one tick short, to catch a routine that resumes too early. For a wait from frame 5 to 6
  // that is the frame the clock already stands on.
  clock.StepTo(c.expectedFrame - 1);
  EXPECT_EQ(resumedAt, 0u) << "resumed too early";
  clock.Step();
  EXPECT_EQ(resumedAt, c.expectedFrame);
}

// Rounding up the exact float products would give 7 for 0.1f and 5 for 1/60 from frame 3, because
// both floats lie a little above their fractions. The expected 6 and 4 require the scheduler to
// absorb that error.
INSTANTIATE_TEST_SUITE_P(OneSixtiethClock, RoutineWaitSeconds,
                         ::testing::Values(SecondsCase{0, 0.5f, 30}, SecondsCase{10, 0.5f, 40},
                                           SecondsCase{0, 0.1f, 6},     // 0.1f is a little above 0.1
                                           SecondsCase{3, 1.0f / 60, 4},  // so is 1/60 as a float
                                           SecondsCase{0, 0.02f, 2},    // 1.2 frames
                                           SecondsCase{59, 2.0f, 179},
                                           SecondsCase{5, 0.0f, 6}, SecondsCase{5, -2.0f, 6},
                                           SecondsCase{216000, 0.25f, 216015}),  // an hour in
                         [](const auto& info) {
                           std::ostringstream seconds;
                           seconds << info.param.seconds;
                           std::string name = "From" + std::to_string(info.param.startFrame) + "_Wait";
                           // Test names can't hold a point or a minus sign, so 0.5 from frame 0
                           // becomes "From0_Wait0_5s" and -2 from frame 5 "From5_WaitMinus2s".
                           // Dropping the sign instead could make two cases share a name.
                           for (const char ch : seconds.str()) {
                             if (ch == '-') {
                               name += "Minus";
                             } else {
                               name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                           }
                           return name + "s";
                         });

Routine TwoWaits(const Scheduler* scheduler, std::vector<std::uint64_t>* frames) {
  co_await WaitSeconds{0.5f};
  frames->push_back(scheduler->frame());
  co_await WaitSeconds{0.25f};
  frames->push_back(scheduler->frame());
}

TEST_F(RoutineTest, EachWaitCountsFromTheTickItBeganIn) {
  std::vector<std::uint64_t> frames;
  scheduler.Start(owner, TwoWaits(&scheduler, &frames));
  clock.StepTo(50);
  // Half a second is 30 frames, and the quarter second counted from there is 15 more.
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{30, 45}));
}

Routine WaitOrdered(float seconds, Trace* trace, std::string name) {
  co_await WaitSeconds{seconds};
  trace->push_back(name);
}

// The first two are due at frames 30 and 18 and the third at 30 again. The jump to 60 passes all
// of them, so the order can't come from separate ticks: wake time decides, then start order.
TEST_F(RoutineTest, TimersDueInOneTickResumeInWakeTimeOrderThenStartOrder) {
  Trace trace;
  scheduler.Start(owner, WaitOrdered(0.5f, &trace, "late"));
  scheduler.Start(owner, WaitOrdered(0.3f, &trace, "early"));
  scheduler.Start(owner, WaitOrdered(0.5f, &trace, "late, started after"));
  clock.JumpTo(60);
  EXPECT_EQ(trace, (Trace{"early", "late", "late, started after"}));
}

Routine FramesOfThreeNextFrames(const Scheduler* scheduler, std::vector<std::uint64_t>* frames) {
  for (int i = 0; i < 3; ++i) {
    co_await NextFrame{};
    frames->push_back(scheduler->frame());
  }
}

TEST_F(RoutineTest, NextFrameResumesOnEachFollowingTick) {
  clock.StepTo(4);
  std::vector<std::uint64_t> frames;
  scheduler.Start(owner, FramesOfThreeNextFrames(&scheduler, &frames));
  clock.StepTo(10);
  // Started on frame 4, so the first resume is on 5; a routine gets one step per tick even when it
  // waits again at once.
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{5, 6, 7}));
}

Routine WaitForFlag(const bool* flag, int* checks, const Scheduler* scheduler, std::uint64_t* resumedAt) {
  // The lambda copies the pointers, not what they point to, so it sees the test's later changes to
  // the flag and the test sees its count.
  co_await WaitUntil{[=] {
    ++*checks;
    return *flag;
  }};
  *resumedAt = scheduler->frame();
}

TEST_F(RoutineTest, WaitUntilChecksOncePerTickFromTheNextTickAndResumesWhenTrue) {
  bool flag = true;  // already true: still not checked before the next Tick
  int checks = 0;
  std::uint64_t resumedAt = 0;
  scheduler.Start(owner, WaitForFlag(&flag, &checks, &scheduler, &resumedAt));
  EXPECT_EQ(checks, 0);
  // Had Start looked at the condition, the routine would have gone on already. Clearing the flag
  // before the first tick makes sure that the next three checks all fail.
  flag = false;
  clock.StepTo(3);
  EXPECT_EQ(checks, 3);
  EXPECT_EQ(resumedAt, 0u);

  flag = true;
  clock.Step();
  EXPECT_EQ(resumedAt, 4u);
  clock.StepTo(8);
  EXPECT_EQ(checks, 4) << "the condition is not asked again once the routine went on";
}

// End leaves the Life object in place, while destroying it leaves the scheduler with an owner
// whose memory is gone. Both have to end its routines.
enum class Death { LifeEnded, LifeDestroyed };

void PrintTo(Death death, std::ostream* os) { *os << (death == Death::LifeEnded ? "LifeEnded" : "LifeDestroyed"); }

class RoutineOwnerDeath : public RoutineTest, public ::testing::WithParamInterface<std::tuple<WaitKind, Death>> {};

TEST_P(RoutineOwnerDeath, EndsTheRoutineWithoutResumingItAndDestroysItsFrameByTheNextTick) {
  const auto [kind, death] = GetParam();
  // Held by pointer so that the test can destroy the owner in the middle of the wait.
  auto routineOwner = std::make_unique<Life>();
  bool* destroyed = NewFlag();
  int resumes = 0;
  const RoutineId id = scheduler.Start(*routineOwner, WaitOnce(kind, destroyed, &resumes));
  ASSERT_TRUE(scheduler.IsRunning(id));

  if (death == Death::LifeEnded) {
    routineOwner->End();
  } else {
    routineOwner.reset();
  }
  // The routine counts as ended at once, before any tick. Its frame may live until the next one,
  // so the probe is read only after the step.
  EXPECT_FALSE(scheduler.IsRunning(id));
  EXPECT_EQ(scheduler.RunningCount(), 0u);

  clock.Step();  // the wait would be over in this Tick
  EXPECT_EQ(resumes, 0);
  EXPECT_TRUE(*destroyed);
}

INSTANTIATE_TEST_SUITE_P(AllWaits, RoutineOwnerDeath,
                         ::testing::Combine(::testing::Values(WaitKind::Seconds, WaitKind::Frame,
                                                              WaitKind::Condition),
                                            ::testing::Values(Death::LifeEnded, Death::LifeDestroyed)),
                         [](const auto& p) {
                           return WaitKindName(std::get<0>(p.param)) +
                                  (std::get<1>(p.param) == Death::LifeEnded ? "_LifeEnded" : "_LifeDestroyed");
                         });

Routine EndLifeNextFrame(Life* victim) {
  co_await NextFrame{};
  victim->End();
}

Routine WaitAskingCondition(int* asked, bool* destroyed) {
  FrameProbe probe{destroyed};
  co_await WaitUntil{[=] {
    ++*asked;
    return true;
  }};
}

// The order of the starts matters: the routine that ends the other owner begins first and so
// resumes first in the tick. Both victims are due in that same tick and have to be passed over,
// although the condition would have answered true.
TEST_F(RoutineTest, ARoutineWhoseOwnerDiesEarlierInTheSameTickIsNotResumedNorItsConditionAsked) {
  Life victimOwner;
  bool* frameWaitDestroyed = NewFlag();
  bool* conditionWaitDestroyed = NewFlag();
  int resumes = 0, asked = 0;
  scheduler.Start(owner, EndLifeNextFrame(&victimOwner));
  scheduler.Start(victimOwner, WaitOnce(WaitKind::Frame, frameWaitDestroyed, &resumes));
  scheduler.Start(victimOwner, WaitAskingCondition(&asked, conditionWaitDestroyed));
  clock.Step();
  EXPECT_EQ(resumes, 0);
  EXPECT_EQ(asked, 0);
  // One more tick, because the frames of an owner that died during a tick need only be gone by the
  // end of the following one.
  clock.Step();
  EXPECT_TRUE(*frameWaitDestroyed);
  EXPECT_TRUE(*conditionWaitDestroyed);
}

Routine Leaf(Trace* trace, bool* destroyed) {
  FrameProbe probe{destroyed};
  trace->push_back("leaf begin");
  co_await NextFrame{};
  trace->push_back("leaf end");
}

Routine Middle(Trace* trace, const Scheduler* scheduler, bool* leafDestroyed, bool* destroyed) {
  FrameProbe probe{destroyed};
  trace->push_back("middle begin");
  co_await WaitSeconds{0.1f};
  trace->push_back("middle waited @" + std::to_string(scheduler->frame()));
  co_await Leaf(trace, leafDestroyed);
  trace->push_back("middle end @" + std::to_string(scheduler->frame()));
}

// The top of a chain of three: this awaits Middle, which waits on time and then awaits Leaf, which
// waits for a frame. Both inner routines carry probes.
Routine Outer(Trace* trace, const Scheduler* scheduler, bool* leafDestroyed, bool* middleDestroyed) {
  trace->push_back("outer begin");
  co_await Middle(trace, scheduler, leafDestroyed, middleDestroyed);
  trace->push_back("outer end @" + std::to_string(scheduler->frame()));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToCompletionBeforeItsCallerGoesOn) {
  Trace trace;
  bool* leafDestroyed = NewFlag();
  bool* middleDestroyed = NewFlag();
  scheduler.Start(owner, Outer(&trace, &scheduler, leafDestroyed, middleDestroyed));
  // Start goes straight through into the awaited routine, as far as the first real wait.
  EXPECT_EQ(trace, (Trace{"outer begin", "middle begin"}));
  clock.StepTo(10);
  // 0.1 s ends at frame 6, where Leaf begins without a tick in between. Its frame wait ends at 7,
  // and Middle and Outer both finish in that same tick.
  EXPECT_EQ(trace, (Trace{"outer begin", "middle begin", "middle waited @6", "leaf begin", "leaf end",
                          "middle end @7", "outer end @7"}));
  EXPECT_TRUE(*leafDestroyed);
  EXPECT_TRUE(*middleDestroyed);
  EXPECT_EQ(scheduler.RunningCount(), 0u);
}

TEST_F(RoutineTest, EndingARoutineInsideASubroutineDestroysEveryFrameOfTheChain) {
  for (bool byStop : {true, false}) {
    SCOPED_TRACE(byStop ? "Stop" : "owner death");
    Life chainOwner;
    Trace trace;
    bool* leafDestroyed = NewFlag();
    bool* middleDestroyed = NewFlag();
    const RoutineId id = scheduler.Start(chainOwner, Outer(&trace, &scheduler, leafDestroyed, middleDestroyed));
    // Counted from the present frame, because the second pass of the loop goes on with the clock
    // where the first left it.
    clock.StepTo(clock.frame + 6);  // now inside Leaf
    ASSERT_EQ(trace.back(), "leaf begin");

    // Stop must destroy the whole chain before it returns; after the owner's death a tick is
    // allowed for it.
    if (byStop) {
      scheduler.Stop(id);
    } else {
      chainOwner.End();
      clock.Step();
    }
    EXPECT_TRUE(*leafDestroyed);
    EXPECT_TRUE(*middleDestroyed);
    EXPECT_EQ(trace.back(), "leaf begin");
  }
}

// Ten seconds are 600 frames, so a jump to 601 outlasts the wait of whichever routines are still
// running.
Routine WaitLong(bool* destroyed, int* resumes) {
  FrameProbe probe{destroyed};
  co_await WaitSeconds{10};
  ++*resumes;
}

TEST_F(RoutineTest, StopEndsOneRoutineAndDestroysItsFrameAtOnce) {
  bool* destroyedA = NewFlag();
  bool* destroyedB = NewFlag();
  int resumes = 0;
  const RoutineId a = scheduler.Start(owner, WaitLong(destroyedA, &resumes));
  const RoutineId b = scheduler.Start(owner, WaitLong(destroyedB, &resumes));
  scheduler.Stop(a);
  EXPECT_TRUE(*destroyedA);
  EXPECT_FALSE(*destroyedB);
  EXPECT_FALSE(scheduler.IsRunning(a));
  EXPECT_TRUE(scheduler.IsRunning(b));

  scheduler.Stop(a);  // already ended
  // Zero and an id that was never handed out are ignored, like the id of a routine that has
  // already ended.
  scheduler.Stop(0);
  scheduler.Stop(12345);
  clock.JumpTo(601);
  // Both routines share the counter, so 1 means that b went on and a did not.
  EXPECT_EQ(resumes, 1);
}

TEST_F(RoutineTest, StopAllEndsOnlyThatOwnersRoutines) {
  Life other;
  bool mine1 = false, mine2 = false, theirs = false;
  int resumes = 0;
  scheduler.Start(owner, WaitLong(&mine1, &resumes));
  scheduler.Start(other, WaitLong(&theirs, &resumes));
  scheduler.Start(owner, WaitLong(&mine2, &resumes));
  scheduler.StopAll(owner);
  EXPECT_TRUE(mine1);
  EXPECT_TRUE(mine2);
  EXPECT_FALSE(theirs);
  // The one left belongs to the other owner, and its resume is the one counted after the jump.
  EXPECT_EQ(scheduler.RunningCount(), 1u);
  clock.JumpTo(601);
  EXPECT_EQ(resumes, 1);
}

// Takes a pointer to its own id, since the id isn't known until Start returns. The first wait
// makes sure that the test has stored it before it is read here.
Routine StopSelfThenWait(Scheduler* scheduler, const RoutineId* self, Trace* trace) {
  co_await NextFrame{};
  scheduler->Stop(*self);
  trace->push_back("after Stop");  // a routine's code runs on to its next wait
  co_await NextFrame{};
  trace->push_back("never");
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
  Trace trace;
  RoutineId id = 0;
  id = scheduler.Start(owner, StopSelfThenWait(&scheduler, &id, &trace));
  clock.StepTo(3);
  EXPECT_EQ(trace, (Trace{"after Stop"}));
  EXPECT_EQ(scheduler.RunningCount(), 0u);
}

// Waits in one way and then, from within a tick, starts a routine that waits in another. The last
// flag shows that Start came back to its caller.
Routine StartAnother(Scheduler* scheduler, const Life* owner, WaitKind parentWait, WaitKind childWait,
                     bool* destroyed, int* resumes, bool* startReturned) {
  co_await WaitFor(parentWait);
  scheduler->Start(*owner, WaitOnce(childWait, destroyed, resumes));
  *startReturned = true;
}

// Every way of being resumed in a Tick, against every wait the new routine may begin.
class RoutineStartedDuringTick : public RoutineTest,
                                 public ::testing::WithParamInterface<std::tuple<WaitKind, WaitKind>> {};

TEST_P(RoutineStartedDuringTick, RunsAtOnceButIsNotResumedAgainInThatTick) {
  const auto [parentWait, childWait] = GetParam();
  bool* destroyed = NewFlag();
  bool startReturned = false;
  int resumes = 0;
  scheduler.Start(owner, StartAnother(&scheduler, &owner, parentWait, childWait, destroyed, &resumes, &startReturned));
  clock.Step();
  ASSERT_TRUE(startReturned);
  // A wait of zero seconds or a condition that is already true could be met at once, yet the new
  // routine has to be left for the next tick. Otherwise a routine that keeps starting others could
  // hold one tick forever.
  EXPECT_EQ(resumes, 0);
  clock.Step();
  EXPECT_EQ(resumes, 1);
  EXPECT_TRUE(*destroyed);
}

// Three ways of resuming the parent times four waits of the child make twelve cases.
INSTANTIATE_TEST_SUITE_P(AllWaits, RoutineStartedDuringTick,
                         ::testing::Combine(::testing::Values(WaitKind::Seconds, WaitKind::Frame,
                                                              WaitKind::Condition),
                                            ::testing::Values(WaitKind::Seconds, WaitKind::ZeroSeconds,
                                                              WaitKind::Frame, WaitKind::Condition)),
                         [](const auto& p) {
                           return "ResumedBy" + WaitKindName(std::get<0>(p.param)) + "_Then" +
                                  WaitKindName(std::get<1>(p.param));
                         });

Routine ThrowAfterAFrame(Trace* trace) {
  co_await NextFrame{};
  trace->push_back("before throw");
  throw std::runtime_error("boom");
}

Routine ThrowAtOnce() {
  throw std::runtime_error("at once");
  // Never reached, but it makes the function a coroutine. Without it the call itself would throw
  // in the test, before Start had anything to run.
  co_return;
}

// Nothing is caught here: the failure of the awaited routine is logged and isn't passed on through
// co_await, so the next line runs.
Routine CallThrowing(Trace* trace) {
  co_await ThrowAfterAFrame(trace);
  trace->push_back("caller goes on");
  co_await NextFrame{};
  trace->push_back("caller end");
}

TEST_F(RoutineTest, AnExceptionIsLoggedAndEndsTheRoutine) {
  Trace trace, bystander;
  const RoutineId id = scheduler.Start(owner, ThrowAfterAFrame(&trace));
  scheduler.Start(owner, TracedRoutine(&bystander, "b"));
  clock.Step();
  EXPECT_EQ(trace, (Trace{"before throw"}));
  EXPECT_FALSE(scheduler.IsRunning(id));
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Error, "Routine ended by an exception: boom"));
  // Another routine due in the same tick still gets its turn after the failure.
  EXPECT_EQ(bystander, (Trace{"b begin", "b end"}));

  const RoutineId atOnce = scheduler.Start(owner, ThrowAtOnce());
  // The id is valid although the routine has already failed inside Start; zero would say that it
  // was never begun.
  EXPECT_NE(atOnce, 0u);
  EXPECT_FALSE(scheduler.IsRunning(atOnce));
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Error, "Routine ended by an exception: at once"));
}

TEST_F(RoutineTest, AFailedSubroutineIsSkippedAndItsCallerGoesOn) {
  Trace trace;
  scheduler.Start(owner, CallThrowing(&trace));
  clock.StepTo(3);
  EXPECT_EQ(trace, (Trace{"before throw", "caller goes on", "caller end"}));
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Error, "Routine ended by an exception: boom"));
}

Routine WaitOnThrowingCondition(bool* destroyed) {
  FrameProbe probe{destroyed};
  // The return type is spelled out because a body that only throws would be taken as returning
  // void, which is no condition.
  co_await WaitUntil{[]() -> bool { throw std::runtime_error("bad condition"); }};
}

TEST_F(RoutineTest, AConditionThatThrowsIsLoggedAndEndsItsRoutine) {
  bool* destroyed = NewFlag();
  const RoutineId id = scheduler.Start(owner, WaitOnThrowingCondition(destroyed));
  clock.Step();
  EXPECT_TRUE(*destroyed);
  EXPECT_FALSE(scheduler.IsRunning(id));
  // The log names the condition here, not the routine, since the exception comes from the
  // scheduler's check and not from the routine's own code.
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Error, "WaitUntil condition ended by an exception: bad condition"));
}

TEST_F(RoutineTest, DestroyingTheSchedulerDestroysEveryFrame) {
  // A scheduler of its own, because the fixture's lives on after the test body and the flags here
  // are locals.
  auto own = std::make_unique<Scheduler>();
  bool waitingOnTime = false, waitingOnFrame = false, waitingOnCondition = false;
  int resumes = 0;
  own->Start(owner, WaitLong(&waitingOnTime, &resumes));
  own->Start(owner, WaitOnce(WaitKind::Frame, &waitingOnFrame, &resumes));
  own->Start(owner, WaitOnce(WaitKind::Condition, &waitingOnCondition, &resumes));
  own.reset();
  EXPECT_TRUE(waitingOnTime);
  EXPECT_TRUE(waitingOnFrame);
  EXPECT_TRUE(waitingOnCondition);
  EXPECT_EQ(resumes, 0);
}

// A local whose destructor starts and stops routines, as cleanup code may.
struct SchedulesOnDestruction {
  Scheduler* scheduler;
  const Life* owner;
  Trace* trace;
  // Runs while the scheduler is busy ending the routine that holds this object. The new routine
  // writes "cleanup begin" at once and is stopped before its next tick, so "cleanup end" never
  // appears. The last Stop meets an id that has already ended.
  ~SchedulesOnDestruction() {
    const RoutineId id = scheduler->Start(*owner, TracedRoutine(trace, "cleanup"));
    scheduler->StopAll(*owner);
    scheduler->Stop(id);
  }
};

Routine WaitWithCleanup(Scheduler* scheduler, const Life* cleanupOwner, Trace* trace) {
  SchedulesOnDestruction cleanup{scheduler, cleanupOwner, trace};
  co_await WaitSeconds{10};
}

TEST_F(RoutineTest, FrameDestructorsMayUseTheSchedulerWhileRoutinesAreBeingEnded) {
  Trace trace;
  Life doomed;
  // The cleanup works for the fixture's owner, not for the doomed one, so its routine can still be
  // started while the doomed ones are being destroyed.
  scheduler.Start(doomed, WaitWithCleanup(&scheduler, &owner, &trace));
  scheduler.Start(doomed, WaitWithCleanup(&scheduler, &owner, &trace));
  doomed.End();
  clock.Step();
  EXPECT_EQ(trace, (Trace{"cleanup begin", "cleanup begin"}));

  // Now both owners are the same: StopAll destroys a frame whose destructor starts a routine for
  // that very owner and calls StopAll again. Nothing may be left running afterwards.
  scheduler.Start(owner, WaitWithCleanup(&scheduler, &owner, &trace));
  scheduler.StopAll(owner);
  EXPECT_EQ(scheduler.RunningCount(), 0u);
}

}  // namespace
}  // namespace trovik
