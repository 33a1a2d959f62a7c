// The process-wide receiver of the application lifecycle notifications: the
// backend reports pause, focus and quit here, and components subscribe with
// their Life as owner, so a destroyed subscriber is never called.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/life.h"
#include "platform/app_lifecycle.h"

namespace trovik {

class AppEvents : public platform::AppLifecycle {
 public:
  static AppEvents& Get();

  void AddPauseListener(const Life& owner, std::function<void(bool paused)> listener);
  void AddFocusListener(const Life& owner, std::function<void(bool focused)> listener);
  void AddQuitListener(const Life& owner, std::function<void()> listener);

  // Called by the backend. A repeated notification of the state already
  // reported (two pauses in a row) reaches listeners once.
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  bool paused() const { return paused_; }
  bool focused() const { return focused_; }
  // Forgets every listener and the state (tests, a new engine).
  void Reset();

 private:
  template <class... Args>
  struct Listener {
    std::weak_ptr<void> owner;
    std::function<void(Args...)> fn;
  };
  template <class... Args>
  static void Notify(std::vector<Listener<Args...>>& listeners, Args... args);

  std::vector<Listener<bool>> pause_;
  std::vector<Listener<bool>> focus_;
  std::vector<Listener<>> quit_;
  bool paused_ = false;
  bool focused_ = true;
};

}  // namespace trovik
