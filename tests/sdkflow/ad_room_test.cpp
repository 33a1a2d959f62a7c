// The test banner and MREC leave room for play: the sample stages are
// cleared by the player's own taps and drags with the banner up, the clear
// window's buttons work with the MREC up, and neither ad's rectangle lies over
// anything a player must reach (item bar, HUD and pan buttons, the
// protagonist, every window's buttons). Played in-process so the nodes'
// rectangles can be read where the engine draws them.
#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/runner/runner_session.h"
#include "engine/node.h"
#include "support/engine_fixture.h"

namespace trovik::sdkflow {
namespace {

// A node's drawn rectangle on the canvas (origin bottom left, y up).
struct CanvasBox {
  float left, bottom, right, top;
  bool Overlaps(const CanvasBox& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

std::ostream& operator<<(std::ostream& os, const CanvasBox& b) {
  return os << fmt::format("[{:g}..{:g} x {:g}..{:g}]", b.left, b.right, b.bottom, b.top);
}

CanvasBox BoxOf(const Node& node) {
  const Rect r = node.localRect();
  const Affine2D m = node.LocalToCanvas();
  const Vec2 a = m.Apply({r.x, r.y}), b = m.Apply({r.x + r.width, r.y + r.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The Game scene's interface, by path under Canvas/UI: what a player must be
// able to reach while the banner is up (play) ...
const char* const kPlayTargets[] = {
    "ItemBar",
    "MenuButton",
    "HintButton",
    "LevelPlate",
    "LMoveButton",
    "RMoveButton",
    "GetItemWindow/CloseButton",
    "GetCombineItemWindow/CloseButton",
    "MenuPanel/RetryButton",
    "MenuPanel/OtherStageButton",
    "MenuPanel/CloseButton",
    "HintPanel/HintVideoButton",
    "HintPanel/AnswerVideoButton",
    "HintPanel/HintSlot",
    "HintPanel/AnswerSlot",
    "HintPanel/NoVideoMessage",
    "HintPanel/CloseButton",
};
// ... and while the MREC is up (the clear and fail windows, and the panels
// opened from them).
const char* const kEndTargets[] = {
    "GameClearWindow/NextButton",
    "GameClearWindow/RetryButton",
    "GameClearWindow/OtherStageButton",
    "GameClearLastWindow/OtherStageButton",
    "GameOverWindow/RetryButton",
    "GameOverWindow/HintButton",
    "ReviewPanel/ReviewButton",
    "ReviewPanel/CloseButton",
    "HintPanel/HintVideoButton",
    "HintPanel/AnswerVideoButton",
    "HintPanel/HintSlot",
    "HintPanel/AnswerSlot",
    "HintPanel/NoVideoMessage",
    "HintPanel/CloseButton",
};

class AdRoom : public ::testing::Test {
 protected:
  void SetUp() override {
    runner::RunnerOptions options;
    options.saveDir = dir_.path();
    options.sdk.geo = runner::ConsentGeo::Consent;
    session_ = std::make_unique<runner::RunnerSession>(options, out_);
    session_->Start();
  }

  // Plays script lines as the runner does; a refused line fails the test.
  void Play(const std::string& text) {
    std::string error;
    auto lines = runner::ParseScript(text, commands_, error);
    ASSERT_TRUE(lines) << error;
    for (const auto& line : *lines) {
      std::string why;
      ASSERT_TRUE(commands_.Find(line.command)->run(*session_, line, why)) << line.text << ": " << why;
    }
  }

  runner::RunnerSession::StateJson State() { return session_->State(); }

  // The interstitial of a clear, when one shows, closed once its close button is up.
  void CloseInterstitial() {
    Play("wait 6\n");
    if (State()["ads"]["interstitial"]["showing"] == true) Play("ads close\n");
    Play("wait 1\n");
  }

  Node& Ui(const std::string& path) {
    Node* canvas = session_->engine().FindVisible("Canvas");
    Node* node = canvas ? canvas->FindPath("UI/" + path) : nullptr;
    EXPECT_NE(node, nullptr) << path;
    return *node;
  }

  // The shown ad view's rectangle (the strip or the MREC, with its margin).
  CanvasBox ShownAd(const char* name) {
    Node* ad = session_->engine().FindVisible(name);
    EXPECT_NE(ad, nullptr) << name << " is not shown\n" << out_.str().substr(out_.str().size() - 2000);
    return ad ? BoxOf(*ad) : CanvasBox{0, 0, 0, 0};
  }

  // The protagonist's picture, from the dump (centre relative to the canvas centre).
  CanvasBox Protagonist() {
    const auto player = State()["player"];
    const float x = player["x"].get<float>() + 360, y = player["y"].get<float>() + 640;
    return {x - 90, y - 160, x + 90, y + 160};  // hero.png is 180 x 320
  }

  template <size_t N>
  void ExpectClear(const CanvasBox& ad, const char* adName, const char* const (&targets)[N]) {
    for (const char* path : targets) {
      Node* canvas = session_->engine().FindVisible("Canvas");
      Node* node = canvas ? canvas->FindPath(std::string("UI/") + path) : nullptr;
      ASSERT_NE(node, nullptr) << path;
      EXPECT_FALSE(ad.Overlaps(BoxOf(*node))) << adName << " " << ad << " covers " << path << " " << BoxOf(*node);
    }
  }

  test::TempDir dir_;
  std::ostringstream out_;
  std::unique_ptr<runner::RunnerSession> session_;
  const runner::CommandTable commands_ = runner::ScriptCommands();
};

TEST_F(AdRoom, BothSampleStagesAreClearedByHandWithTheBannerAndMRecUp) {
  // Consent, the opening skipped, stage 1's tutorial tapped away, every ad loadable.
  Play("wait 1\nconsent accept\nwait 17\ntap SkipButton\nwait 1.5\ntap Tutorial1Canvas\nads ready\nwait 2\n");
  ASSERT_EQ(State()["scene"], "Game");
  ASSERT_EQ(State()["ads"]["banner"]["visible"], true);
  const CanvasBox banner = ShownAd("TestBanner");
  ExpectClear(banner, "the banner", kPlayTargets);
  EXPECT_FALSE(banner.Overlaps(Protagonist())) << banner << " covers the protagonist " << Protagonist();

  // Stage 1: the key from the pot, dragged out of the bar onto the door.
  Play("pan R\nwait 0.5\n");
  EXPECT_FALSE(banner.Overlaps(BoxOf(Ui("LMoveButton"))));
  Play("tap Pot\nwait 1\ntap GetItemWindow/CloseButton\nwait 0.5\npan L\nwait 0.5\ndrag Key Door\nwait 0.5\n");
  const auto afterDrop = State();
  for (const auto& item : afterDrop["items"]) EXPECT_EQ(item["held"], false) << item << " is still held";
  Play("tap Door\nwait 2\n");
  ASSERT_EQ(State()["activeWindow"], "GameClearWindow");
  EXPECT_EQ(State()["reviewPanel"], true);

  // The clear: the interstitial closed, the MREC stays up over the window.
  CloseInterstitial();
  ASSERT_EQ(State()["ads"]["mrec"]["visible"], true);
  ASSERT_EQ(State()["ads"]["banner"]["visible"], false);
  const CanvasBox mrec = ShownAd("TestMRec");
  ExpectClear(mrec, "the MREC", kEndTargets);

  // Next is reached with the MREC up; stage 2 starts with the banner back.
  Play("tap ReviewPanel/CloseButton\nwait 0.3\ntap GameClearWindow/NextButton\nwait 2\n");
  ASSERT_EQ(State()["scene"], "Game");
  ASSERT_EQ(State()["stageNumber"], 2);
  ASSERT_EQ(State()["ads"]["banner"]["visible"], true);
  EXPECT_EQ(State()["ads"]["mrec"]["visible"], false);
  ExpectClear(ShownAd("TestBanner"), "the banner", kPlayTargets);

  // The banner still takes its own taps.
  const size_t before = out_.str().size();
  Play("tap TestBannerAd\nwait 0.2\n");
  EXPECT_NE(out_.str().find("SDK ProgressionAnalyticsSdk.NewAdEvent [1,6,\"mediation\",\"Banner\"]", before),
            std::string::npos)
      << out_.str().substr(before);

  // Stage 2: the switch on the right powers the door on the left.
  Play("pan R\nwait 0.5\ntap Switch\nwait 1\npan L\nwait 0.5\ntap Door\nwait 0.5\ntap Door\nwait 2\n");
  ASSERT_EQ(State()["activeWindow"], "GameClearWindow");
  CloseInterstitial();
  ASSERT_EQ(State()["ads"]["mrec"]["visible"], true);
  ExpectClear(ShownAd("TestMRec"), "the MREC", kEndTargets);
  Play("tap GameClearWindow/OtherStageButton\nwait 1\n");
  EXPECT_EQ(State()["scene"], "Select");
}

}  // namespace
}  // namespace trovik::sdkflow
