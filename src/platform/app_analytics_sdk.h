// The app-analytics SDK: a dependency check before first use, the analytics
// collection switch and user properties. Reached through
// engine.service<AppAnalyticsSdk>(); absent means skip.
#pragma once

#include <functional>
#include <string>

namespace trovik::platform {

// The outcome of the dependency check; Available (0) means the SDK can run.
enum class DependencyStatus { Available = 0, UnavailableDisabled = 1, UnavailableInvalid = 2, UnavailableMissing = 3,
                              UnavailablePermission = 4, UnavailableUpdating = 5, UnavailableUpdaterequired = 6,
                              UnavailableOther = 7 };

class AppAnalyticsSdk {
 public:
  virtual ~AppAnalyticsSdk() = default;
  // Checks and fixes the SDK's dependencies; `done` runs on the main thread,
  // in a later frame, with the outcome.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  // Whether the SDK's default app instance exists (after a successful check).
  virtual bool HasDefaultApp() const = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

}  // namespace trovik::platform
