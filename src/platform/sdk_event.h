// A multicast event channel an outside SDK raises towards the game. Handlers
// are added for the life of the SDK (the game's ad units and consent source
// subscribe once per run); they run in the order added, on the main thread.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace trovik::platform {

template <class... Args>
class SdkEvent {
 public:
  using Handler = std::function<void(Args...)>;

  void Add(Handler handler) {
    if (handler) handlers_.push_back(std::move(handler));
  }
  // Runs every handler; a handler added while raising waits for the next raise.
  void Raise(Args... args) const {
    const auto snapshot = handlers_;
    for (const auto& handler : snapshot) handler(args...);
  }
  bool empty() const { return handlers_.empty(); }
  void Clear() { handlers_.clear(); }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace trovik::platform
