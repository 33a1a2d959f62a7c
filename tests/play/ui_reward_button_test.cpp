// Watch-video buttons: the look follows isActive, a tap with no video ready
// fires the no-reward reaction, a tap with one plays it with the music paused
// (sound effects keep playing) until it closes, and the Game scene's hint
// panel reacts as authored.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "play/reward_button.h"
#include "sdk/analytics_manager.h"
#include "sdk/analytics_sdk_adapter.h"
#include "sdk/mobile_ads_manager.h"
#include "sdk/mobile_ads_sdk_adapter.h"
#include "support/engine_fixture.h"
#include "ui_game_scene.h"

namespace trovik::test {
namespace {

using TrovikEditor::RewardButton;
using Veltmor::SDKManagement::Runtime::Action;
using Veltmor::SDKManagement::Runtime::MobileAdsManager;
using Veltmor::SDKManagement::Runtime::MobileAdsSDKAdapter;

// An ad provider whose rewarded video is ready on demand and whose answers the
// test gives by hand.
class FakeAds : public MobileAdsSDKAdapter {
 public:
  // IsReadyReward reads this on every call, so a test can change whether a video is ready after
  // the fake is bound.
  bool rewardReady = false;
  int rewardShows = 0;
  // These hold the callbacks of the latest ShowReward. A second show overwrites them, so a test
  // answers one video before it taps for the next.
  Action reward, close;
  void Initialize() override {}
  void HideBanner() override {}
  void ShowBanner() override {}
  void ShowMRec() override {}
  void HideMRec() override {}
  void ShowInter(Action) override {}
  // Nothing is answered here. Storing the callbacks lets a test stop between the show, the grant
  // and the close, and check the state at each point.
  void ShowReward(Action rewardAction, Action closeAction) override {
    ++rewardShows;
    reward = std::move(rewardAction);
    close = std::move(closeAction);
  }
  bool IsReadyReward() override { return rewardReady; }
  bool IsReadyInter() override { return false; }
  void ResetInterval() override {}
};

// Each call makes a new Sprite, so comparing handles tells pictures apart by identity and not by
// path.
SpriteHandle ButtonSprite(const std::string& path) { return std::make_shared<Sprite>(Sprite{path, {}, 4, 4}); }

// Builds one canvas with a single button and counts its two events, so each test can check which
// reaction fired and how often.
class RewardButtons : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The ads facade is reached through static calls, so it is reset before and after each test.
    // Otherwise a provider bound by one test could still answer in the next.
    MobileAdsManager::Reset();
    Node& root = engine->CreateRoot("Canvas");
    buttonNode = &root.AddChild("WatchVideo");
    buttonNode->setSize({400, 100});
    // Built hidden and shown once its picture is set, as the scene's buttons
    // are: showing the node is what draws it.
    buttonNode->SetActive(false);
    button = &buttonNode->AddComponent<RewardButton>();
    buttonNode->setAcceptsPointer(true);
    button->normal = ButtonSprite("video.png");
    buttonNode->SetActive(true);
    button->OnReward.AddListener([this] { ++rewards; });
    button->OnNoReward.AddListener([this] { ++noRewards; });
    StepFrames(1);
  }
  void TearDown() override {
    MobileAdsManager::Reset();
    EngineFixture::TearDown();
  }
  // Press and release each get a frame of their own, so the engine handles them as separate steps
  // of one tap. The position is read from the node, so this must not be called once the button has
  // been destroyed.
  void TapButton() {
    engine->input().Press(buttonNode->canvasPosition());
    StepFrames(1);
    engine->input().Release(buttonNode->canvasPosition());
    StepFrames(1);
  }
  // The facade and the test share the same fake. The returned handle is how a test counts the
  // shows and fires the stored callbacks.
  std::shared_ptr<FakeAds> BindAds(bool ready) {
    auto ads = std::make_shared<FakeAds>();
    ads->rewardReady = ready;
    MobileAdsManager::SetAction(ads);
    return ads;
  }
  // Dereferences the image without a check, so the button must have been given one before this is
  // called.
  Color Colour() const { return buttonNode->image()->color; }

