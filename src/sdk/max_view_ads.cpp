/*
 * Creates the banner and the medium rectangle in the SDK and turns their events into ad and
 * revenue reports. Each Initialize picks the id for the platform, and Show and Hide later name the
 * view by that id, so Initialize must run first. Without the SDK it stops once the id is stored,
 * adding no handlers, and Show and Hide do nothing. The banner reports loads, failures, clicks and
 * revenue; the rectangle reports revenue alone.
 */
#include "sdk/max_view_ads.h"

#include "sdk/ad_reports.h"
#include "sdk/sdk_service.h"

namespace Veltmor::SDKManagement::Runtime {

namespace platform = trovik::platform;

// --- banner -----------------------------------------------------------------------------

void MaxBannar::Initialize(const std::string& iOSID, const std::string& androidID) {
  _adID = RunsOnApplePlatform() ? iOSID : androidID;
  auto* sdk = SdkService<platform::AdMediationSdk>();
  if (!sdk) return;
  sdk->CreateBanner(_adID, _bannerPosition);
  // The colour call names the view by its id, so it follows the creation.
  sdk->SetBannerBackgroundColor(_adID, _backGroundColor);
  auto& events = sdk->events();
  // The handlers capture this, so they are wrapped with life_ to keep them from outliving the
  // unit.
  events.bannerLoaded.Add(
      WhileAlive(life_, [this](const std::string& id, const platform::AdInfo& i) { OnBannerAdLoadedEvent(id, i); }));
  events.bannerLoadFailed.Add(WhileAlive(
      life_, [this](const std::string& id, const platform::AdErrorInfo& e) { OnBannerAdLoadFailedEvent(id, e); }));
  events.bannerClicked.Add(
      WhileAlive(life_, [this](const std::string& id, const platform::AdInfo& i) { OnBannerAdClickedEvent(id, i); }));
  events.bannerRevenuePaid.Add(WhileAlive(
      life_, [this](const std::string& id, const platform::AdInfo& i) { OnBannerAdRevenuePaidEvent(id, i); }));
  events.bannerExpanded.Add(
      WhileAlive(life_, [this](const std::string& id, const platform::AdInfo& i) { OnBannerAdExpandedEvent(id, i); }));
  events.bannerCollapsed.Add(
      WhileAlive(life_, [this](const std::string& id, const platform::AdInfo& i) { OnBannerAdCollapsedEvent(id, i); }));
}

void MaxBannar::Show() {
  if (auto* sdk = SdkService<platform::AdMediationSdk>()) sdk->ShowBanner(_adID);
}

void MaxBannar::Hide() {
  if (auto* sdk = SdkService<platform::AdMediationSdk>()) sdk->HideBanner(_adID);
}

void MaxBannar::OnBannerAdLoadedEvent(const std::string&, const platform::AdInfo&) {
  // Each load counts as one show, since the banner has no separate display handler: a first load
  // and two refreshes give three Show events.
  SendAdEvent(platform::AdAction::Show, platform::AdType::Banner, _adPlacement);
}

void MaxBannar::OnBannerAdLoadFailedEvent(const std::string&, const platform::AdErrorInfo& error) {
  // A failed load is reported as a failed show. The duration is left out, as no timer runs for a
  // banner, and the SDK's error code is mapped to a reason for the report.
  SendAdEvent(platform::AdAction::FailedShow, platform::AdType::Banner, _adPlacement, std::nullopt,
              NoAdReasonForLoadError(error.code));
}

void MaxBannar::OnBannerAdClickedEvent(const std::string&, const platform::AdInfo&) {
  SendAdEvent(platform::AdAction::Clicked, platform::AdType::Banner, _adPlacement);
}

void MaxBannar::OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const platform::AdInfo& adInfo) {
  SendAdRevenueReport(AdFormat::Banner, adUnitId, adInfo);
}

// These two do nothing but are subscribed and virtual, so a derived unit can react by overriding
// them, without changing Initialize.
void MaxBannar::OnBannerAdExpandedEvent(const std::string&, const platform::AdInfo&) {}
void MaxBannar::OnBannerAdCollapsedEvent(const std::string&, const platform::AdInfo&) {}

// --- medium rectangle ---------------------------------------------------------------------

void MaxMRec::Initialize(const std::string& iOSID, const std::string& androidID) {
  _adID = RunsOnApplePlatform() ? iOSID : androidID;
  auto* sdk = SdkService<platform::AdMediationSdk>();
  if (!sdk) return;
  sdk->CreateMRec(_adID, _adViewPosition);
  sdk->events().mrecRevenuePaid.Add(
      WhileAlive(life_, [this](const std::string& id, const platform::AdInfo& i) { OnMRecRevenuePaidEvent(id, i); }));
}

void MaxMRec::Show() {
  if (auto* sdk = SdkService<platform::AdMediationSdk>()) sdk->ShowMRec(_adID);
}

void MaxMRec::Hide() {
  if (auto* sdk = SdkService<platform::AdMediationSdk>()) sdk->HideMRec(_adID);
}

void MaxMRec::OnMRecRevenuePaidEvent(const std::string& adUnitId, const platform::AdInfo& adInfo) {
  // The id passed on is the one the event carries, not _adID; the format tells the report which
  // kind of ad paid.
  SendAdRevenueReport(AdFormat::MRec, adUnitId, adInfo);
}

}  // namespace Veltmor::SDKManagement::Runtime
