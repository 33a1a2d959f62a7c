/*
 * Drives coroutine tasks through a scheduler one frame at a time and checks when they resume, what
 * they yield and how they end. Small routines await a task, source or delay and write the outcome
 * through pointers into the test's locals; the test steps the clock and compares. An awaited
 * outcome is an optional value, or a bool for void tasks, where empty or false means canceled or
 * failed. Start runs a routine up to its first real wait before any Tick, so some results are
 * checked right after it. One frame is 1/60 s.
 */
#include "engine/task.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "scheduler_fixture.h"

namespace trovik {
namespace {

using test::FrameProbe;
using test::Trace;
using TaskFixture = test::SchedulerFixture;

// --- tasks awaited and run detached ------------------------------------------

Task<int> DoubledAfterFrames(int value, int frames, bool* ran = nullptr) {
  if (ran) *ran = true;
  // With frames = 0 the loop never suspends, and the task finishes within the call that starts it.
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  co_return value * 2;
}

// Waits by itself and then in an inner task, both on the routine that awaits it. 0.1 s is 6
// frames, so the inner one-frame task ends in frame 7. A -1 in the text would show an inner task
// without a result.
Task<std::string> Describe(int value) {
  co_await WaitSeconds{0.1f};
  std::optional<int> doubled = co_await DoubledAfterFrames(value, 1);
  co_return "got " + std::to_string(doubled.value_or(-1));
}

Task<void> Touch(bool* touched) {
  co_await NextFrame{};
  *touched = true;
}

// Awaits the task and stores its outcome and the frame in which it arrived. The routine takes the
// task by value and so owns it, while the pointers must stay valid until it resumes. A task
// without a result overwrites out with nullopt, which is why some tests preset it to a value.
template <class T>
Routine Keep(Task<T> task, std::optional<T>* out, const Scheduler* scheduler, std::uint64_t* at) {
  *out = co_await std::move(task);
  *at = scheduler->frame();
}

// Awaiting a void task yields true if it ran to its end and false if it was canceled; an out that
// is still empty means the await has not returned.
Routine KeepVoid(Task<void> task, std::optional<bool>* out) { *out = co_await std::move(task); }

using RoutineTasks = TaskFixture;

TEST_F(RoutineTasks, ATaskRunsOnlyWhenAwaitedAndYieldsItsValue) {
  bool ran = false;
  Task<int> task = DoubledAfterFrames(21, 2, &ran);
  // Calling the coroutine only creates it; none of its body has run yet.
  EXPECT_FALSE(ran);

  std::optional<int> result;
  std::uint64_t at = 0;
  // Start runs Keep at once, and awaiting the task runs its body up to the first NextFrame, so ran
  // is already true before a Tick.
  scheduler.Start(owner, Keep(std::move(task), &result, &scheduler, &at));
  EXPECT_TRUE(ran);
  clock.StepTo(1);
  EXPECT_FALSE(result.has_value());
  clock.StepTo(2);
  EXPECT_EQ(result, 42);
  EXPECT_EQ(at, 2u);
}

TEST_F(RoutineTasks, TasksAwaitTasksAndWaitsOnTheSameRoutine) {
  std::optional<std::string> text;
  std::uint64_t at = 0;
  scheduler.Start(owner, Keep(Describe(5), &text, &scheduler, &at));
  bool touched = false;
  std::optional<bool> completed;
  scheduler.Start(owner, KeepVoid(Touch(&touched), &completed));
  clock.StepTo(10);
  EXPECT_EQ(text, "got 10");
  EXPECT_EQ(at, 7u);  // 0.1 s, then one frame
  EXPECT_TRUE(touched);
  EXPECT_EQ(completed, true);
}

TEST_F(RoutineTasks, AStartedTaskReportsDoneAndItsResult) {
  bool touched = false;
  // Handing a Task straight to Start runs it detached, and the handle reports what an awaiting
  // routine would have received.
  TaskHandle<int> handle = scheduler.Start(owner, DoubledAfterFrames(4, 3));
  TaskHandle<void> voidHandle = scheduler.Start(owner, Touch(&touched));
  EXPECT_TRUE(scheduler.IsRunning(handle.id()));
  clock.StepTo(2);
  EXPECT_FALSE(handle.IsDone());
  EXPECT_FALSE(handle.Result().has_value());
  // Touch needs one frame, so it is finished by frame 2 while the three-frame task is not.
  EXPECT_TRUE(voidHandle.Succeeded());
  clock.StepTo(3);
  EXPECT_TRUE(handle.IsDone());
  EXPECT_TRUE(handle.Succeeded());
  EXPECT_EQ(handle.Result(), 8);
}

Task<int> NeverEnding(bool* destroyed) {
  // The probe is a local of the coroutine, so it is destroyed with the frame even though the wait
  // never ends and co_return is never reached.
  FrameProbe probe{destroyed};
  co_await WaitUntil{[] { return false; }};
  co_return 1;
}

TEST_F(RoutineTasks, AStartedTaskEndedWithItsOwnerIsDoneWithoutAResult) {
  Life taskOwner;
  bool* destroyed = NewFlag();
  TaskHandle<int> handle = scheduler.Start(taskOwner, NeverEnding(destroyed));
  clock.Step();
  taskOwner.End();
  // Gives the scheduler a Tick in which to drop the task of the ended owner.
  clock.Step();
  EXPECT_TRUE(*destroyed);
  EXPECT_TRUE(handle.IsDone());
  EXPECT_FALSE(handle.Succeeded());

  Life gone;
  gone.End();
  // This task needs no frame and would finish inside Start, yet an owner that has already ended
  // gets it refused: id 0, done, and without success.
  TaskHandle<int> refused = scheduler.Start(gone, DoubledAfterFrames(1, 0));
  EXPECT_EQ(refused.id(), 0u);
  EXPECT_TRUE(refused.IsDone());
  EXPECT_FALSE(refused.Succeeded());
}

// Returning nullopt is how a task with a value type ends without a result.
Task<int> CanceledAfterAFrame(bool* ranOn) {
  co_await NextFrame{};
  co_return std::nullopt;
  *ranOn = true;
}

// A void task has no nullopt to return, so it awaits CancelTask, which ends it on the spot. Should
// that await ever resume, ranOn would show it.
Task<void> VoidCanceledAfterAFrame(bool* ranOn) {
  co_await NextFrame{};
  co_await CancelTask{};
  *ranOn = true;
}

Task<int> Throwing() {
  // The wait moves the throw into a Tick, so the exception has to be caught there and not in
  // Start.
  co_await NextFrame{};
  throw std::runtime_error("bad");
}

TEST_F(RoutineTasks, CanceledOrFailedTasksYieldNoResultAndTheirCallerGoesOn) {
  bool ranOn = false;
  // Preset to 7 so that nullopt at the end proves that the caller resumed and stored the missing
  // result.
  std::optional<int> canceled = 7, failed = 7;
  std::optional<bool> voidCanceled;
  std::uint64_t at = 0;
  scheduler.Start(owner, Keep(CanceledAfterAFrame(&ranOn), &canceled, &scheduler, &at));
  scheduler.Start(owner, KeepVoid(VoidCanceledAfterAFrame(&ranOn), &voidCanceled));
  scheduler.Start(owner, Keep(Throwing(), &failed, &scheduler, &at));
  clock.StepTo(2);
  EXPECT_EQ(canceled, std::nullopt);
  EXPECT_EQ(voidCanceled, false);
  EXPECT_EQ(failed, std::nullopt);
  EXPECT_FALSE(ranOn);
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Error, "Task ended by an exception: bad"));
  // The three callers ran on to their own end; a task without a result does not take its caller
  // down or leave it waiting.
  EXPECT_EQ(scheduler.RunningCount(), 0u);
}

