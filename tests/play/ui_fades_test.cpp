// Fades: the panel's alpha follows the countdown frame by frame, a zero
// duration jumps in one step, the panel's visibility is never touched, and a
// fade ends with the component that runs it.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "play/ui_handler.h"
#include "support/engine_fixture.h"

namespace trovik::test {
namespace {

using TrovikEditor::UIHandler;

// Runs routines for the test, as the stage controller does for the fades.
class FadeRoutineOwner : public Component {};

class Fades : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Node& root = engine->CreateRoot("Canvas");
    panel = &root.AddChild("FadePanel");
    panel->EnsureImage().color = {0.1f, 0.2f, 0.3f, 0.5f};
    ui = &root.AddChild("UIHandler").AddComponent<UIHandler>();
    ui->_fadePanel = panel->ref();
    owner = &root.AddChild("Owner").AddComponent<FadeRoutineOwner>();
    StepFrames(1);  // a frame has passed, so the frame time is the headless 1/60 s
  }
  float Alpha() const { return panel->image()->color.a; }

  UIHandler* ui = nullptr;
  Node* panel = nullptr;
  FadeRoutineOwner* owner = nullptr;
};

TEST_F(Fades, FadeOutOfOneSecondRisesFrameByFrameAndEndsOpaqueAfterAboutSixtyOneFrames) {
  const RoutineId id = owner->StartRoutine(ui->FadeOut(1.0f));
  // The first alpha is written in the frame the fade starts.
  EXPECT_NEAR(Alpha(), 1.0f / 60.0f, 1e-4f);
  std::vector<float> alphas{Alpha()};
  int frames = 0;
  while (engine->scheduler().IsRunning(id) && frames < 200) {
    StepFrames(1);
    ++frames;
    alphas.push_back(Alpha());
  }
  EXPECT_GE(frames, 60);
  EXPECT_LE(frames, 62);
  for (size_t i = 1; i < alphas.size(); ++i) EXPECT_GE(alphas[i], alphas[i - 1]) << "frame " << i;
  EXPECT_NEAR(alphas[30], 31.0f / 60.0f, 1e-3f);
  EXPECT_GE(Alpha(), 1.0f) << "the last step may overshoot; it shows as opaque";
  EXPECT_LT(Alpha(), 1.0f + 2.0f / 60.0f);
  // Only the alpha changes.
  EXPECT_FLOAT_EQ(panel->image()->color.r, 0.1f);
  EXPECT_FLOAT_EQ(panel->image()->color.g, 0.2f);
  EXPECT_FLOAT_EQ(panel->image()->color.b, 0.3f);
}

TEST_F(Fades, FadeInFallsToClear) {
  const RoutineId id = owner->StartRoutine(ui->FadeIn(0.5f));
  EXPECT_NEAR(Alpha(), 1.0f - 1.0f / 30.0f, 1e-4f);
  StepFrames(15);
  EXPECT_NEAR(Alpha(), 0.5f - 1.0f / 30.0f, 1e-3f);
  StepFrames(20);
  EXPECT_FALSE(engine->scheduler().IsRunning(id));
  EXPECT_LE(Alpha(), 0.0f);
  EXPECT_GT(Alpha(), -2.0f / 30.0f);
}

struct ZeroCase {
  bool fadeOut;
  float expectedAlpha;
};

TEST_F(Fades, AZeroDurationJumpsToTheEndInOneStep) {
  for (const ZeroCase c : {ZeroCase{true, 1.0f}, ZeroCase{false, 0.0f}}) {
    panel->image()->color.a = 0.5f;
    const RoutineId id = owner->StartRoutine(c.fadeOut ? ui->FadeOut(0) : ui->FadeIn(0));
    EXPECT_FALSE(std::isnan(Alpha()));
    EXPECT_FLOAT_EQ(Alpha(), c.expectedAlpha) << (c.fadeOut ? "FadeOut(0)" : "FadeIn(0)");
    StepFrames(1);
    EXPECT_FALSE(engine->scheduler().IsRunning(id));
    EXPECT_FLOAT_EQ(Alpha(), c.expectedAlpha);
  }
}

TEST_F(Fades, AHiddenPanelStaysHiddenWhileItsAlphaIsDriven) {
  panel->SetActive(false);
  owner->StartRoutine(ui->FadeOut(0.1f));
  StepFrames(10);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_GE(Alpha(), 1.0f);
}

TEST_F(Fades, AFadeEndsWithTheComponentThatRunsIt) {
  owner->StartRoutine(ui->FadeOut(1.0f));
  StepFrames(10);
  owner->node().Destroy();
  StepFrames(1);  // the owner goes at the end of this frame
  const float stopped = Alpha();
  StepFrames(10);
  EXPECT_FLOAT_EQ(Alpha(), stopped);
}

TEST_F(Fades, AFadeOutlivingItsPanelStopsQuietly) {
  const RoutineId id = owner->StartRoutine(ui->FadeOut(1.0f));
  StepFrames(2);
  panel->Destroy();
  StepFrames(2);
  EXPECT_FALSE(engine->scheduler().IsRunning(id));
}

TEST_F(Fades, TwoFadesAtOnceBothWriteAndTheLaterStartedWritesLast) {
  owner->StartRoutine(ui->FadeOut(1.0f));
  owner->StartRoutine(ui->FadeIn(1.0f));
  StepFrames(10);
  EXPECT_NEAR(Alpha(), 1.0f - 11.0f / 60.0f, 1e-3f);
}

TEST_F(Fades, WithoutAPanelTheFadeIsLoggedAndEnds) {
  ui->_fadePanel.reset();
  const RoutineId id = owner->StartRoutine(ui->FadeOut(1.0f));
  EXPECT_FALSE(engine->scheduler().IsRunning(id));
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Error, "UIHandler: _fadePanel is not set"));
}

}  // namespace
}  // namespace trovik::test
