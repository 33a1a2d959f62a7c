// Timed routines: coroutines owned by a scene object and resumed by the frame loop.
//
//   Routine Blink() {
//     co_await WaitSeconds{0.5f};
//     co_await NextFrame{};
//     co_await WaitUntil{[&] { return ready; }};
//     co_await FadeOut(1.0f);  // another Routine, run to completion as a sub-routine
//   }
//   scheduler.Start(component.life(), Blink());
//
// A Routine does nothing until it is given to a Scheduler. Start runs it at once
// up to its first wait; Tick, called once per frame, resumes every routine whose
// wait is over. A routine ends with its owner: once the owner's Life is gone it is
// never resumed, and its coroutine frame (with its locals) is destroyed no later
// than the next Tick.
//
// Waits, as the frame loop sees them:
// - WaitSeconds: resumes at the first Tick whose time >= (scheduler time when the
//   wait began) + seconds; zero or negative still waits for the next Tick.
// - NextFrame: resumes at the next Tick.
// - WaitUntil: the condition is checked once per Tick, first on the Tick after the
//   wait began; resumes when it holds.
// A wait begun during a Tick never ends in that same Tick, so a routine started
// from inside a Tick runs its first part at once and is resumed at the next one.
// A routine whose owner has died is never resumed; its frame is destroyed at the
// start of the next Tick (or at once by Stop / StopAll).
//
// The scheduler belongs to the main thread; only completion sources and
// cancellation (engine/task.h) may be triggered from other threads.
//
// An exception leaving a routine body is written to the debug log as an error and
// ends that coroutine; a routine awaiting it as a sub-routine then goes on, so a
// failed step is skipped rather than stopping the frame loop.
//
// Tasks (awaitable results, completion sources, cancellation) build on this in
// engine/task.h.
//
// Compiler caveat (g++ 12): a co_await on a temporary written directly as an
// if / while / switch condition, such as `if (co_await Fetch())`, is miscompiled:
// the coroutine body does not run, or crashes. Bind the result first:
// `auto fetched = co_await Fetch(); if (fetched) ...` or
// `if (auto fetched = co_await Fetch()) ...`.
#pragma once

#include <atomic>
#include <coroutine>
#include <cstddef>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/life.h"

namespace trovik {

using RoutineId = std::uint64_t;  // 0 is never a valid id

struct WaitSeconds {
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};

class Routine;
class Scheduler;
template <class T>
class Task;
template <class T>
class TaskHandle;

namespace detail {

struct Strand;

// One suspension of a strand. It goes stale once the strand has been resumed
// (its ticket moved on) or destroyed, so queues may keep such entries safely.
struct WakeRef {
  std::weak_ptr<Strand> strand;
  std::uint64_t ticket = 0;
};

// Wake-ups posted by completion sources and cancellations. Those may be
// triggered from any thread and at any moment, so they only land here; the
// scheduler drains the inbox at the start of each Tick.
class Inbox {
 public:
  void Post(WakeRef wake);
  void TakeAll(std::vector<WakeRef>& out);

 private:
  std::mutex mutex_;
  std::vector<WakeRef> posted_;
  // Set while posted_ holds anything: an empty inbox, the usual case, is
  // passed over without taking the lock.
  std::atomic<bool> anyPosted_{false};
};

// The waits of every strand of one scheduler.
class WaitQueues {
 public:
  struct Timer {
    double wakeTime;
    std::uint64_t order;       // keeps equal wake times first-come first-served
    std::uint64_t queuedTick;  // a wait never ends in the Tick that queued it
    WakeRef wake;
  };
  struct Predicate {
    WakeRef wake;
    std::function<bool()> condition;
  };

  void AddTimer(WakeRef wake, double wakeTime);
  void AddNextFrame(WakeRef wake) { frameWaits.push_back(std::move(wake)); }
  void AddPredicate(WakeRef wake, std::function<bool()> condition) {
    predicateWaits.push_back({std::move(wake), std::move(condition)});
  }

  double now = 0;
  std::uint64_t tick = 0;  // number of Ticks begun
  std::vector<Timer> timers;  // min-heap by (wakeTime, order)
  std::vector<WakeRef> frameWaits;
  std::vector<Predicate> predicateWaits;
  std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();

 private:
  std::uint64_t nextOrder_ = 0;
};

// A chain of coroutines awaiting one another, of which only the innermost (the
// leaf) is suspended on a wait. A top-level routine is one strand; WhenAll runs
// each of its tasks on a strand of its own, all belonging to the same routine.
struct Strand : std::enable_shared_from_this<Strand> {
  WaitQueues* queues = nullptr;
  std::weak_ptr<void> owner;
  RoutineId routine = 0;  // the top-level routine the strand belongs to
  std::coroutine_handle<> leaf;
  std::uint64_t ticket = 0;