// --- completion sources --------------------------------------------------------

template <class T>
Routine AwaitSource(TaskCompletionSource<T> source, std::optional<T>* out, const Scheduler* scheduler,
                    std::uint64_t* at) {
  *out = co_await source.task();
  *at = scheduler->frame();
}

// Completes the source from inside a Tick. The parameter is a copy, but copies share one state, so
// the waiter holding another copy is resumed.
Routine CompleteNextFrame(TaskCompletionSource<int> source, int value) {
  co_await NextFrame{};
  source.SetResult(value);
}

using RoutineCompletionSource = TaskFixture;

TEST_F(RoutineCompletionSource, ACallbackCompletionResumesTheWaiterOnTheNextTickNotInsideTheCall) {
  TaskCompletionSource<int> source;
  std::optional<int> result;
  std::uint64_t at = 0;
  scheduler.Start(owner, AwaitSource(source, &result, &scheduler, &at));
  clock.StepTo(3);
  EXPECT_FALSE(result.has_value());

  // The lambda holds its own copy of the source, as a callback handed to a library would; mutable
  // lets it call SetResult on that copy.
  auto sdkCallback = [source](int value) mutable { return source.SetResult(value); };
  EXPECT_TRUE(sdkCallback(9));
  EXPECT_FALSE(result.has_value()) << "resumed inside the callback";
  // The refused second value must not replace the first, which is why 9 is expected below.
  EXPECT_FALSE(source.SetResult(10)) << "a source completes once";
  clock.Step();
  EXPECT_EQ(result, 9);
  EXPECT_EQ(at, 4u);
}

