#include "engine/task.h"

#include <algorithm>

namespace trovik {

namespace detail {

std::uint64_t CancelState::Add(std::function<void()> callback) {
  {
    std::lock_guard lock(mutex_);
    if (!canceled_.load(std::memory_order_relaxed)) {
      const std::uint64_t id = nextId_++;
      callbacks_.emplace_back(id, std::move(callback));
      return id;
    }
  }
  callback();
  return 0;
}

void CancelState::Remove(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  std::erase_if(callbacks_, [id](const auto& entry) { return entry.first == id; });
}

void CancelState::Cancel() {
  std::vector<std::pair<std::uint64_t, std::function<void()>>> toRun;
  {
    std::lock_guard lock(mutex_);
    if (canceled_.load(std::memory_order_relaxed)) return;
    canceled_.store(true, std::memory_order_release);
    toRun.swap(callbacks_);
  }
  // Run outside the lock: a callback may register or unregister in turn.
  for (auto& [id, callback] : toRun) {
    try {
      callback();
    } catch (...) {
      LogEscapedException("Cancellation callback");
    }
  }
}

// A WaitSeconds that cancellation can cut short. Both the timer and the
// cancellation refer to the same suspension, so whichever comes first resumes
// the coroutine and the other finds its reference stale.
struct CancelableTimer : StrandAwaiter {
  float seconds = 0;
  CancellationToken token;
  CancellationRegistration onCancel;

  bool await_ready() const { return token.IsCanceled(); }
  void await_suspend(std::coroutine_handle<> waiting) {
    const WakeRef wake = strand->Suspend(waiting);
    strand->queues->AddTimer(wake, strand->queues->now + seconds);
    onCancel = token.OnCancel([wake, inbox = std::weak_ptr<Inbox>(strand->queues->inbox)] {
      if (auto target = inbox.lock()) target->Post(wake);
    });
  }
  bool await_resume() {
    onCancel = {};
    return !token.IsCanceled();
  }
};

bool JoinAwaiter::await_suspend(std::coroutine_handle<> awaiting) {
  // One extra count keeps a task that finishes during its first run from
  // resuming us before every task has started.
  unfinished = static_cast<int>(tasks.size()) + 1;
  for (const Joined& joined : tasks) {
    if (!joined.handle || !ReadyToAwait(joined.promise)) {
      --unfinished;
      continue;
    }
    auto own = std::make_shared<Strand>();
    own->queues = strand->queues;
    own->owner = strand->owner;
    own->routine = strand->routine;
    joined.promise->Attach(own.get(), awaiting);
    joined.promise->ownedStrand = std::move(own);
    joined.promise->pendingSiblings = &unfinished;
    auto handle = joined.handle;  // a copy: some C++ libraries resume only a non-const handle
    handle.resume();
  }
  return --unfinished > 0;
}

Task<void> AwaitSource(std::shared_ptr<SourceState<void>> source) {
  SourceAwaiter<void> wait;
  wait.source = std::move(source);
  const bool completed = (co_await wait).has_value();
  if (!completed) co_await CancelTask{};
}

}  // namespace detail

CancellationRegistration CancellationToken::OnCancel(std::function<void()> callback) const {
  if (!state_) return {};
  const std::uint64_t id = state_->Add(std::move(callback));
  return CancellationRegistration(state_, id);
}

Task<void> Delay(float seconds, CancellationToken token) {
  detail::CancelableTimer wait;
  wait.seconds = seconds;
  wait.token = std::move(token);
  const bool elapsed = co_await wait;
  if (!elapsed) co_await CancelTask{};
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  detail::JoinAwaiter join = detail::JoinTasks(tasks);
  co_await join;
  const bool allSucceeded = std::all_of(tasks.begin(), tasks.end(), [](const Task<void>& task) {
    const auto handle = detail::TaskAccess::Handle(task);
    return handle && handle.promise().finished && handle.promise().Succeeded();
  });
  if (!allSucceeded) co_await CancelTask{};
}

}  // namespace trovik
