// The review prompt and its hand-off to the platform's in-app review, through
// the Game scene's own buttons.
#include <string>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "ui_game_scene.h"

namespace trovik::test {
namespace {

// Drives the review prompt by its real buttons and reads the outcome from the call log that
// StartGame creates.
class ReviewPanel : public UiGameScene {
 protected:
  // Flattens each recorded call into one string of interface, operation and JSON arguments, so a
  // single comparison covers the number, order and arguments of the calls.
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const auto& c : sdkCalls->calls()) out.push_back(c.interface + "." + c.operation + " " + c.args.dump());
    return out;
  }
  Node& Panel() { return Get("Canvas/UI/ReviewPanel"); }
};

TEST_F(ReviewPanel, ItIsShownTogetherWithTheClearWindowOutsideTheQueue) {
  StartGame();
  LoadGame();
  EXPECT_FALSE(Panel().activeSelf());
  ui->OpenReviewPanel();
  // The clear window opens while the review panel is already up; neither waits for the other to
  // close.
  ui->GameClear(nullptr);
  EXPECT_TRUE(Panel().activeSelf());
  EXPECT_TRUE(Get("Canvas/UI/GameClearWindow").activeSelf());
  // Drawn over the clear window: its button is what a press there reaches.
  Node& button = Get("Canvas/UI/ReviewPanel/ReviewButton");
  EXPECT_EQ(engine->HitTest(button.canvasPosition()), &button);
}

TEST_F(ReviewPanel, TheCloseButtonHidesItWithoutAnyReviewRequest) {
  StartGame();
  LoadGame();
  ui->OpenReviewPanel();
  Tap("Canvas/UI/ReviewPanel/CloseButton");
  // Gives a wrongly started request some frames to show up in the log before it is checked to be
  // empty.
  StepFrames(5);
  EXPECT_FALSE(Panel().activeSelf());
  EXPECT_TRUE(sdkCalls->calls().empty());
}

TEST_F(ReviewPanel, TheReviewButtonHidesItRequestsTheFlowAndLaunchesItWithWhatTheRequestGave) {
  StartGame();
  LoadGame();
  ui->OpenReviewPanel();
  Tap("Canvas/UI/ReviewPanel/ReviewButton");
  // Checked before further frames run: the panel closes with the tap and does not wait for the
  // platform's answer.
  EXPECT_FALSE(Panel().activeSelf());
  StepFrames(3);
  // The launch must carry review-1, the value the recording service handed out for the request,
  // which shows that the answer is passed on.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"StoreReview.RequestReviewFlow []",
                                               "StoreReview.LaunchReviewFlow [\"review-1\"]"}));
}

TEST_F(ReviewPanel, ARefusedRequestEndsTheFlowSilently) {
  StartGame();
  LoadGame();
  // Set before the tap, so that the request fails and no launch may follow it.
  storeReview->setRequestError("quota exceeded");
  ui->OpenReviewPanel();
  Tap("Canvas/UI/ReviewPanel/ReviewButton");
  StepFrames(3);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"StoreReview.RequestReviewFlow []"}));
  EXPECT_FALSE(Panel().activeSelf());
  // A refusal is an ordinary outcome, so it may be logged at a lower level but not as an error.
  for (const LogLine& line : Log::Get().Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(ReviewPanel, WithoutAStoreReviewServiceTheButtonOnlyHidesThePanel) {
  StartGame(/*withStoreReview=*/false);
  LoadGame();
  ui->OpenReviewPanel();
  Tap("Canvas/UI/ReviewPanel/ReviewButton");
  StepFrames(3);
  EXPECT_FALSE(Panel().activeSelf());
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Info, "In-app review is not available on this platform"));
}

// The platform may answer after the Game scene is gone; nothing may run then.
class LateStoreReview : public platform::StoreReview {
 public:
  // The completion is kept here until the test calls it, which lets the answer arrive at a chosen
  // moment.
  std::function<void(RequestResult)> pending;
  int launches = 0;
  void RequestReviewFlow(std::function<void(RequestResult)> onComplete) override { pending = std::move(onComplete); }
  void LaunchReviewFlow(const ReviewInfo&, std::function<void()> onComplete) override {
    ++launches;
    if (onComplete) onComplete();
  }
};

// Sets up the engine by hand because StartGame can only provide the recording service, which
// cannot hold its answer back.
TEST_F(ReviewPanel, AnAnswerArrivingAfterTheSceneIsGoneIsDropped) {
  auto late = std::make_shared<LateStoreReview>();
  engine.reset();
  EngineServices services{device, audio};
  services.outside.Provide<platform::StoreReview>(late);
  EngineConfig config;
  config.contentRoots = {FixturePath("play_ui"), TROVIK_CONTENT_DIR};
  engine = app::CreateGameEngine(config, std::move(services));
  StepFrames(1);
  LoadGame();
  ui->TapOneFunReview();
  StepFrames(2);
  // Proves that the request went out; without it, zero launches at the end would mean nothing.
  ASSERT_TRUE(late->pending);
  // Loading Title removes the Game scene, so ui must not be used from here on.
  engine->LoadSceneNow(dynamic_cast<FileSceneSource*>(engine->sceneSource())->FindScene("Title"));
  StepFrames(2);
  late->pending({platform::StoreReview::ReviewInfo{"late"}, ""});
  StepFrames(3);
  EXPECT_EQ(late->launches, 0);
}

}  // namespace
}  // namespace trovik::test