TEST_F(RoutineCompletionSource, CompletionDuringATickResumesTheWaiterOnTheFollowingTick) {
  TaskCompletionSource<int> source;
  std::optional<int> result;
  std::uint64_t at = 0;
  // The completing routine is started first, yet the waiter must not go on in frame 1, where the
  // result is set, but in frame 2.
  scheduler.Start(owner, CompleteNextFrame(source, 5));
  scheduler.Start(owner, AwaitSource(source, &result, &scheduler, &at));
  clock.StepTo(1);
  EXPECT_FALSE(result.has_value());
  clock.StepTo(2);
  EXPECT_EQ(result, 5);
  EXPECT_EQ(at, 2u);
}

TEST_F(RoutineCompletionSource, CompletionFromAnotherThreadResumesTheWaiterOnTheNextTick) {
  TaskCompletionSource<std::string> source;
  std::optional<std::string> result;
  std::uint64_t at = 0;
  scheduler.Start(owner, AwaitSource(source, &result, &scheduler, &at));
  // SetResult on the worker only records the outcome; the waiter resumes in the Tick, on the
  // test's thread. Joining first makes the completion certain to precede the checks.
  std::thread worker([source]() mutable { source.SetResult("from a worker"); });
  worker.join();
  EXPECT_FALSE(result.has_value());
  clock.Step();
  EXPECT_EQ(result, "from a worker");
}

TEST_F(RoutineCompletionSource, EveryWaiterGetsTheOutcomeAndLateWaitersGoOnAtOnce) {
  TaskCompletionSource<int> source;
  std::optional<int> first, second, late;
  // lateAt starts at 99, a frame that is never reached here, so the 1 expected below must have
  // been written by the late waiter.
  std::uint64_t at = 0, lateAt = 99;
  scheduler.Start(owner, AwaitSource(source, &first, &scheduler, &at));
  scheduler.Start(owner, AwaitSource(source, &second, &scheduler, &at));
  source.SetResult(3);
  clock.Step();
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 3);

  scheduler.Start(owner, AwaitSource(source, &late, &scheduler, &lateAt));
  EXPECT_EQ(late, 3);
  EXPECT_EQ(lateAt, 1u) << "an already completed source does not wait for a Tick";
}