  // Records `waiting` as the coroutine to resume; returns the reference a queue keeps.
  WakeRef Suspend(std::coroutine_handle<> waiting) {
    leaf = waiting;
    return {weak_from_this(), ticket};
  }
};

// Base of every awaiter that must know the strand it suspends; the promise fills it in.
struct StrandAwaiter {
  Strand* strand = nullptr;
};

// Lets a coroutine await an awaiter object it keeps (such as one holding a
// counter other coroutines point at) without the compiler copying it.
template <class Awaiter>
struct AwaiterRef {
  Awaiter* awaiter;
  bool await_ready() { return awaiter->await_ready(); }
  auto await_suspend(std::coroutine_handle<> waiting) { return awaiter->await_suspend(waiting); }
  decltype(auto) await_resume() { return awaiter->await_resume(); }
};

struct TimerAwaiter : StrandAwaiter {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiting) {
    strand->queues->AddTimer(strand->Suspend(waiting), strand->queues->now + seconds);
  }
  void await_resume() const noexcept {}
};

struct NextFrameAwaiter : StrandAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiting) { strand->queues->AddNextFrame(strand->Suspend(waiting)); }
  void await_resume() const noexcept {}
};

struct PredicateAwaiter : StrandAwaiter {
  std::function<bool()> condition;
  bool await_ready() const;  // false, unless there is no condition to wait for
  void await_suspend(std::coroutine_handle<> waiting) {
    strand->queues->AddPredicate(strand->Suspend(waiting), std::move(condition));
  }
  void await_resume() const noexcept {}
};

template <class T, bool kTakeResult>
struct TaskAwaiter;
struct SubroutineAwaiter;

// What Routine and Task promises share: lazy start, the strand they run on and
// the hand-over to whoever awaits them when they finish.
class PromiseBase {
 public:
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
      return self.promise().Finish();
    }
    void await_resume() const noexcept {}
  };

  std::suspend_always initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }

  // Only the waits of this engine may be awaited: anything else would suspend
  // the coroutine with nothing to resume it.
  TimerAwaiter await_transform(WaitSeconds wait) {
    TimerAwaiter a;
    a.strand = strand;
    a.seconds = wait.seconds;
    return a;
  }
  NextFrameAwaiter await_transform(NextFrame) {
    NextFrameAwaiter a;
    a.strand = strand;
    return a;
  }
  PredicateAwaiter await_transform(WaitUntil wait) {
    PredicateAwaiter a;
    a.strand = strand;
    a.condition = std::move(wait.condition);
    return a;
  }
  SubroutineAwaiter await_transform(Routine&& routine);
  SubroutineAwaiter await_transform(Routine& routine);
  template <class U>
  TaskAwaiter<U, true> await_transform(Task<U>&& task);
  template <class U>
  TaskAwaiter<U, false> await_transform(Task<U>& task);
  template <class Awaiter>
    requires std::derived_from<Awaiter, StrandAwaiter>
  AwaiterRef<Awaiter> await_transform(Awaiter& awaiter) {
    awaiter.strand = strand;
    return {&awaiter};
  }

  // Marks the coroutine finished and picks what runs next: the awaiting
  // coroutine, or nothing while sibling tasks of a WhenAll are still running.
  std::coroutine_handle<> Finish() noexcept {
    finished = true;
    if (pendingSiblings && --*pendingSiblings > 0) return std::noop_coroutine();
    return continuation ? continuation : std::noop_coroutine();
  }

  // Prepares this coroutine to run on `runOn`, handing over to `awaiting` when done.
  void Attach(Strand* runOn, std::coroutine_handle<> awaiting) {
    strand = runOn;
    continuation = awaiting;
    started = true;
  }

  Strand* strand = nullptr;
  std::shared_ptr<Strand> ownedStrand;  // set when this coroutine is the root of its strand
  std::coroutine_handle<> continuation;
  int* pendingSiblings = nullptr;  // WhenAll's count of unfinished tasks
  bool started = false;
  bool finished = false;
};

// Writes the exception being handled to the debug log as an error.
void LogEscapedException(const char* what);

// Whether an awaited coroutine should be started: not when it has finished
// already, nor when it is running elsewhere (a misuse, logged as an error).
bool ReadyToAwait(const PromiseBase* awaited);

}  // namespace detail

