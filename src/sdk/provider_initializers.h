// The initialisers of the six outside SDKs the app starts. Each starts its SDK
// in Initialize(isOptIn) and turns consent into that SDK's own switches in
// OptIn / OptOut. An SDK the backend does not provide is skipped: its
// initialiser completes at once and its switches do nothing.
#pragma once

#include <string>

#include "engine/life.h"
#include "sdk/sdk_initializer.h"

namespace Veltmor::SDKManagement::Runtime {

// The ad-mediation SDK: user consent and do-not-sell.
class MaxInitializer : public SDKInitializer {
 public:
  explicit MaxInitializer(std::string name = "MaxInitializer") : SDKInitializer(std::move(name)) {}
  // Authored; a secret of the app's configuration: never logged.
  std::string _sdkKey;

  // Completes at once. When the consent step has not started the SDK (no
  // consent source), starts it and applies the flag once it reports in.
  trovik::Task<void> Initialize(bool isOptIn) override;
  void OptIn() override;
  void OptOut() override;
  int GetATPID() const override { return 1301; }
};

// The progression-analytics SDK: event submission.
class GameAnalyticsInitializer : public SDKInitializer {
 public:
  explicit GameAnalyticsInitializer(std::string name = "GameAnalyticsInitializer") : SDKInitializer(std::move(name)) {}
  trovik::Task<void> Initialize(bool isOptIn) override;
  void OptIn() override;
  void OptOut() override;
};

// The app-analytics SDK: analytics collection and the ad-personalisation
// user property. Completes once the SDK's dependency check has answered, or
// after DependencyTimeoutSeconds without an answer (then opted out).
class FirebaseInitializer : public SDKInitializer {
 public:
  static constexpr float DefaultDependencyTimeoutSeconds = 10.0f;
  static constexpr const char* AdPersonalizationProperty = "allow_personalized_ads";

  explicit FirebaseInitializer(std::string name = "FirebaseInitializer") : SDKInitializer(std::move(name)) {}
  // Authored; how long the dependency check may take.
  float _dependencyTimeoutSeconds = DefaultDependencyTimeoutSeconds;

  // Set once the dependency check has succeeded and the SDK's default app exists.
  static inline bool App = false;

  trovik::Task<void> Initialize(bool isOptIn) override;
  void OptIn() override;
  void OptOut() override;

 private:
  trovik::Life life_;  // the SDK's callback outlives no initialiser
};

// The social SDK: automatic event logging and limited data use, both only
// for a consent-region user. Completes when the SDK reports its start, or
// after _initTimeoutSeconds without it (then opted out, and logged failed).
class FaceBookInitializer : public SDKInitializer {
 public:
  static constexpr float PollSeconds = 0.1f;
  static constexpr float DefaultInitTimeoutSeconds = 5.0f;

  explicit FaceBookInitializer(std::string name = "FaceBookInitializer") : SDKInitializer(std::move(name)) {}
  // Authored; how long the SDK may take to report its start.
  float _initTimeoutSeconds = DefaultInitTimeoutSeconds;

  trovik::Task<void> Initialize(bool isOptIn) override;
  void OptIn() override;
  void OptOut() override;

 private:
  trovik::Life life_;
};

// The first attribution SDK: partner data sharing.
class AdjustInitializer : public SDKInitializer {
 public:
  explicit AdjustInitializer(std::string name = "AdjustInitializer") : SDKInitializer(std::move(name)) {}
  trovik::Task<void> Initialize(bool isOptIn) override;
  void OptIn() override;
  void OptOut() override;
  int GetATPID() const override { return 2822; }
};

// The second attribution SDK: started inside OptIn / OptOut, which connect
// again every time they run.
class TenjinInitializer : public SDKInitializer {
 public:
  static constexpr int PublicAppStoreType = 1;

  explicit TenjinInitializer(std::string name = "TenjinInitializer") : SDKInitializer(std::move(name)) {}
  // Authored; the SDK's API key, a secret: never logged.
  std::string _tenjinID;

  trovik::Task<void> Initialize(bool isOptIn) override;
  void OptIn() override;
  void OptOut() override;

 private:
  void Start(bool optIn);
};

// Calls OptIn when `isOptIn`, else OptOut.
void ApplyOptFlag(SDKInitializer& initializer, bool isOptIn);

}  // namespace Veltmor::SDKManagement::Runtime