  Node* buttonNode = nullptr;
  RewardButton* button = nullptr;
  int rewards = 0;
  int noRewards = 0;
};

TEST_F(RewardButtons, WithTheAdsFacadeUnboundATapFiresTheNoRewardReactionAtOnce) {
  TapButton();
  EXPECT_EQ(noRewards, 1);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(audio->paused());
}

TEST_F(RewardButtons, WithNoVideoReadyATapFiresTheNoRewardReactionAndPausesNothing) {
  auto ads = BindAds(false);
  TapButton();
  EXPECT_EQ(ads->rewardShows, 0);
  EXPECT_EQ(noRewards, 1);
  EXPECT_FALSE(audio->paused());
}

// SetActive on the component only turns isActive off; the node stays shown and still receives the
// taps. The two taps cover both branches an enabled button could take: playing a video and firing
// the no-reward reaction.
TEST_F(RewardButtons, ADisabledButtonIgnoresTapsEvenWithAVideoReady) {
  auto ads = BindAds(true);
  button->SetActive(false);
  TapButton();
  // With the provider gone an enabled button would fire OnNoReward, so the second tap shows that
  // the disabled state is honoured on that path too.
  MobileAdsManager::SetAction(nullptr);
  TapButton();
  EXPECT_EQ(ads->rewardShows, 0);
  EXPECT_EQ(noRewards, 0);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(audio->paused());
}

TEST_F(RewardButtons, AReadyVideoPlaysWithMusicPausedTheRewardFiresOnlyWhenGrantedAndMusicResumesOnClose) {
  auto ads = BindAds(true);
  TapButton();
  ASSERT_EQ(ads->rewardShows, 1);
  EXPECT_EQ(noRewards, 0);
  EXPECT_EQ(rewards, 0) << "nothing is granted before the video says so";
  EXPECT_TRUE(audio->pauseState().bgm);
  EXPECT_FALSE(audio->pauseState().se) << "sound effects keep playing under the video";
  EXPECT_FALSE(audio->pauseState().application);
  // The grant arrives while the video is still open. It counts the reward but leaves the music
  // paused, because only the close callback ends the pause.
  ads->reward();
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(audio->pauseState().bgm);
  ads->close();
  EXPECT_FALSE(audio->paused());
}

TEST_F(RewardButtons, AVideoClosedWithoutARewardOnlyBringsTheMusicBack) {
  auto ads = BindAds(true);
  TapButton();
  EXPECT_TRUE(audio->pauseState().bgm);
  ads->close();
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(audio->paused());
}

// The provider still holds both callbacks after the button is destroyed. They must not reach the
// dead component, yet closing still has to lift the music pause, or the game would stay silent.
TEST_F(RewardButtons, AnswersAfterTheButtonIsGoneStillResumeTheMusicAndGrantNothing) {
  auto ads = BindAds(true);
  TapButton();
  buttonNode->Destroy();
  // Destruction takes effect at the end of the frame, so one step is needed before the late
  // answers are given.
  StepFrames(1);
  ads->reward();
  ads->close();
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(audio->paused());
}

TEST_F(RewardButtons, TheLookFollowsIsActiveAndIsRedrawnWheneverTheButtonIsShown) {
  EXPECT_EQ(buttonNode->image()->sprite, button->normal) << "drawn when first shown";
  EXPECT_EQ(Colour(), RewardButton::kEnabledColor);
  button->SetActive(false);
  // Literal colours are used here so that a change to the button's colour constants is noticed:
  // disabled is half grey at full opacity, enabled is plain white.
  EXPECT_EQ(Colour(), (Color{0.5f, 0.5f, 0.5f, 1}));
  button->SetActive(true);
  EXPECT_EQ(Colour(), (Color{1, 1, 1, 1})) << "white at once";

  buttonNode->SetActive(false);
  // Writing the field directly goes around SetActive, so the image keeps its old colour and sprite
  // until the node is shown again.
  button->isActive = false;
  const SpriteHandle later = ButtonSprite("later.png");
  button->normal = later;
  EXPECT_EQ(Colour(), RewardButton::kEnabledColor) << "nothing redraws a hidden button";
  buttonNode->SetActive(true);
  EXPECT_EQ(Colour(), RewardButton::kDisabledColor);
  EXPECT_EQ(buttonNode->image()->sprite, later);
}