TEST_F(RoutineCompletionSource, ACanceledSourceYieldsNoResult) {
  TaskCompletionSource<int> source;
  TaskCompletionSource<void> voidSource;
  std::optional<int> result = 1;
  std::optional<bool> voidResult;
  std::uint64_t at = 0;
  scheduler.Start(owner, AwaitSource(source, &result, &scheduler, &at));
  scheduler.Start(owner, KeepVoid(voidSource.task(), &voidResult));
  // Canceling is a completion too: it returns true once, and the SetResult that follows is
  // refused.
  EXPECT_TRUE(source.SetCanceled());
  EXPECT_TRUE(voidSource.SetCanceled());
  EXPECT_FALSE(source.SetResult(2));
  clock.Step();
  EXPECT_EQ(result, std::nullopt);
  EXPECT_EQ(voidResult, false);

  TaskCompletionSource<void> done;
  done.SetResult();
  // Reuses voidResult, which is false by now, so true can only come from this already completed
  // source.
  scheduler.Start(owner, KeepVoid(done.task(), &voidResult));
  EXPECT_EQ(voidResult, true);
}

TEST_F(RoutineCompletionSource, CompletingAfterTheWaiterEndedChangesNothing) {
  TaskCompletionSource<int> source;
  std::optional<int> result;
  std::uint64_t at = 0;
  const RoutineId id = scheduler.Start(owner, AwaitSource(source, &result, &scheduler, &at));
  // Stop ends the waiter while it is still registered with the source. The completion that follows
  // must not resume a coroutine that is gone.
  scheduler.Stop(id);
  source.SetResult(1);
  clock.Step();
  EXPECT_FALSE(result.has_value());
}

// --- WhenAll -----------------------------------------------------------------

Task<int> Step(std::string name, int frames, int value, Trace* trace) {
  trace->push_back(name + " start");
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  trace->push_back(name + " end");
  // A negative value stands for a task that ends without a result, after it has waited and left
  // its trace.
  if (value < 0) co_return std::nullopt;
  co_return value;
}

Routine AwaitAll(std::vector<Task<int>> tasks, std::optional<std::vector<int>>* out, Trace* trace,
                 const Scheduler* scheduler, std::uint64_t* at) {
  *out = co_await WhenAll(std::move(tasks));
  // Written after the await returns, so its place in the trace shows that the join waited for the
  // last task.
  trace->push_back("all done");
  *at = scheduler->frame();
}

// Makes one task per pair of frames and value, named t0, t1 and so on by position. Nothing is
// traced here, because the bodies do not start until WhenAll is awaited.
std::vector<Task<int>> Steps(Trace* trace, std::vector<std::pair<int, int>> framesAndValues) {
  std::vector<Task<int>> tasks;
  for (std::size_t i = 0; i < framesAndValues.size(); ++i) {
    tasks.push_back(Step("t" + std::to_string(i), framesAndValues[i].first, framesAndValues[i].second, trace));
  }
  return tasks;
}

using RoutineWhenAll = TaskFixture;

TEST_F(RoutineWhenAll, RunsTasksSideBySideAndYieldsResultsInOrderWhenTheLastEnds) {
  Trace trace;
  std::optional<std::vector<int>> results;
  std::uint64_t at = 0;
  scheduler.Start(owner, AwaitAll(Steps(&trace, {{3, 30}, {1, 10}, {2, 20}}), &results, &trace, &scheduler, &at));
  // The three tasks start in list order within Start, before any Tick.
  EXPECT_EQ(trace, (Trace{"t0 start", "t1 start", "t2 start"}));
  clock.StepTo(5);
  // They end by their frame counts 1, 2 and 3, which is t1, t2, t0, while the results below keep
  // the order of the list.
  EXPECT_EQ(trace, (Trace{"t0 start", "t1 start", "t2 start", "t1 end", "t2 end", "t0 end", "all done"}));
  EXPECT_EQ(results, (std::vector<int>{30, 10, 20}));
  // The join goes on in the same frame as its last task, without an extra Tick.
  EXPECT_EQ(at, 3u);
  EXPECT_EQ(scheduler.RunningCount(), 0u);
}

