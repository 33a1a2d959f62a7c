// Relays the platform's application pause, focus and quit notifications as
// static events, so code without a scene object (the ad units) can follow
// them. Lives on a root of the start-up scene and survives every scene change.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/component.h"

namespace TrovikEditor {

// A list of callbacks that can be added and removed while the program runs.
template <class... Args>
class StaticEvent {
 public:
  using Id = std::uint64_t;
  // Returns an id for Remove.
  Id Add(std::function<void(Args...)> callback) {
    callbacks_.push_back({nextId_, std::move(callback)});
    return nextId_++;
  }
  void Remove(Id id) {
    std::erase_if(callbacks_, [id](const auto& entry) { return entry.first == id; });
  }
  // Calls every callback in the order added; works on a copy, so callbacks
  // may add or remove others.
  void Raise(Args... args) const {
    const auto callbacks = callbacks_;
    for (const auto& [id, callback] : callbacks)
      if (callback) callback(args...);
  }
  std::size_t size() const { return callbacks_.size(); }
  void Clear() { callbacks_.clear(); }

 private:
  std::vector<std::pair<Id, std::function<void(Args...)>>> callbacks_;
  Id nextId_ = 1;
};

class ApplicationHandler : public trovik::Component {
 public:
  // true: the app goes to the background; false: it comes back.
  static inline StaticEvent<bool> ApplicationPause;
  // true: the app gains focus; false: it loses it.
  static inline StaticEvent<bool> ApplicationFocus;
  static inline StaticEvent<> ApplicationQuit;

  // Marks its root to survive scene changes and listens to the platform.
  void Awake() override;
};

}  // namespace TrovikEditor