// --- the Game scene's hint panel ---------------------------------------------------------------

class HintPanel : public UiGameScene {
 protected:
  // Shows the panel directly, without the HUD button, after localising it with an empty level.
  // Tests that need real stage texts use OpenOnFirstStage instead.
  void Open() {
    StartGame();
    LoadGame();
    ui->Localize(TrovikEditor::LevelData{});
    Get("Canvas/UI/HintPanel").SetActive(true);
    StepFrames(1);
  }
  // The first bundled stage, with the panel opened by the HUD's hint button
  // as a player would (the first tutorial is tapped away first).
  void OpenOnFirstStage() {
    StartGame();
    LoadGame(0);
    StepFrames(5);
    Tap("Canvas/Tutorial1Canvas");
    Tap("Canvas/UI/HintButton");
    ASSERT_TRUE(Get("Canvas/UI/HintPanel").activeSelf());
  }
  // The name must be a direct child of the panel that carries a RewardButton, since the component
  // is dereferenced unchecked.
  RewardButton& Video(const char* name) {
    return *Get(std::string("Canvas/UI/HintPanel/") + name).GetComponent<RewardButton>();
  }
};

TEST_F(HintPanel, TheHintButtonOpensAndTheCloseButtonClosesIt) {
  StartGame();
  LoadGame();
  Node& panel = Get("Canvas/UI/HintPanel");
  EXPECT_FALSE(panel.activeSelf());
  Tap("Canvas/UI/HintButton");
  EXPECT_TRUE(panel.activeSelf());
  Tap("Canvas/UI/HintPanel/CloseButton");
  EXPECT_FALSE(panel.activeSelf());
}

TEST_F(HintPanel, TheFailWindowsHintButtonOpensThePanelOverTheWindow) {
  StartGame();
  LoadGame();
  ui->GameOver(nullptr);
  Tap("Canvas/UI/GameOverWindow/HintButton");
  Node& panel = Get("Canvas/UI/HintPanel");
  EXPECT_TRUE(panel.activeSelf());
  Node& close = Get("Canvas/UI/HintPanel/CloseButton");
  // The hit test returns the topmost node that takes the press. Getting the panel's own close
  // button proves that the panel lies above the fail window.
  EXPECT_EQ(engine->HitTest(close.canvasPosition()), &close);
}

TEST_F(HintPanel, OnlyTheHintVideoIsOfferedAtFirst) {
  Open();
  EXPECT_TRUE(Video("HintVideoButton").isActive);
  EXPECT_FALSE(Video("AnswerVideoButton").isActive);
  EXPECT_EQ(Get("Canvas/UI/HintPanel/AnswerVideoButton").image()->color, RewardButton::kDisabledColor);
  EXPECT_FALSE(Get("Canvas/UI/HintPanel/HintText").activeSelf());
  EXPECT_FALSE(Get("Canvas/UI/HintPanel/AnswerText").activeSelf());
  EXPECT_TRUE(Get("Canvas/UI/HintPanel/HintLock").activeSelf());
  EXPECT_TRUE(Get("Canvas/UI/HintPanel/AnswerLock").activeSelf());
}

TEST_F(HintPanel, WithoutAVideoTheLocalisedNoticeShowsForAWhileAndNothingIsRevealed) {
  Open();
  Tap("Canvas/UI/HintPanel/HintVideoButton");
  Node& notice = Get("Canvas/UI/HintPanel/NoVideoMessage");
  EXPECT_TRUE(notice.activeSelf());
  EXPECT_EQ(Get("Canvas/UI/HintPanel/NoVideoMessage/NoVideoText").text()->text, "[en] no video");
  EXPECT_FALSE(Get("Canvas/UI/HintPanel/HintText").activeSelf());
  // At 60 headless frames a second, the notice is still up after one second and gone after 130
  // frames, a little over two seconds.
  StepFrames(60);
  EXPECT_TRUE(notice.activeSelf());
  StepFrames(70);
  EXPECT_FALSE(notice.activeSelf());
}

