// Asynchronous tasks on the routine machinery: coroutines with a result, sources
// completed from callbacks, waiting for several at once, and cancellation.
//
//   Task<int> CountDown(CancellationToken token) {
//     const bool elapsed = co_await Delay(3.0f, token);
//     if (!elapsed) co_return std::nullopt;  // canceled
//     co_return 42;
//   }
//   Routine Boot() {
//     std::optional<int> n = co_await CountDown(source.token());
//     bool allUp = co_await WhenAll(std::move(initialisers));
//   }
// (Results are bound to locals before testing them: see the compiler caveat in
// engine/routine.h.)
//
// A Task is lazy: it runs when a Routine or Task awaits it (on the awaiting
// routine, with the same owner), when it is given to Scheduler::Start, or inside
// WhenAll. Failures never travel as exceptions: awaiting a Task<T> yields
// std::optional<T>, empty when the task was canceled or failed; awaiting a
// Task<void> yields true when it ran to the end. A task ends canceled by
// `co_return std::nullopt;` (Task<T>) or `co_await CancelTask{};` (any task), and
// fails when an exception leaves its body (logged as an error).
//
// TaskCompletionSource and CancellationSource may be completed or canceled from
// any thread and at any moment, even from inside another routine; the waiting
// coroutine is resumed by the next Scheduler::Tick, never inside that call.
#pragma once

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/routine.h"

namespace trovik {

// Awaited inside a task: ends it at once as canceled.
struct CancelTask {};

// ---------------------------------------------------------------------------
// Cancellation

namespace detail {

class CancelState {
 public:
  bool canceled() const { return canceled_.load(std::memory_order_acquire); }
  // Returns an id for Remove, or 0 after running `callback` at once when canceled already.
  std::uint64_t Add(std::function<void()> callback);
  void Remove(std::uint64_t id);
  void Cancel();

 private:
  std::atomic<bool> canceled_{false};
  std::mutex mutex_;
  std::uint64_t nextId_ = 1;
  std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks_;
};

}  // namespace detail

// Keeps a cancellation callback registered; destroying it unregisters.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(std::weak_ptr<detail::CancelState> state, std::uint64_t id)
      : state_(std::move(state)), id_(id) {}
  CancellationRegistration(CancellationRegistration&& other) noexcept
      : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
      Reset();
      state_ = std::move(other.state_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  ~CancellationRegistration() { Reset(); }

 private:
  void Reset() {
    if (auto state = state_.lock(); state && id_ != 0) state->Remove(id_);
    state_.reset();
    id_ = 0;
  }
  std::weak_ptr<detail::CancelState> state_;
  std::uint64_t id_ = 0;
};

// A view of a CancellationSource that waits and tasks can check. The default
// token is never canceled.
class CancellationToken {
 public:
  CancellationToken() = default;
  bool IsCanceled() const { return state_ && state_->canceled(); }
  bool CanBeCanceled() const { return state_ != nullptr; }
  // Runs `callback` once on cancellation, on the canceling thread (at once if
  // canceled already), unless the registration has been destroyed before.
  [[nodiscard]] CancellationRegistration OnCancel(std::function<void()> callback) const;

 private:
  friend class CancellationSource;
  explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::CancelState> state_;
};

// Copies share one cancellation state.
class CancellationSource {
 public:
  CancellationSource() : state_(std::make_shared<detail::CancelState>()) {}
  CancellationToken token() const { return CancellationToken(state_); }
  // Idempotent; ends the Delay waits and completion sources linked to the token.
  void Cancel() { state_->Cancel(); }
  bool IsCanceled() const { return state_->canceled(); }

 private:
  std::shared_ptr<detail::CancelState> state_;
};

// ---------------------------------------------------------------------------
// Task

namespace detail {
template <class T>
struct TaskPromise;
struct TaskAccess;
}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;

  Task() = default;
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Task() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  // Finished, with or without a result.
  bool IsDone() const { return handle_ && handle_.promise().finished; }

 private:
  friend struct detail::TaskAccess;
  friend promise_type;
  explicit Task(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  void Reset() {
    if (handle_) std::exchange(handle_, {}).destroy();
  }

  std::coroutine_handle<promise_type> handle_;
};

namespace detail {

struct TaskAccess {
  template <class T>
  static std::coroutine_handle<TaskPromise<T>> Handle(const Task<T>& task) {
    return task.handle_;
  }
};

template <class T>
struct TaskPromise : PromiseBase {
  Task<T> get_return_object() noexcept { return Task<T>(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
  void return_value(T result) { value.emplace(std::move(result)); }
  void return_value(std::nullopt_t) const noexcept {}  // canceled
  void unhandled_exception() const noexcept { LogEscapedException("Task"); }
  bool Succeeded() const { return value.has_value(); }

  using PromiseBase::await_transform;
  FinalAwaiter await_transform(CancelTask) const noexcept { return {}; }

  std::optional<T> value;
};

template <>
struct TaskPromise<void> : PromiseBase {
  Task<void> get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise>::from_promise(*this));
  }
  void return_void() noexcept { succeeded = true; }
  void unhandled_exception() const noexcept { LogEscapedException("Task"); }
  bool Succeeded() const { return succeeded; }

