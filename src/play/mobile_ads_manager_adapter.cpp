/*
 * Forwards the game's ad calls to the static MobileAdsManager, keeping no state and adding no
 * checks of its own.
 */
#include "play/mobile_ads_manager_adapter.h"

namespace TrovikEditor {

using Veltmor::SDKManagement::Runtime::MobileAdsManager;

void MobileAdsManagerAdapter::ShowBanner() { MobileAdsManager::ShowBanner(); }
void MobileAdsManagerAdapter::HideBanner() { MobileAdsManager::HideBanner(); }
void MobileAdsManagerAdapter::ShowMRec() { MobileAdsManager::ShowMRec(); }
void MobileAdsManagerAdapter::HideMRec() { MobileAdsManager::HideMRec(); }
// Readiness is not tested here, so LevelManager asks IsReadyInter before it pauses the audio and
// passes the close action that resumes it.
void MobileAdsManagerAdapter::ShowInter(Action closeAction) { MobileAdsManager::ShowInter(std::move(closeAction)); }
void MobileAdsManagerAdapter::ShowReward(Action rewardAction, Action closeAction) {
  MobileAdsManager::ShowReward(std::move(rewardAction), std::move(closeAction));
}
bool MobileAdsManagerAdapter::IsReadyInter() { return MobileAdsManager::IsReadyInter(); }
bool MobileAdsManagerAdapter::IsReadyReward() { return MobileAdsManager::IsReadyReward(); }

}  // namespace TrovikEditor
