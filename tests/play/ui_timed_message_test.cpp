// The short notice of the hint panel: shown for its time, then hidden; shown
// again while up, its time starts anew; hidden at once on request.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "play/timed_message.h"
#include "support/engine_fixture.h"

namespace trovik::test {
namespace {

using TrovikEditor::TimedMessage;

class TimedMessages : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Node& root = engine->CreateRoot("Canvas");
    notice = &root.AddChild("Notice");
    notice->SetActive(false);
    message = &notice->AddComponent<TimedMessage>();
    message->showSeconds = 1.0f;  // 60 headless frames
    StepFrames(1);
  }
  Node* notice = nullptr;
  TimedMessage* message = nullptr;
};

TEST_F(TimedMessages, ItStaysUpForItsTimeThenHides) {
  message->Show();
  EXPECT_TRUE(notice->activeSelf());
  StepFrames(58);
  EXPECT_TRUE(notice->activeSelf());
  StepFrames(3);
  EXPECT_FALSE(notice->activeSelf());
}

TEST_F(TimedMessages, ShowingItAgainWhileUpStartsItsTimeAnew) {
  message->Show();
  StepFrames(40);
  message->Show();
  StepFrames(40);  // 80 frames after the first show, 40 after the second
  EXPECT_TRUE(notice->activeSelf());
  StepFrames(22);
  EXPECT_FALSE(notice->activeSelf());
}

TEST_F(TimedMessages, HideTakesItDownAtOnceAndALaterShowGetsItsFullTime) {
  message->Show();
  StepFrames(30);
  message->Hide();
  EXPECT_FALSE(notice->activeSelf());
  message->Show();
  StepFrames(45);  // the earlier countdown would have ended by now
  EXPECT_TRUE(notice->activeSelf());
  StepFrames(16);
  EXPECT_FALSE(notice->activeSelf());
}

}  // namespace
}  // namespace trovik::test