TEST_F(RoutineWhenAll, TasksThatNeedNoWaitFinishTheWholeAtOnce) {
  Trace trace;
  std::optional<std::vector<int>> results, none;
  std::uint64_t at = 99;
  scheduler.Start(owner, AwaitAll(Steps(&trace, {{0, 1}, {0, 2}}), &results, &trace, &scheduler, &at));
  EXPECT_EQ(results, (std::vector<int>{1, 2}));
  // An empty list counts as success and yields an empty vector, not nullopt.
  scheduler.Start(owner, AwaitAll({}, &none, &trace, &scheduler, &at));
  EXPECT_EQ(none, std::vector<int>{});
  // No Tick has run, so the frame is still 0; the preset 99 shows that it was really written.
  EXPECT_EQ(at, 0u);
}

TEST_F(RoutineWhenAll, OneTaskWithoutAResultMakesTheWholeCanceledAfterAllEnded) {
  Trace trace;
  // Starts out holding an empty vector, so nullopt at the end must have been stored by the
  // routine.
  std::optional<std::vector<int>> results = std::vector<int>{};
  std::uint64_t at = 0;
  // t0 ends without a result in frame 1, but the join waits for t1 and reports in frame 3.
  scheduler.Start(owner, AwaitAll(Steps(&trace, {{1, -1}, {3, 3}}), &results, &trace, &scheduler, &at));
  clock.StepTo(5);
  EXPECT_EQ(results, std::nullopt);
  EXPECT_EQ(at, 3u);
}

// Waits the given frames, then either ends normally or cancels itself. The probe reports the
// destruction of the coroutine frame in both cases, and also when the task is ended from outside.
Task<void> VoidStep(int frames, bool succeed, bool* destroyed) {
  FrameProbe probe{destroyed};
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  if (!succeed) co_await CancelTask{};
}

TEST_F(RoutineWhenAll, VoidTasksReportWhetherAllRanToTheirEnd) {
  bool *d1 = NewFlag(), *d2 = NewFlag(), *d3 = NewFlag(), *d4 = NewFlag();
  std::optional<bool> allGood, oneCanceled;
  std::vector<Task<void>> good;
  good.push_back(VoidStep(1, true, d1));
  good.push_back(VoidStep(2, true, d2));
  std::vector<Task<void>> mixed;
  // The canceled task is the slower one here: its partner has already succeeded in frame 1 when it
  // cancels in frame 2.
  mixed.push_back(VoidStep(2, false, d3));
  mixed.push_back(VoidStep(1, true, d4));
  scheduler.Start(owner, KeepVoid(WhenAll(std::move(good)), &allGood));
  scheduler.Start(owner, KeepVoid(WhenAll(std::move(mixed)), &oneCanceled));
  clock.StepTo(1);
  EXPECT_FALSE(allGood.has_value());
  clock.StepTo(2);
  EXPECT_EQ(allGood, true);
  EXPECT_EQ(oneCanceled, false);
  // The frames of the finished tasks are gone by now, including that of the canceled one.
  EXPECT_TRUE(*d1 && *d2 && *d3 && *d4);
}

TEST_F(RoutineWhenAll, EndingTheAwaitingRoutineDestroysEveryRunningTask) {
  for (bool byStop : {true, false}) {
    SCOPED_TRACE(byStop ? "Stop" : "owner death");
    Life joinOwner;
    bool *d1 = NewFlag(), *d2 = NewFlag();
    std::optional<bool> result;
    std::vector<Task<void>> tasks;
    tasks.push_back(VoidStep(5, true, d1));
    tasks.push_back(VoidStep(9, true, d2));
    // WhenAll owns the tasks and the routine owns WhenAll, so ending the routine has to bring down
    // the whole chain.
    const RoutineId id = scheduler.Start(joinOwner, KeepVoid(WhenAll(std::move(tasks)), &result));
    clock.Step();
    if (byStop) {
      // Stop destroys the tasks at once, with no Tick before the checks, whereas the death of the
      // owner is given one.
      scheduler.Stop(id);
    } else {
      joinOwner.End();
      clock.Step();
    }
    EXPECT_TRUE(*d1);
    EXPECT_TRUE(*d2);
    // Ten more frames exceed the 5 and 9 the tasks had asked for, so a survivor would have
    // completed the join. The target is relative because the second round goes on with the same
    // clock.
    clock.StepTo(clock.frame + 10);
    EXPECT_FALSE(result.has_value());
  }
}