// Keeps the names of the design events the game reports.
class DesignEvents : public Veltmor::SDKManagement::Runtime::AnalyticsSDKAdapter {
 public:
  // Names are kept in the order reported, duplicates included, so an exact comparison also catches
  // an event sent twice.
  std::vector<std::string> names;
  void StartEvent(int) override {}
  void FailedEvent(int) override {}
  void CompleteEvent(int) override {}
  void DesignEvent(const std::string& name) override { names.push_back(name); }
  void StartEvent(const std::string&) override {}
  void FailedEvent(const std::string&) override {}
  void CompleteEvent(const std::string&) override {}
  void SetCustomDimension01(const std::string&) override {}
  void SetCustomDimension02(const std::string&) override {}
  void SetCustomDimension03(const std::string&) override {}
  // Every remote config call answers that nothing is ready or set, so this fake feeds no
  // configured value into the scene.
  std::optional<std::string> GetRemoteConfigsValueAsString(const std::string&) override { return std::nullopt; }
  std::optional<std::string> GetRemoteConfigsValueAsString(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  bool IsRemoteConfigsReady() override { return false; }
  std::optional<std::string> GetRemoteConfigsContentAsString() override { return std::nullopt; }
};

TEST_F(HintPanel, AGrantedHintShowsTheHintTextReportsItAndOffersTheAnswerVideo) {
  auto ads = std::make_shared<FakeAds>();
  ads->rewardReady = true;
  OpenOnFirstStage();
  auto events = std::make_shared<DesignEvents>();
  Veltmor::SDKManagement::Runtime::AnalyticsManager::SetAction(events);
  events->names.clear();  // what waited for the binding (the first-open event)
  // The provider is bound after the panel is already open, so the tap works only if readiness is
  // asked for at that moment.
  MobileAdsManager::SetAction(ads);
  Tap("Canvas/UI/HintPanel/HintVideoButton");
  ASSERT_EQ(ads->rewardShows, 1);
  ads->reward();
  ads->close();
  EXPECT_TRUE(Get("Canvas/UI/HintPanel/HintText").activeSelf());
  EXPECT_FALSE(Get("Canvas/UI/HintPanel/HintLock").activeSelf()) << "the hint's lock gives way to its text";
  EXPECT_TRUE(Get("Canvas/UI/HintPanel/AnswerLock").activeSelf());
  EXPECT_TRUE(Video("AnswerVideoButton").isActive);
  EXPECT_EQ(Get("Canvas/UI/HintPanel/AnswerVideoButton").image()->color, RewardButton::kEnabledColor);
  EXPECT_FALSE(Get("Canvas/UI/HintPanel/AnswerText").activeSelf());

  // The answer button was disabled until the hint was granted. This tap makes the fake store new
  // callbacks, so the calls below answer the second video and not the first.
  Tap("Canvas/UI/HintPanel/AnswerVideoButton");
  ASSERT_EQ(ads->rewardShows, 2);
  ads->reward();
  ads->close();
  EXPECT_TRUE(Get("Canvas/UI/HintPanel/AnswerText").activeSelf());
  EXPECT_FALSE(Get("Canvas/UI/HintPanel/AnswerLock").activeSelf());
  EXPECT_EQ(Get("Canvas/UI/HintPanel/HintText").text()->text, "Take a look at the flower pot.");
  // The whole list is compared, so each grant must report exactly one event, with the hint first
  // and the stage name as suffix.
  EXPECT_EQ(events->names, (std::vector<std::string>{"ViewHint:Stage001", "ViewAnswer:Stage001"}));
  for (const LogLine& line : Log::Get().Lines())
    EXPECT_EQ(line.text.find("RewardButton.On"), std::string::npos) << "every authored reaction resolves: " << line.text;
}

}  // namespace
}  // namespace trovik::test