  using PromiseBase::await_transform;
  FinalAwaiter await_transform(CancelTask) const noexcept { return {}; }

  bool succeeded = false;
};

// Runs the task on the awaiting strand; yields its outcome. kTakeResult: the
// task was awaited as an rvalue, so its result may be moved out.
template <class T, bool kTakeResult>
struct TaskAwaiter : StrandAwaiter {
  std::coroutine_handle<TaskPromise<T>> task;

  bool await_ready() const { return !task || !ReadyToAwait(&task.promise()); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) {
    task.promise().Attach(strand, awaiting);
    return task;
  }
  auto await_resume() {
    const bool succeeded = task && task.promise().finished && task.promise().Succeeded();
    if constexpr (std::is_void_v<T>) {
      return succeeded;
    } else if constexpr (kTakeResult) {
      return succeeded ? std::move(task.promise().value) : std::optional<T>{};
    } else {
      return succeeded ? task.promise().value : std::optional<T>{};
    }
  }
};

template <class U>
TaskAwaiter<U, true> PromiseBase::await_transform(Task<U>&& task) {
  TaskAwaiter<U, true> awaiter;
  awaiter.strand = strand;
  awaiter.task = TaskAccess::Handle(task);
  return awaiter;
}

template <class U>
TaskAwaiter<U, false> PromiseBase::await_transform(Task<U>& task) {
  TaskAwaiter<U, false> awaiter;
  awaiter.strand = strand;
  awaiter.task = TaskAccess::Handle(task);
  return awaiter;
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Waiting

// Waits like WaitSeconds; ends early, as canceled, when `token` is canceled (the
// waiting coroutine then resumes on the next Tick). Awaiting it yields true when
// the full time has passed.
Task<void> Delay(float seconds, CancellationToken token = {});

namespace detail {

// Runs tasks side by side, each on a strand of its own within the awaiting
// routine, and resumes the awaiting coroutine when the last one has finished.
struct JoinAwaiter : StrandAwaiter {
  struct Joined {
    std::coroutine_handle<> handle;
    PromiseBase* promise = nullptr;
  };
  std::vector<Joined> tasks;
  int unfinished = 0;

  bool await_ready() const noexcept { return tasks.empty(); }
  bool await_suspend(std::coroutine_handle<> awaiting);
  void await_resume() const noexcept {}
};

template <class T>
JoinAwaiter JoinTasks(std::vector<Task<T>>& tasks) {
  JoinAwaiter join;
  join.tasks.reserve(tasks.size());
  for (auto& task : tasks) {
    const auto handle = TaskAccess::Handle(task);
    join.tasks.push_back({handle, handle ? &handle.promise() : nullptr});
  }
  return join;
}

}  // namespace detail

// Starts every task at once (each runs up to its first wait, in order) and
// finishes when all have finished. The results keep the order of `tasks`; the
// whole ends canceled if any task did not produce a result.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  detail::JoinAwaiter join = detail::JoinTasks(tasks);
  co_await join;
  std::vector<T> results;
  results.reserve(tasks.size());
  for (auto& task : tasks) {
    auto handle = detail::TaskAccess::Handle(task);
    if (!handle || !handle.promise().finished || !handle.promise().value) co_return std::nullopt;
    results.push_back(std::move(*handle.promise().value));
  }
  co_return std::move(results);
}
// Ends canceled if any task did not run to its end.
Task<void> WhenAll(std::vector<Task<void>> tasks);

// ---------------------------------------------------------------------------
// Completion sources

namespace detail {

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
class SourceState {
 public:
  // Completes once, with a value or canceled (nullopt); posts every waiter's
  // wake-up for the next Tick. False when completed already.
  bool Complete(std::optional<Stored<T>> outcome) {
    std::vector<Waiter> waiting;
    {
      std::lock_guard lock(mutex_);
      if (completed_) return false;
      completed_ = true;
      outcome_ = std::move(outcome);
      waiting.swap(waiters_);
    }
    for (auto& waiter : waiting) {
      if (auto inbox = waiter.inbox.lock()) inbox->Post(std::move(waiter.wake));
    }
    return true;
  }
  // False, registering nothing, when completed already.
  bool AddWaiter(std::weak_ptr<Inbox> inbox, WakeRef wake) {
    std::lock_guard lock(mutex_);
    if (completed_) return false;
    waiters_.push_back({std::move(inbox), std::move(wake)});
    return true;
  }
  bool completed() const {
    std::lock_guard lock(mutex_);
    return completed_;
  }
  std::optional<Stored<T>> outcome() const {
    std::lock_guard lock(mutex_);
    return outcome_;
  }
  void LinkCancellation(CancellationRegistration link) { cancelLink_ = std::move(link); }