// The return type of a routine coroutine. Move-only; owns the coroutine frame.
class [[nodiscard]] Routine {
 public:
  struct promise_type : detail::PromiseBase {
    Routine get_return_object() noexcept {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    void return_void() const noexcept {}
    void unhandled_exception() const noexcept { detail::LogEscapedException("Routine"); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  friend class Scheduler;
  friend class detail::PromiseBase;
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  void Reset() {
    if (handle_) std::exchange(handle_, {}).destroy();
  }

  std::coroutine_handle<promise_type> handle_;
};

namespace detail {

struct SubroutineAwaiter : StrandAwaiter {
  std::coroutine_handle<Routine::promise_type> child;
  bool await_ready() const { return !child || !ReadyToAwait(&child.promise()); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) {
    child.promise().Attach(strand, awaiting);
    return child;
  }
  void await_resume() const noexcept {}
};

inline SubroutineAwaiter PromiseBase::await_transform(Routine& routine) {
  SubroutineAwaiter a;
  a.strand = strand;
  a.child = routine.handle_;
  return a;
}
inline SubroutineAwaiter PromiseBase::await_transform(Routine&& routine) { return await_transform(routine); }

}  // namespace detail

// Runs routines for their owners and resumes them from the frame loop.
class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();  // destroys every routine's frame
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs `routine` at once up to its first wait and returns its id, which stays
  // valid for Stop and IsRunning after the routine has ended. Returns 0, without
  // running anything, for an owner that is already gone or an empty routine.
  RoutineId Start(const Life& owner, Routine routine);
  // Runs a task detached, like a routine; the handle tells when it is done and
  // what it produced. Defined in engine/task.h.
  template <class T>
  TaskHandle<T> Start(const Life& owner, Task<T> task);

  // Ends a routine and destroys its frame. A routine that stops itself (or is
  // stopped while it is running) ends at its next wait.
  void Stop(RoutineId id);
  void StopAll(const Life& owner);

  // Called once per frame after the updates, with the frame's time.
  void Tick(double timeSeconds, std::uint64_t frame);
  // Marks the start of a frame, before the engine runs its updates: waits
  // begun from here on (in Start, Update, input handlers) count from this
  // frame's time and end no earlier than the next frame's Tick, as a routine
  // started during a frame expects. Without it, Tick alone decides.
  void BeginFrame(double timeSeconds, std::uint64_t frame);

  double now() const { return queues_.now; }
  std::uint64_t frame() const { return frame_; }
  // Routines that have neither ended nor lost their owner.
  std::size_t RunningCount() const;
  // The same for one owner (tools wait for a controller's routines to end).
  std::size_t RunningCount(const Life& owner) const;
  bool IsRunning(RoutineId id) const;
  // The ids of the routines RunningCount counts whose owner `isOwner`
  // accepts, in increasing order: two moments with the same ids started no
  // routine of those owners in between that is still going.
  std::vector<RoutineId> RunningIds(const std::function<bool(const std::weak_ptr<void>&)>& isOwner) const;

 private:
  struct Entry {
    Routine routine;
    std::weak_ptr<void> owner;
    std::size_t slotInGroup = 0;
    bool inGroup = true;
    int running = 0;     // > 0 while the routine's code is on the stack
    bool ending = false;  // stopped while running: released when the run returns
  };
  // The live routines of one owner. Owners are checked once per Tick by walking
  // this flat list, which stays cheap with thousands of owners.
  struct OwnerGroup {
    std::weak_ptr<void> owner;
    std::vector<RoutineId> routines;
  };
  using OwnerKey = std::weak_ptr<void>;

  void Wake(const detail::WakeRef& wake);
  void Run(RoutineId id, Entry& entry, std::coroutine_handle<> leaf);
  void End(RoutineId id);
  void ReleaseIfOver(RoutineId id);
  std::vector<RoutineId>& JoinGroup(const OwnerKey& owner);
  void LeaveGroup(RoutineId id, Entry& entry);
  void RemoveGroup(std::size_t index);
  bool AnyOwnerDied() const;
  void EndRoutinesOfDeadOwners();
  bool AnyTimerDue() const;
  void TakeDueWaits();
  void WakeTimers();
  void CheckPredicates();

  detail::WaitQueues queues_;
  std::unordered_map<RoutineId, Entry> entries_;
  std::vector<OwnerGroup> groups_;
  std::map<OwnerKey, std::size_t, std::owner_less<OwnerKey>> groupIndex_;  // owner -> index in groups_
  RoutineId nextId_ = 1;
  std::uint64_t frame_ = 0;
  bool ticking_ = false;
  bool frameBegun_ = false;
  bool destroying_ = false;
  // The waits due in the Tick being run; kept between Ticks to reuse their storage.
  std::vector<detail::WakeRef> postedDue_;
  std::vector<detail::WakeRef> framesDue_;
  std::vector<detail::WaitQueues::Predicate> predicatesDue_;
  std::vector<detail::WaitQueues::Timer> timersQueuedThisTick_;
  // The storage of the last routine and owner group to end, kept for the
  // next to start: a list started and run to its end on every tap then
  // allocates no entry, index node or id list of its own.
  std::unordered_map<RoutineId, Entry>::node_type spareEntry_;
  std::map<OwnerKey, std::size_t, std::owner_less<OwnerKey>>::node_type spareGroupNode_;
  std::vector<RoutineId> spareIds_;
};

}  // namespace trovik
