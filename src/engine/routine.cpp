#include "engine/routine.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include <fmt/format.h>

#include "engine/log.h"

namespace trovik {

namespace {

// Seconds arrive as floats and frame times as frame/60.0, so "start + 0.1f" can
// land a hair after the frame that should end the wait. Waking up to 10 us early
// is invisible at frame granularity and keeps such waits on the expected frame.
constexpr double kWakeTolerance = 1e-5;

// Heap order for std::push_heap/pop_heap: the earliest timer on top.
bool WakesLater(const detail::WaitQueues::Timer& a, const detail::WaitQueues::Timer& b) {
  if (a.wakeTime != b.wakeTime) return a.wakeTime > b.wakeTime;
  return a.order > b.order;
}

}  // namespace

namespace detail {

void Inbox::Post(WakeRef wake) {
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(wake));
  anyPosted_.store(true);
}

void Inbox::TakeAll(std::vector<WakeRef>& out) {
  if (!anyPosted_.load()) return;
  std::lock_guard lock(mutex_);
  out.swap(posted_);
  anyPosted_.store(false);
}

void WaitQueues::AddTimer(WakeRef wake, double wakeTime) {
  timers.push_back({wakeTime, nextOrder_++, tick, std::move(wake)});
  std::push_heap(timers.begin(), timers.end(), WakesLater);
}

bool PredicateAwaiter::await_ready() const {
  if (condition) return false;
  debug::LogError("WaitUntil has no condition; the routine goes on without waiting");
  return true;
}

void LogEscapedException(const char* what) {
  try {
    throw;
  } catch (const std::exception& e) {
    debug::LogError(fmt::format("{} ended by an exception: {}", what, e.what()));
  } catch (...) {
    debug::LogError(fmt::format("{} ended by an unknown exception", what));
  }
}

bool ReadyToAwait(const PromiseBase* awaited) {
  if (awaited->finished) return false;
  if (awaited->started) {
    debug::LogError("A routine or task was awaited while it is already running elsewhere; not awaited");
    return false;
  }
  return true;
}

}  // namespace detail

Scheduler::~Scheduler() {
  destroying_ = true;
  groups_.clear();
  groupIndex_.clear();
  std::vector<Routine> frames;
  frames.reserve(entries_.size());
  for (auto& [id, entry] : entries_) frames.push_back(std::move(entry.routine));
  entries_.clear();
  // Frames die here; destructors of their locals may still call Start (refused)
  // or Stop (nothing left to stop).
  frames.clear();
}

RoutineId Scheduler::Start(const Life& owner, Routine routine) {
  if (!routine || !owner.Alive() || destroying_) return 0;
  auto& promise = routine.handle_.promise();
  if (promise.started) {
    debug::LogError("A routine that has already run was started again; ignored");
    return 0;
  }
  const RoutineId id = nextId_++;
  auto strand = std::make_shared<detail::Strand>();
  strand->queues = &queues_;
  strand->owner = owner.Watch();
  strand->routine = id;
  promise.Attach(strand.get(), {});
  promise.ownedStrand = std::move(strand);

  const auto handle = routine.handle_;
  auto it = entries_.end();
  if (!spareEntry_.empty()) {
    auto node = std::move(spareEntry_);
    node.key() = id;
    node.mapped() = Entry{std::move(routine), owner.Watch()};
    it = entries_.insert(std::move(node)).position;
  } else {
    it = entries_.emplace(id, Entry{std::move(routine), owner.Watch()}).first;
  }
  auto& ids = JoinGroup(it->second.owner);
  it->second.slotInGroup = ids.size();
  ids.push_back(id);
  Run(id, it->second, handle);
  return id;
}

void Scheduler::Stop(RoutineId id) { End(id); }

void Scheduler::StopAll(const Life& owner) {
  if (!owner.Alive()) return;  // a dead owner's routines are ended by the next Tick
  const auto group = groupIndex_.find(owner.Watch());
  if (group == groupIndex_.end()) return;
  const std::vector<RoutineId> ids = groups_[group->second].routines;  // End edits the group
  for (RoutineId id : ids) End(id);
}

