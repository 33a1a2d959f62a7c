// The user's consent for the whole run, and per outside SDK whether it may
// treat the user as opted in.
//
// The consent comes from the consent source found under "Privacy" (the first
// PrivacyCheckTool there). Without one, Initialize builds the default record:
// outside any consent region, no tracking authorisation, no per-vendor answers.
// Every query answers false until Initialize has completed.
#pragma once

#include <map>
#include <memory>
#include <optional>

#include "engine/task.h"

namespace Veltmor::SDKManagement::Runtime {

class PrivacyCheckTool;

class PrivacyManager {
 public:
  // The consent record.
  class PrivacyData {
   public:
    PrivacyData(bool isIos, bool isGDPRUser, bool isATTAuthorized, std::map<int, bool> additionalConsentStatus)
        : IsIos(isIos),
          IsGDPRUser(isGDPRUser),
          IsATTAuthorized(isATTAuthorized),
          AdditionalConsentStatus(std::move(additionalConsentStatus)) {}

    // Whether the SDK of provider `atpID` may count the user as opted in: on
    // the Apple platform the tracking authorisation decides; outside consent
    // regions in a release build every SDK is; otherwise only a provider the
    // user consented to.
    bool IsOptIn(int atpID, bool developmentBuild) const;
    // The same, asking the running engine for the build kind.
    bool IsOptIn(int atpID) const;

    bool IsIos;
    bool IsGDPRUser;
    bool IsATTAuthorized;
    std::map<int, bool> AdditionalConsentStatus;
  };

  // Obtains the consent record: from the consent source when there is one
  // (asked with SDKInitialize::ATPList), else the default record.
  static trovik::Task<void> Initialize();
  // Shows the consent flow again and applies the new answers to every loaded
  // initialiser. Does nothing without a consent source.
  static trovik::Task<void> ReOpenCmpFlow();
  // Pushes the current consent to every initialiser of SDKInitialize, in
  // order, with one "{name} Opt is {True|False}" line each. An initialiser
  // whose switch throws is logged and the others still get the new consent.
  static void SetOpt();

  static bool IsOptIn(int atpID);
  static bool IsIos();
  static bool IsGDPRUser();
  static bool IsEUUser();
  static bool IsCalifolniaUser();
  static bool IsRequireOptCheck();
  static bool IsRequireAtt();

  // Whether Initialize has completed.
  static bool HasData() { return playerPrivacyData().has_value(); }
  static const std::optional<PrivacyData>& Data() { return playerPrivacyData(); }

  // Back to the state of a fresh process (tests).
  static void Reset();

 private:
  static std::optional<PrivacyData>& playerPrivacyData();
  static std::shared_ptr<PrivacyCheckTool>& checkTool();
};

}  // namespace Veltmor::SDKManagement::Runtime
