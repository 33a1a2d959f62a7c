// The attribution SDK that takes the game's custom events (the second of the
// two attribution SDKs the app starts). The service is the SDK instance for
// the app's configured API key: the key is part of the SDK's configuration,
// set up where the SDK is started, so the game never handles it. Reached
// through engine.service<AttributionSdk>(); absent means skip.
#pragma once

#include <string>

namespace trovik::platform {

class AttributionSdk {
 public:
  virtual ~AttributionSdk() = default;
  virtual void SendEvent(const std::string& eventName) = 0;

  // Start-up and consent, called by the SDK's initialiser. `UseApiKey`
  // selects the instance for the app's key (a secret: never logged).
  virtual void UseApiKey(const std::string& /*apiKey*/) {}
  // The app-store type of the build (1: the platform's public store).
  virtual void SetAppStoreType(int /*appStoreType*/) {}
  virtual void OptIn() {}
  virtual void OptOut() {}
  virtual void Connect() {}
  // Makes the SDK take the ad-mediation SDK's impression-level revenue data.
  virtual void SubscribeMediationImpressions() {}
};

}  // namespace trovik::platform