void Scheduler::Tick(double timeSeconds, std::uint64_t frame) {
  if (ticking_) {
    debug::LogError("Scheduler::Tick was called from inside a routine; ignored");
    return;
  }
  ticking_ = true;
  queues_.now = timeSeconds;
  frame_ = frame;
  if (!frameBegun_) ++queues_.tick;  // BeginFrame counted this frame already

  // Each step below is skipped outright when it has nothing to do: most
  // frames have no owner die, no timer due and no condition waiting.
  if (AnyOwnerDied()) EndRoutinesOfDeadOwners();
  // Only what waited before this frame (or this Tick) began is due; whatever
  // is queued from there on belongs to the next Tick.
  if (!frameBegun_) TakeDueWaits();
  frameBegun_ = false;
  queues_.inbox->TakeAll(postedDue_);  // completions and cancellations since the last Tick

  if (!postedDue_.empty()) {
    for (const auto& wake : postedDue_) Wake(wake);
    postedDue_.clear();
  }
  if (AnyTimerDue()) WakeTimers();
  if (!framesDue_.empty()) {
    for (const auto& wake : framesDue_) Wake(wake);
    framesDue_.clear();
  }
  if (!predicatesDue_.empty() || !queues_.predicateWaits.empty()) CheckPredicates();

  ticking_ = false;
}

void Scheduler::BeginFrame(double timeSeconds, std::uint64_t frame) {
  if (ticking_) return;
  queues_.now = timeSeconds;
  frame_ = frame;
  if (frameBegun_) return;
  ++queues_.tick;
  TakeDueWaits();
  frameBegun_ = true;
}

namespace {

// Moves every wait of `queued` to the back of `due`; the two lists trade
// storage when `due` is empty, as it is at every frame's start.
template <class Wait>
void MoveWaits(std::vector<Wait>& queued, std::vector<Wait>& due) {
  if (due.empty()) {
    due.swap(queued);
    return;
  }
  due.insert(due.end(), std::make_move_iterator(queued.begin()), std::make_move_iterator(queued.end()));
  queued.clear();
}

}  // namespace

void Scheduler::TakeDueWaits() {
  if (!queues_.frameWaits.empty()) MoveWaits(queues_.frameWaits, framesDue_);
  if (!queues_.predicateWaits.empty()) MoveWaits(queues_.predicateWaits, predicatesDue_);
}

std::size_t Scheduler::RunningCount() const {
  std::size_t count = 0;
  for (const auto& group : groups_) {
    if (!group.owner.expired()) count += group.routines.size();
  }
  return count;
}

std::size_t Scheduler::RunningCount(const Life& owner) const {
  const auto it = groupIndex_.find(owner.Watch());
  if (it == groupIndex_.end() || groups_[it->second].owner.expired()) return 0;
  return groups_[it->second].routines.size();
}

std::vector<RoutineId> Scheduler::RunningIds(const std::function<bool(const std::weak_ptr<void>&)>& isOwner) const {
  std::vector<RoutineId> ids;
  for (const auto& group : groups_)
    if (!group.routines.empty() && !group.owner.expired() && isOwner(group.owner))
      ids.insert(ids.end(), group.routines.begin(), group.routines.end());
  std::sort(ids.begin(), ids.end());
  return ids;
}

bool Scheduler::IsRunning(RoutineId id) const {
  const auto it = entries_.find(id);
  if (it == entries_.end()) return false;
  const Entry& entry = it->second;
  return entry.inGroup && !entry.owner.expired() && !entry.routine.handle_.promise().finished;
}

void Scheduler::Wake(const detail::WakeRef& wake) {
  const auto strand = wake.strand.lock();  // kept alive while its code runs
  if (!strand || strand->ticket != wake.ticket || strand->owner.expired()) return;
  const auto it = entries_.find(strand->routine);
  if (it == entries_.end() || it->second.ending) return;
  ++strand->ticket;  // any other wait queued for this suspension is now stale
  Run(it->first, it->second, strand->leaf);
}

void Scheduler::Run(RoutineId id, Entry& entry, std::coroutine_handle<> leaf) {
  // Entries are not erased while running, and map nodes do not move, so `entry`
  // stays valid across the resume even if the routine starts others.
  ++entry.running;
  leaf.resume();
  --entry.running;
  ReleaseIfOver(id);
}

void Scheduler::End(RoutineId id) {
  const auto it = entries_.find(id);
  if (it == entries_.end()) return;
  LeaveGroup(id, it->second);
  if (it->second.running > 0) {
    it->second.ending = true;
    return;
  }
  auto node = entries_.extract(it);
  Routine dying = std::move(node.mapped().routine);
  node.mapped() = Entry{};
  if (spareEntry_.empty()) spareEntry_ = std::move(node);
  // `dying` destroys the frame on return; its locals' destructors may call back in.
}

void Scheduler::ReleaseIfOver(RoutineId id) {
  const auto it = entries_.find(id);
  if (it == entries_.end() || it->second.running > 0) return;
  if (it->second.ending || it->second.routine.handle_.promise().finished) End(id);
}

