// The script's hold on the test ad-mediation SDK (`ads` lines): whether ads
// are loadable, the full-screen ad on screen, the rewarded video's end.
#pragma once

#include "backends/test_sdk/test_sdks.h"

namespace trovik::runner {

class RunnerAds {
 public:
  explicit RunnerAds(testsdk::TestSdks& sdks) : sdks_(sdks) {}

  // `ads ready` / `ads unready`: every format's loads fill and an ad is held
  // now, or loaded ads are dropped and loads find no fill.
  void setReady(bool ready) {
    sdks_.SetAdsReady(ready);
    ready_ = ready;
  }
  // The last `ads ready` or `ads unready`; false before either.
  bool ready() const { return ready_; }
  // An interstitial or rewarded ad is on screen.
  bool showing() const { return sdks_.fullScreenAdShowing(); }
  // `ads close`: false when no full-screen ad is on screen.
  bool Close() { return sdks_.CloseFullScreenAd(); }
  // `ads reward`: the rewarded ad on screen plays to its end; false when none.
  bool GrantReward() { return sdks_.FinishRewardedAd(); }

 private:
  testsdk::TestSdks& sdks_;
  bool ready_ = false;
};

}  // namespace trovik::runner
