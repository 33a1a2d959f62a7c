/*
 * Subscriptions are kept in one list per notification, each pairing a weak watch on the owner with
 * its callback. Pause and focus reports are first compared with the stored state, while quit
 * stores nothing and goes to its listeners on each call. Notify then prunes dead owners and calls
 * the rest.
 */
#include "engine/app_events.h"

#include <algorithm>

namespace trovik {

AppEvents& AppEvents::Get() {
  static AppEvents events;
  return events;
}

void AppEvents::AddPauseListener(const Life& owner, std::function<void(bool)> listener) {
  pause_.push_back({owner.Watch(), std::move(listener)});
}

void AppEvents::AddFocusListener(const Life& owner, std::function<void(bool)> listener) {
  focus_.push_back({owner.Watch(), std::move(listener)});
}

void AppEvents::AddQuitListener(const Life& owner, std::function<void()> listener) {
  quit_.push_back({owner.Watch(), std::move(listener)});
}

template <class... Args>
void AppEvents::Notify(std::vector<Listener<Args...>>& listeners, Args... args) {
  std::erase_if(listeners, [](const auto& l) { return l.owner.expired(); });
  // A listener may subscribe others or destroy owners: call a snapshot and
  // check each owner just before its call.
  const auto snapshot = listeners;
  for (const auto& l : snapshot)
    if (!l.owner.expired() && l.fn) l.fn(args...);
}

void AppEvents::OnApplicationPause(bool paused) {
  if (paused == paused_) return;
  // Stored before the listeners run, so paused() already gives the new value inside them and a
  // nested report of the same state returns early.
  paused_ = paused;
  Notify(pause_, paused);
}

void AppEvents::OnApplicationFocus(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  Notify(focus_, focused);
}

void AppEvents::OnApplicationQuit() { Notify(quit_); }

void AppEvents::Reset() {
  pause_.clear();
  focus_.clear();
  quit_.clear();
  paused_ = false;
  focused_ = true;
}

}  // namespace trovik