std::vector<RoutineId>& Scheduler::JoinGroup(const OwnerKey& owner) {
  auto it = groupIndex_.find(owner);
  if (it == groupIndex_.end()) {
    if (!spareGroupNode_.empty()) {
      auto node = std::move(spareGroupNode_);
      node.key() = owner;
      node.mapped() = groups_.size();
      it = groupIndex_.insert(std::move(node)).position;
    } else {
      it = groupIndex_.emplace(owner, groups_.size()).first;
    }
    groups_.push_back({owner, std::move(spareIds_)});
    spareIds_ = {};
  }
  return groups_[it->second].routines;
}

void Scheduler::LeaveGroup(RoutineId id, Entry& entry) {
  if (!entry.inGroup) return;
  entry.inGroup = false;
  const auto found = groupIndex_.find(entry.owner);
  if (found == groupIndex_.end()) return;
  const std::size_t index = found->second;
  auto& ids = groups_[index].routines;
  const RoutineId last = ids.back();
  ids[entry.slotInGroup] = last;
  ids.pop_back();
  if (last != id) entries_.at(last).slotInGroup = entry.slotInGroup;
  if (ids.empty()) RemoveGroup(index);
}

void Scheduler::RemoveGroup(std::size_t index) {
  auto node = groupIndex_.extract(groups_[index].owner);
  if (!node.empty() && spareGroupNode_.empty()) {
    node.key().reset();
    spareGroupNode_ = std::move(node);
  }
  spareIds_ = std::move(groups_[index].routines);
  spareIds_.clear();
  if (index + 1 != groups_.size()) {
    groups_[index] = std::move(groups_.back());
    groupIndex_[groups_[index].owner] = index;
  }
  groups_.pop_back();
}

bool Scheduler::AnyOwnerDied() const {
  return std::any_of(groups_.begin(), groups_.end(), [](const OwnerGroup& group) { return group.owner.expired(); });
}

bool Scheduler::AnyTimerDue() const {
  return !queues_.timers.empty() && queues_.timers.front().wakeTime <= queues_.now + kWakeTolerance;
}

void Scheduler::EndRoutinesOfDeadOwners() {
  std::vector<RoutineId> doomed;
  for (std::size_t i = 0; i < groups_.size();) {
    if (!groups_[i].owner.expired()) {
      ++i;
      continue;
    }
    for (RoutineId id : groups_[i].routines) entries_.at(id).inGroup = false;
    doomed.insert(doomed.end(), groups_[i].routines.begin(), groups_[i].routines.end());
    RemoveGroup(i);  // the last group moves into slot i
  }
  for (RoutineId id : doomed) End(id);
}

void Scheduler::WakeTimers() {
  auto& heap = queues_.timers;
  const double due = queues_.now + kWakeTolerance;
  while (!heap.empty() && heap.front().wakeTime <= due) {
    std::pop_heap(heap.begin(), heap.end(), WakesLater);
    detail::WaitQueues::Timer timer = std::move(heap.back());
    heap.pop_back();
    if (timer.queuedTick == queues_.tick) {
      timersQueuedThisTick_.push_back(std::move(timer));  // queued during this Tick: next one
    } else {
      Wake(timer.wake);
    }
  }
  for (auto& timer : timersQueuedThisTick_) {
    heap.push_back(std::move(timer));
    std::push_heap(heap.begin(), heap.end(), WakesLater);
  }
  timersQueuedThisTick_.clear();
}

void Scheduler::CheckPredicates() {
  auto& checking = predicatesDue_;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < checking.size(); ++i) {
    auto& wait = checking[i];
    const auto strand = wait.wake.strand.lock();
    // A dead owner's condition may read freed state, so it is never asked.
    if (!strand || strand->ticket != wait.wake.ticket || strand->owner.expired()) continue;
    bool holds = false;
    try {
      holds = wait.condition();
    } catch (...) {
      detail::LogEscapedException("WaitUntil condition");
      End(strand->routine);
      continue;
    }
    if (holds) {
      Wake(wait.wake);
    } else if (kept != i) {
      checking[kept++] = std::move(wait);
    } else {
      ++kept;
    }
  }
  checking.erase(checking.begin() + static_cast<std::ptrdiff_t>(kept), checking.end());
  // Still-waiting conditions keep their place ahead of those queued during this Tick.
  checking.insert(checking.end(), std::make_move_iterator(queues_.predicateWaits.begin()),
                  std::make_move_iterator(queues_.predicateWaits.end()));
  queues_.predicateWaits.clear();
  std::swap(checking, queues_.predicateWaits);
}

}  // namespace trovik
