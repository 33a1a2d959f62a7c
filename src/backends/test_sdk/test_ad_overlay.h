// What the test mediation SDK puts on screen: its consent dialog and its
// ads, as engine nodes on one root drawn above every scene ("TestSdkOverlay",
// kept across scene loads). Names are stable so scripts can tap them and
// tests can find them (listed in test_sdks.h). Knows nothing of the SDK's
// state: the SDK tells it what to show and hears back through the actions.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/life.h"
#include "engine/math.h"
#include "engine/node.h"
#include "platform/ad_mediation_sdk.h"
#include "platform/device.h"

namespace trovik {
class Engine;
}

namespace trovik::testsdk {

struct OverlayActions {
  std::function<void()> acceptAll, rejectAll, choose, confirm;
  std::function<void(int vendorId)> toggleVendor;
  std::function<void()> closeInterstitial, clickInterstitial;
  std::function<void()> closeRewarded, clickRewarded;
  std::function<void()> clickBanner;
};

class TestAdOverlay {
 public:
  // Drawn above everything a scene authors.
  static constexpr int kSortOrder = 30000;
  static constexpr const char* kRootName = "TestSdkOverlay";

  // Builds the root and every element (all hidden). `guard` is the life of
  // the SDK: actions do nothing once it has ended.
  void Build(Engine& engine, const Life& guard, OverlayActions actions);
  bool built() const { return static_cast<bool>(root_); }
  Node* root() const { return root_.get(); }

  // The dialog: the first page (accept all / reject all / choose), or the
  // vendor page with the toggles' current values.
  void ShowConsentDialog();
  void ShowVendorPage(const std::map<int, bool>& toggles);
  void HideConsentDialog();
  bool consentDialogShown() const;
  bool vendorPageShown() const;

  // A banner or MREC view: shown at its position; its ad drawn when it holds one.
  void SetBanner(bool shown, bool hasAd, platform::AdViewPosition position, platform::AdColor background);
  void SetMRec(bool shown, bool hasAd, platform::AdViewPosition position);

  void ShowInterstitial();
  void ShowInterstitialClose();
  void HideInterstitial();
  // The rewarded video with `secondsLeft` on its countdown; once finished the
  // countdown says so and the close button reads "Close".
  void ShowRewarded(int secondsLeft);
  void SetRewardedCountdown(int secondsLeft, bool finished);
  void HideRewarded();

 private:
  Node& MakePanel(Node& parent, const std::string& name, Vec2 size, Vec2 position, Color color);
  Node& MakeLabel(Node& parent, const std::string& name, const std::string& text, Vec2 size, Vec2 position,
                  float fontSize, Color color);
  Node& MakeButton(Node& parent, const std::string& name, const std::string& text, Vec2 size, Vec2 position,
                   Color color, std::function<void()> action);
  void BuildConsentDialog(Node& root);
  void BuildBanner(Node& root);
  void BuildMRec(Node& root);
  void BuildInterstitial(Node& root);
  void BuildRewarded(Node& root);
  static void PlaceAt(Node& node, Vec2 size, platform::AdViewPosition position, Vec2 canvas);
  std::function<void()> Guarded(const std::function<void()>& action) const;

  Engine* engine_ = nullptr;
  std::weak_ptr<void> guard_;
  OverlayActions actions_;
  bool japanese_ = false;
  Ref<Node> root_;
  Ref<Node> dialog_, firstPage_, vendorPage_, vendor1301_, vendor2822_;
  Ref<Node> banner_, bannerAd_, mrec_, mrecAd_;
  Ref<Node> interstitial_, interstitialClose_;
  Ref<Node> rewarded_, rewardedCountdown_, rewardedClose_;
};

}  // namespace trovik::testsdk
