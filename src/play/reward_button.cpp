#include "play/reward_button.h"

#include <memory>

#include "engine/engine.h"
#include "engine/node.h"
#include "play/mobile_ads_manager_adapter.h"

namespace TrovikEditor {

void RewardButton::SetVisual() {
  trovik::Image& image = node().EnsureImage();
  image.sprite = normal;
  image.color = isActive ? kEnabledColor : kDisabledColor;
}

void RewardButton::SetActive(bool value) {
  isActive = value;
  SetVisual();
}

void RewardButton::OnPointerClick(const trovik::PointerEvent&) {
  if (!isActive) return;
  if (!MobileAdsManagerAdapter::IsReadyReward()) {
    OnNoReward.Invoke("RewardButton.OnNoReward");
    return;
  }
  // Only the music stops for the video; sound effects keep playing. The
  // video's answers may come after this scene is gone: the reward reaches the
  // button only while it lives, and the music comes back in any case.
  std::shared_ptr<trovik::platform::Audio> audio = engine().services().audio;
  if (audio) audio->PauseBgm();
  trovik::Ref<RewardButton> self = ref<RewardButton>();
  MobileAdsManagerAdapter::ShowReward(
      [self] {
        if (RewardButton* button = self.get()) button->OnReward.Invoke("RewardButton.OnReward");
      },
      [audio] {
        if (audio) audio->ResumeBgm();
      });
}

}  // namespace TrovikEditor
