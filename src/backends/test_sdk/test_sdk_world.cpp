/*
 * Runs the shared side of the test SDKs: faults, logging, event storage and delayed callbacks.
 * Deliver either calls back at once or queues through After, which starts a routine on the
 * engine's scheduler. Work requested before Attach waits in a list and is scheduled on attaching.
 * The world's life bounds its routines.
 */
#include "backends/test_sdk/test_sdk_world.h"

#include <stdexcept>

#include <fmt/format.h>

#include "backends/event_store/stored_event.h"
#include "backends/headless/sdk_call_log.h"
#include "engine/engine.h"
#include "engine/routine.h"
#if TROVIK_TEST_SDK_EVENT_STORE
#include "backends/event_store/event_store.h"
#endif

namespace trovik::events {
// Complete here even without the store library, so the world can own one.
#if !TROVIK_TEST_SDK_EVENT_STORE
class EventStore {};
#endif
}  // namespace trovik::events

namespace trovik::testsdk {

namespace {

// The callback is taken by value so that it lives in the coroutine across the wait; a reference
// would dangle.
Routine RunAfter(float seconds, std::function<void()> callback) {
  co_await WaitSeconds{seconds};
  callback();
}

}  // namespace

TestSdkWorld::TestSdkWorld(TestSdkOptions options, std::shared_ptr<headless::SdkCallLog> calls)
    : options_(std::move(options)),
      calls_(std::move(calls)),
      mediation_(*this),
      progression_(*this),
      attribution_(*this),
      adRevenue_(*this),
      appAnalytics_(*this),
      social_(*this) {}

TestSdkWorld::~TestSdkWorld() {
  // Ended first, so that no routine of the world can run while it is being taken down.
  life_.End();
  // The overlay belongs to the engine; take it away while the engine is still there.
  if (Node* root = mediation_.overlay().root(); root && engine_) engine_->Destroy(*root);
}

void TestSdkWorld::Attach(Engine& engine) {
  // Only the first engine counts; attaching again does nothing.
  if (engine_) return;
  engine_ = &engine;
#if TROVIK_TEST_SDK_EVENT_STORE
  if (options_.storeEvents) {
    const auto dir = options_.eventStoreDir.empty() ? engine.device().persistentDataPath() : options_.eventStoreDir;
    std::string error;
    store_ = events::EventStore::Open(dir, &error);  // null: the store wrote why; events are not kept
  }
#endif
  mediation_.Attach();
  // With engine_ set, After now schedules these instead of queueing them again. Their delays count
  // from here, not from the original call.
  auto early = std::move(beforeAttach_);
  beforeAttach_.clear();
  for (auto& [seconds, callback] : early) After(seconds, std::move(callback));
}

// When both names have a fault, the initializer's wins.
SdkFault TestSdkWorld::FaultFor(std::string_view initializer, std::string_view interfaceName) const {
  if (auto it = options_.faults.find(initializer); it != options_.faults.end()) return it->second;
  if (auto it = options_.faults.find(interfaceName); it != options_.faults.end()) return it->second;
  return SdkFault::None;
}

void TestSdkWorld::ThrowIfSelected(std::string_view initializer, std::string_view interfaceName,
                                   std::string_view call) const {
  if (FaultFor(initializer, interfaceName) == SdkFault::Throw)
    throw std::runtime_error(fmt::format("{}.{} failed (test SDK fault)", interfaceName, call));
}

void TestSdkWorld::Record(const char* interfaceName, const char* operation, nlohmann::json args) const {
  if (calls_) calls_->Record(interfaceName, operation, std::move(args));
}

bool TestSdkWorld::storing() const {
#if TROVIK_TEST_SDK_EVENT_STORE
  return store_ && store_->enabled();
#else
  return false;
#endif
}

void TestSdkWorld::Store(const events::StoredEvent& event) const {
#if TROVIK_TEST_SDK_EVENT_STORE
  if (store_) store_->Append(event);
#else
  (void)event;
#endif
}

void TestSdkWorld::Deliver(float seconds, std::function<void()> callback) {
  if (options_.immediate) {
    callback();
    return;
  }
  // Drops delivered entries so the list does not grow through a long run.
  std::erase_if(pending_, [](const auto& p) { return p->done; });
  auto pending = std::make_shared<PendingDelivery>(PendingDelivery{std::move(callback)});
  pending_.push_back(pending);
  After(seconds, [pending] {
    // setImmediate may have delivered this already; its timer still fires, and the shared flag
    // keeps the callback from running twice.
    if (pending->done) return;
    pending->done = true;
    pending->callback();
  });
}

void TestSdkWorld::setImmediate(bool immediate) {
  options_.immediate = immediate;
  if (!immediate) return;
  // Taken out of the member first, because a callback may call Deliver or setImmediate itself and
  // change the list during the loop.
  const auto waiting = std::move(pending_);
  pending_.clear();
  for (const auto& p : waiting) {
    if (p->done) continue;
    p->done = true;
    p->callback();
  }
}

void TestSdkWorld::After(float seconds, std::function<void()> callback) {
  if (!engine_) {
    beforeAttach_.emplace_back(seconds, std::move(callback));
    return;
  }
  engine_->scheduler().Start(life_, RunAfter(seconds, std::move(callback)));
}

// Without an engine the routine is dropped, not queued as After does.
void TestSdkWorld::StartRoutine(Routine routine) {
  if (engine_) engine_->scheduler().Start(life_, std::move(routine));
}

double TestSdkWorld::now() const { return engine_ ? engine_->scheduler().now() : 0.0; }

}  // namespace trovik::testsdk