 private:
  struct Waiter {
    std::weak_ptr<Inbox> inbox;
    WakeRef wake;
  };
  mutable std::mutex mutex_;
  bool completed_ = false;
  std::optional<Stored<T>> outcome_;
  std::vector<Waiter> waiters_;
  CancellationRegistration cancelLink_;
};

template <class T>
struct SourceAwaiter : StrandAwaiter {
  std::shared_ptr<SourceState<T>> source;

  bool await_ready() const { return source->completed(); }
  bool await_suspend(std::coroutine_handle<> waiting) {
    return source->AddWaiter(strand->queues->inbox, strand->Suspend(waiting));
  }
  std::optional<Stored<T>> await_resume() const { return source->outcome(); }
};

template <class T>
Task<T> AwaitSource(std::shared_ptr<SourceState<T>> source) {
  SourceAwaiter<T> wait;
  wait.source = std::move(source);
  std::optional<T> outcome = co_await wait;
  if (!outcome) co_return std::nullopt;
  co_return std::move(*outcome);
}
Task<void> AwaitSource(std::shared_ptr<SourceState<void>> source);

}  // namespace detail

// A task completed from outside, typically from an SDK callback. Copies share
// one source. A coroutine awaiting task() resumes on the Tick after completion;
// one that awaits an already completed source goes on at once. Values are copied
// to each awaiting task.
template <class T>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<detail::SourceState<T>>()) {}
  // Canceling `token` cancels the source (if it has not completed before).
  explicit TaskCompletionSource(const CancellationToken& token) : TaskCompletionSource() {
    std::weak_ptr<detail::SourceState<T>> weak = state_;
    state_->LinkCancellation(token.OnCancel([weak] {
      if (auto state = weak.lock()) state->Complete(std::nullopt);
    }));
  }

  // Each returns false, changing nothing, when the source has completed already.
  bool SetResult(detail::Stored<T> value)
    requires(!std::is_void_v<T>)
  {
    return state_->Complete(std::move(value));
  }
  bool SetResult()
    requires std::is_void_v<T>
  {
    return state_->Complete(std::monostate{});
  }
  bool SetCanceled() { return state_->Complete(std::nullopt); }
  bool IsCompleted() const { return state_->completed(); }

  // A task that finishes with the source's outcome; may be called many times.
  Task<T> task() const { return detail::AwaitSource(state_); }

 private:
  std::shared_ptr<detail::SourceState<T>> state_;
};

// ---------------------------------------------------------------------------
// Detached tasks

namespace detail {

template <class T>
struct DetachedOutcome {
  bool done = false;
  std::optional<Stored<T>> result;
};

// Marks the outcome done however the running routine ends: finished, stopped,
// or ended with its owner.
template <class T>
struct MarkDoneOnExit {
  DetachedOutcome<T>* outcome;
  ~MarkDoneOnExit() { outcome->done = true; }
};

template <class T>
Routine RunDetached(Task<T> task, std::shared_ptr<DetachedOutcome<T>> outcome) {
  MarkDoneOnExit<T> mark{outcome.get()};
  if constexpr (std::is_void_v<T>) {
    const bool ranToEnd = co_await std::move(task);
    if (ranToEnd) outcome->result.emplace();
  } else {
    outcome->result = co_await std::move(task);
  }
}

}  // namespace detail

// What Scheduler::Start(owner, task) gives back: the routine id (for Stop) and
// the task's outcome once it is done. Copies share one outcome.
template <class T>
class TaskHandle {
 public:
  TaskHandle() = default;
  TaskHandle(RoutineId id, std::shared_ptr<const detail::DetachedOutcome<T>> outcome)
      : id_(id), outcome_(std::move(outcome)) {}

  RoutineId id() const { return id_; }
  // Finished, canceled, failed, stopped or ended with its owner.
  bool IsDone() const { return outcome_ && outcome_->done; }
  // Done with a result (for Task<void>: ran to its end).
  bool Succeeded() const { return IsDone() && outcome_->result.has_value(); }
  // The task's value, empty until it has succeeded.
  const std::optional<detail::Stored<T>>& Result() const
    requires(!std::is_void_v<T>)
  {
    static const std::optional<detail::Stored<T>> kNone;
    return outcome_ ? outcome_->result : kNone;
  }

 private:
  RoutineId id_ = 0;
  std::shared_ptr<const detail::DetachedOutcome<T>> outcome_;
};

template <class T>
TaskHandle<T> Scheduler::Start(const Life& owner, Task<T> task) {
  auto outcome = std::make_shared<detail::DetachedOutcome<T>>();
  const RoutineId id = Start(owner, detail::RunDetached(std::move(task), outcome));
  if (id == 0) outcome->done = true;
  return TaskHandle<T>(id, std::move(outcome));
}

}  // namespace trovik
