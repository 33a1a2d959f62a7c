// Stand-ins for the SDK-management assets: initialisers that record what they
// were told, a consent source with a chosen answer, and a small two-scene
// build (the start-up scene, then an empty next scene).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "sdk/analytics_manager.h"
#include "sdk/mobile_ads_manager.h"
#include "sdk/privacy_check_tool.h"
#include "sdk/privacy_manager.h"
#include "sdk/sdk_assets.h"
#include "sdk/sdk_initialize.h"
#include "sdk/sdk_initializer.h"
#include "sdk/sdk_load_scene_manager.h"

namespace trovik::test {

namespace sdk = Veltmor::SDKManagement::Runtime;

// How a fake initialiser's Initialize behaves.
enum class StartKind { Immediate, AfterSeconds, ThrowsAtCall, FailsInTask, OptThrows };

// Initialize has two ways to fail, and code that starts initialisers has to cope with both: an
// exception from the call itself, or one from inside the returned task.
class FakeInitializer : public sdk::SDKInitializer {
 public:
  FakeInitializer(std::string name, int atpId, StartKind kind = StartKind::Immediate, float seconds = 0)
      : SDKInitializer(std::move(name)), atpId_(atpId), kind_(kind), seconds_(seconds) {}

  // Deliberately not a coroutine: with ThrowsAtCall the exception leaves before a Task exists.
  // Making this a coroutine would turn that kind into the same failure as FailsInTask.
  Task<void> Initialize(bool isOptIn) override {
    if (kind_ == StartKind::ThrowsAtCall) throw std::runtime_error("no SDK");
    return Run(isOptIn);
  }
  void OptIn() override {
    // Recorded before the throw, so a refused call still shows up in calls.
    calls.push_back("OptIn");
    if (kind_ == StartKind::OptThrows) throw std::runtime_error("refused");
  }
  void OptOut() override {
    calls.push_back("OptOut");
    if (kind_ == StartKind::OptThrows) throw std::runtime_error("refused");
  }
  int GetATPID() const override { return atpId_; }

  std::vector<bool> initializeFlags;
  std::vector<std::string> calls;

 private:
  Task<void> Run(bool isOptIn) {
    // Comes before the wait and the failure, so the flag is kept whatever the start does next.
    // AfterSeconds then goes on to the opt call, while FailsInTask never reaches it.
    initializeFlags.push_back(isOptIn);
    if (kind_ == StartKind::AfterSeconds) co_await WaitSeconds{seconds_};
    if (kind_ == StartKind::FailsInTask) throw std::runtime_error("start failed");
    if (isOptIn)
      OptIn();
    else
      OptOut();
  }

  int atpId_;
  StartKind kind_;
  float seconds_;
};

class FakeCheckTool : public sdk::PrivacyCheckTool {
 public:
  explicit FakeCheckTool(sdk::PrivacyManager::PrivacyData answer) : answer_(std::move(answer)) {}
  Task<sdk::PrivacyManager::PrivacyData> CheckTarget(std::vector<int> atpIDList) override {
    askedAtStart = atpIDList;
    co_return answer_;
  }
  Task<sdk::PrivacyManager::PrivacyData> LoadAndShowCmpFlow(std::vector<int>) override {
    ++reopened;
    // Keeps the flow pending for about six frames at 60 a second. reopenAnswer is read only after
    // the wait, so a test may still set it while the flow is open.
    co_await WaitSeconds{0.1f};
    co_return reopenAnswer ? *reopenAnswer : answer_;
  }
  // Reads the start-up answer even after a reopen, because reopenAnswer is never copied into
  // answer_.
  bool GetAdditionalConsentStatus(int atpID) override { return answer_.IsOptIn(atpID, true); }

  std::vector<int> askedAtStart;
  int reopened = 0;
  // When empty, a reopened flow gives the start-up answer again.
  std::optional<sdk::PrivacyManager::PrivacyData> reopenAnswer;

 private:
  sdk::PrivacyManager::PrivacyData answer_;
};

// Ready at all times, but the show methods drop their actions: code that waits for a close or
// reward callback from this adapter gets none.
class CountingAds : public sdk::MobileAdsSDKAdapter {
 public:
  void Initialize() override { ++initialized; }
  void HideBanner() override {}
  void ShowBanner() override {}
  void ShowMRec() override {}
  void HideMRec() override {}
  void ShowInter(sdk::Action) override {}
  void ShowReward(sdk::Action, sdk::Action) override {}
  bool IsReadyReward() override { return true; }
  bool IsReadyInter() override { return true; }
  void ResetInterval() override {}
  int initialized = 0;
};

// Build index 0: a root carrying SDKLoadSceneManager; index 1: "Next", empty.
class BootSceneSource : public SceneSource {
 public:
  int sceneCount() const override { return 2; }
  std::string sceneName(int buildIndex) const override { return buildIndex == 0 ? "Boot" : "Next"; }
  bool Build(Engine&, int buildIndex, Scene& scene) override {
    if (buildIndex == 0) {
      auto root = std::make_unique<Node>("SDKLoadSceneManager");
      root->AddComponent<sdk::SDKLoadSceneManager>();
      scene.roots.push_back(std::move(root));
    }
    return true;
  }
};

// Forgets every process-wide piece of the SDK layer.
inline void ResetSdkLayer() {
  // These statics outlive an engine, so making a new engine alone does not clear them. State newly
  // added to the SDK layer has to be reset here too.
  sdk::SdkAssets::Clear();
  sdk::SDKInitialize::Reset();
  sdk::PrivacyManager::Reset();
  sdk::SDKLoadSceneManager::OnInitializedSDK.clear();
  sdk::MobileAdsManager::Reset();
  sdk::AnalyticsManager::Reset();
}

}  // namespace trovik::test