// --- cancellation --------------------------------------------------------------

Routine AwaitDelay(float seconds, CancellationToken token, std::optional<bool>* out, const Scheduler* scheduler,
                   std::uint64_t* at) {
  *out = co_await Delay(seconds, std::move(token));
  *at = scheduler->frame();
}

// Cancels from inside a Tick, once the given frame is reached. The predicate captures by value,
// and the source is a copy that shares its state with the test's.
Routine CancelAt(const Scheduler* scheduler, std::uint64_t frame, CancellationSource source) {
  co_await WaitUntil{[=] { return scheduler->frame() >= frame; }};
  source.Cancel();
}

using RoutineCancellation = TaskFixture;

TEST_F(RoutineCancellation, DelayEndsAfterItsTimeUnlessCanceledThenOnTheNextTick) {
  CancellationSource kept, canceledBetweenTicks, canceledInATick;
  std::optional<bool> full, early, inTick;
  std::uint64_t fullAt = 0, earlyAt = 0, inTickAt = 0;
  // 0.5 s is 30 frames, which is when the delay that is never canceled ends.
  scheduler.Start(owner, AwaitDelay(0.5f, kept.token(), &full, &scheduler, &fullAt));
  scheduler.Start(owner, AwaitDelay(0.5f, canceledBetweenTicks.token(), &early, &scheduler, &earlyAt));
  scheduler.Start(owner, AwaitDelay(0.5f, canceledInATick.token(), &inTick, &scheduler, &inTickAt));
  scheduler.Start(owner, CancelAt(&scheduler, 12, canceledInATick));
  clock.StepTo(10);
  // Canceled after frame 10 and outside a Tick, so the delay ends in frame 11. The one canceled
  // during frame 12 ends in frame 13.
  canceledBetweenTicks.Cancel();
  EXPECT_FALSE(early.has_value());
  clock.StepTo(40);
  EXPECT_EQ(full, true);
  EXPECT_EQ(fullAt, 30u);
  EXPECT_EQ(early, false);
  EXPECT_EQ(earlyAt, 11u);
  EXPECT_EQ(inTick, false);
  EXPECT_EQ(inTickAt, 13u);
}

// Records the frame in which the delay ended, then starts a wait far longer than the test. A
// second entry could appear only if something left over from the delay resumed that wait.
Routine DelayThenWaitLong(CancellationToken token, const Scheduler* scheduler, std::vector<std::uint64_t>* frames) {
  const bool elapsed = co_await Delay(0.5f, std::move(token));
  frames->push_back(scheduler->frame());
  co_await WaitSeconds{100};
  frames->push_back(elapsed ? 1 : 0);
}

TEST_F(RoutineCancellation, WhicheverEndsADelayFirstLeavesNothingThatCouldCutALaterWaitShort) {
  CancellationSource canceledEarly, canceledLate;
  std::vector<std::uint64_t> early, late;
  scheduler.Start(owner, DelayThenWaitLong(canceledEarly.token(), &scheduler, &early));
  scheduler.Start(owner, DelayThenWaitLong(canceledLate.token(), &scheduler, &late));
  clock.StepTo(10);
  canceledEarly.Cancel();  // its timer, due at frame 30, must not resume the next wait
  clock.StepTo(40);
  canceledLate.Cancel();  // after the timer ended that delay: nothing to cancel
  // Frame 60 is 1 s, well past both delays and far short of the 100 s wait, so one entry each is
  // right.
  clock.StepTo(60);
  EXPECT_EQ(early, (std::vector<std::uint64_t>{11}));
  EXPECT_EQ(late, (std::vector<std::uint64_t>{30}));
}

TEST_F(RoutineCancellation, ADelayWithAnAlreadyCanceledTokenEndsAtOnce) {
  CancellationSource source;
  source.Cancel();
  std::optional<bool> result;
  std::uint64_t at = 99;
  // The delay asks for 5 s but never suspends, so the result is there without a Tick and the frame
  // is 0.
  scheduler.Start(owner, AwaitDelay(5.0f, source.token(), &result, &scheduler, &at));
  EXPECT_EQ(result, false);
  EXPECT_EQ(at, 0u);
}

