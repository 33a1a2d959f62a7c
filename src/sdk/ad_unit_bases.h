// The four kinds of ad unit an ads adapter drives, one per ad format. Each
// Initialize receives the unit id for the Apple mobile platform and the one
// for every other platform, and uses the one of the platform it runs on.
#pragma once

#include <string>

#include "sdk/mobile_ads_sdk_adapter.h"

namespace Veltmor::SDKManagement::Runtime {

class BannarAd {
 public:
  virtual ~BannarAd() = default;
  virtual void Initialize(const std::string& iOSID, const std::string& androidID) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

class InterAd {
 public:
  virtual ~InterAd() = default;
  virtual void Initialize(const std::string& iOSID, const std::string& androidID) = 0;
  virtual void Show(Action closeAction) = 0;
  virtual bool Ready() = 0;
};

class MRecAd {
 public:
  virtual ~MRecAd() = default;
  virtual void Initialize(const std::string& iOSID, const std::string& androidID) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

class RewardAd {
 public:
  virtual ~RewardAd() = default;
  virtual void Initialize(const std::string& iOSID, const std::string& androidID) = 0;
  virtual void Show(Action rewardAction, Action closeAction) = 0;
  virtual bool Ready() = 0;
};

}  // namespace Veltmor::SDKManagement::Runtime
