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
};

}  // namespace trovik::platform