TEST_F(RoutineCancellation, CancelingTheTokenCancelsAPendingCompletionSourceButNotACompletedOne) {
  CancellationSource cancel;
  TaskCompletionSource<int> pending(cancel.token());
  TaskCompletionSource<int> completed(cancel.token());
  completed.SetResult(4);
  std::optional<int> pendingResult = 1, completedResult;
  std::uint64_t at = 0;
  scheduler.Start(owner, AwaitSource(pending, &pendingResult, &scheduler, &at));
  clock.Step();
  cancel.Cancel();
  // The source counts as completed as soon as the token is canceled, while its waiter still
  // resumes only in the next Tick, frame 2.
  EXPECT_TRUE(pending.IsCompleted());
  EXPECT_FALSE(pending.SetResult(2));
  clock.Step();
  EXPECT_EQ(pendingResult, std::nullopt);
  EXPECT_EQ(at, 2u);
  scheduler.Start(owner, AwaitSource(completed, &completedResult, &scheduler, &at));
  // The result set before the cancellation is kept, and the await returns it at once.
  EXPECT_EQ(completedResult, 4);

  CancellationSource earlier;
  earlier.Cancel();
  TaskCompletionSource<int> bornCanceled(earlier.token());
  EXPECT_TRUE(bornCanceled.IsCompleted());
}

// An interval that a reset restarts: the running wait is canceled and a fresh
// one, with a new source, counts from the reset.
struct IntervalGate {
  Scheduler& scheduler;
  const Life& owner;
  CancellationSource source;
  bool closed = false;

  // Static, with the gate passed as a pointer, so the gate must outlive a running wait. A canceled
  // delay yields false and leaves the gate closed; otherwise the old wait would open it during the
  // new interval.
  static Task<void> Wait(IntervalGate* gate, CancellationToken token) {
    const bool elapsed = co_await Delay(30.0f, token);
    if (elapsed) gate->closed = false;
  }
  void Reset() {
    closed = true;
    // Has to come before the assignment, which gives up the gate's hold on the old source. On the
    // first Reset there is no wait to cancel.
    source.Cancel();
    // A canceled source stays canceled, and a delay on its token would end at once, so the next
    // wait needs a new one.
    source = CancellationSource();
    scheduler.Start(owner, Wait(this, source.token()));
  }
};

TEST_F(RoutineCancellation, AResetIntervalStaysClosedForTheFullTimeFromTheReset) {
  IntervalGate gate{scheduler, owner};
  gate.Reset();
  clock.StepTo(600);  // 10 s in
  gate.Reset();
  // 30 s is 1800 frames. The first wait would have opened the gate at 1800; the second, started at
  // frame 600, opens it at 2400.
  clock.StepTo(1800 + 1);  // the first wait's end has passed
  EXPECT_TRUE(gate.closed);
  clock.StepTo(2400);
  EXPECT_FALSE(gate.closed);
}

TEST_F(RoutineCancellation, CallbacksRunOnceAndNotAfterTheirRegistrationEnds) {
  CancellationSource source;
  int kept = 0, dropped = 0;
  // The returned registration has to be kept, because its destruction removes the callback, as the
  // inner scope shows for the other one.
  CancellationRegistration keep = source.token().OnCancel([&] { ++kept; });
  {
    CancellationRegistration drop = source.token().OnCancel([&] { ++dropped; });
  }
  source.Cancel();
  // The second Cancel finds the source already canceled and must not run the callback again.
  source.Cancel();
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(dropped, 0);
  EXPECT_TRUE(source.token().IsCanceled());
  // A default-constructed token belongs to no source, so it is not canceled and never can be.
  EXPECT_FALSE(CancellationToken().CanBeCanceled());
  EXPECT_FALSE(CancellationToken().IsCanceled());
}

}  // namespace
}  // namespace trovik
