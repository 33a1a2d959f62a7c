// The analytics facade bound to the progression-analytics adapter: what each
// facade call becomes at the SDK, including the names the stage controller
// sends, and the facade's chains.
#include <gtest/gtest.h>

#include "play/stage_tracking.h"
#include "sdk/game_analytics_sdk_adapter.h"
#include "sdk/sdk_fakes_fixture.h"
#include "support/recording_analytics.h"

namespace trovik::test {
namespace {

// The facade starts out unbound in these tests. Each test decides for itself when to bind and to
// what, which lets one of them examine the unbound state.
class AnalyticsAdapterTest : public SdkFakesTest {
 protected:
  // Every call makes a new adapter and adds it to the facade; binding twice would double the
  // events instead of replacing the first adapter.
  void Bind() { sdk::AnalyticsManager::SetAction(std::make_shared<sdk::GameAnalyticsSDKAdapter>()); }
};

// The call is stored as a function because the table is built before any fixture exists. It has to
// run inside the test body, after Bind.
struct FacadeCallCase {
  const char* name;
  std::function<void()> call;
  std::string sdkCall;
};

void PrintTo(const FacadeCallCase& c, std::ostream* os) { *os << c.name; }

class FacadeToSdk : public AnalyticsAdapterTest, public ::testing::WithParamInterface<FacadeCallCase> {};

// The complete call log is compared, so a facade call that led to two SDK calls would fail, and so
// would a binding that talked to the SDK by itself.
TEST_P(FacadeToSdk, EachFacadeCallBecomesOneSdkCall) {
  Bind();
  GetParam().call();
  EXPECT_EQ(*sdks.calls, std::vector<std::string>{GetParam().sdkCall});
}

using AM = sdk::AnalyticsManager;

// The digit after NewProgressionEvent is 1 for start, 2 for complete and 3 for failed. A stage
// number gets the prefix "stage" without padding, so 7 gives stage7, while a name passes through
// unchanged. StageTrackingNumber pads to three digits: 7 gives 007 and 12 gives 012.
INSTANTIATE_TEST_SUITE_P(
    Table, FacadeToSdk,
    ::testing::Values(
        FacadeCallCase{"start_number", [] { AM::StartEvent(7); }, "Progression.NewProgressionEvent 1 stage7"},
        FacadeCallCase{"complete_number", [] { AM::CompleteEvent(120); }, "Progression.NewProgressionEvent 2 stage120"},
        FacadeCallCase{"failed_number", [] { AM::FailedEvent(3); }, "Progression.NewProgressionEvent 3 stage3"},
        FacadeCallCase{"start_random_stage", [] { AM::StartEvent(std::string("RandomStage_3")); },
                       "Progression.NewProgressionEvent 1 RandomStage_3"},
        FacadeCallCase{"complete_random_stage", [] { AM::CompleteEvent(std::string("RandomStage_4")); },
                       "Progression.NewProgressionEvent 2 RandomStage_4"},
        FacadeCallCase{"failed_name", [] { AM::FailedEvent(std::string("stage 07")); },
                       "Progression.NewProgressionEvent 3 stage 07"},
        FacadeCallCase{"hint", [] { AM::DesignEvent("ViewHint:Stage" + TrovikEditor::StageTrackingNumber(7)); },
                       "Progression.NewDesignEvent ViewHint:Stage007"},
        FacadeCallCase{"answer_connected",
                       [] { AM::DesignEvent("ViewAnswer:Stage" + TrovikEditor::StageTrackingNumber(12) + "_2"); },
                       "Progression.NewDesignEvent ViewAnswer:Stage012_2"},
        FacadeCallCase{"first_open", [] { AM::DesignEvent("CommonEvent:FirstOpen"); },
                       "Progression.NewDesignEvent CommonEvent:FirstOpen"},
        FacadeCallCase{"dimension_1", [] { AM::SetCustomDimension01("a"); }, "Progression.SetCustomDimension01 a"},
        FacadeCallCase{"dimension_2", [] { AM::SetCustomDimension02("b"); }, "Progression.SetCustomDimension02 b"},
        FacadeCallCase{"dimension_3", [] { AM::SetCustomDimension03("c"); }, "Progression.SetCustomDimension03 c"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsAdapterTest, RemoteConfigsComeFromTheSdkWithTheOneArgumentFormHavingNoDefault) {
  Bind();
  // Single values can be read before the SDK reports itself ready, as the "on" below shows. The
  // content as a whole stays absent until the ready flag is set.
  sdks.progression->remote = {{"ads", "on"}};
  EXPECT_EQ(AM::GetRemoteConfigsValueAsString("ads"), "on");
  EXPECT_EQ(AM::GetRemoteConfigsValueAsString("missing"), std::nullopt);
  EXPECT_EQ(AM::GetRemoteConfigsValueAsString("missing", "fallback"), "fallback");
  EXPECT_FALSE(AM::IsRemoteConfigsReady());
  EXPECT_EQ(AM::GetRemoteConfigsContentAsString(), std::nullopt);
  sdks.progression->remoteReady = true;
  EXPECT_TRUE(AM::IsRemoteConfigsReady());
  EXPECT_EQ(AM::GetRemoteConfigsContentAsString(), "{remote}");
}

TEST_F(AnalyticsAdapterTest, UnboundFacadeDropsEventsAndAnswersAbsentEvenWithADefault) {
  AM::StartEvent(1);
  AM::DesignEvent("x");
  EXPECT_TRUE(sdks.calls->empty());
  EXPECT_FALSE(AM::IsRemoteConfigsReady());
  // With nothing bound, nobody applies the caller's default, so the answer is absent. A bound
  // adapter whose SDK is missing does return the default, as the last test shows.
  EXPECT_EQ(AM::GetRemoteConfigsValueAsString("k", "default"), std::nullopt);
  EXPECT_EQ(AM::GetRemoteConfigsContentAsString(), std::nullopt);
}

TEST_F(AnalyticsAdapterTest, BindingTheSameAdapterTwiceSendsEveryEventTwice) {
  auto adapter = std::make_shared<sdk::GameAnalyticsSDKAdapter>();
  AM::SetAction(adapter);
  // The facade does not check for duplicates. Both entries hear StartEvent before DesignEvent is
  // called, hence the pairs in the expected list.
  AM::SetAction(adapter);
  AM::StartEvent(5);
  AM::DesignEvent("d");
  EXPECT_EQ(*sdks.calls, (std::vector<std::string>{"Progression.NewProgressionEvent 1 stage5",
                                                   "Progression.NewProgressionEvent 1 stage5",
                                                   "Progression.NewDesignEvent d", "Progression.NewDesignEvent d"}));
}

TEST_F(AnalyticsAdapterTest, QueriesAnswerWithTheAdapterBoundLast) {
  AM::SetAction(std::make_shared<sdk::GameAnalyticsSDKAdapter>());
  auto last = std::make_shared<RecordingAnalytics>();  // answers the default, never ready
  AM::SetAction(last);
  // The SDK has a value for "k" and is ready, but the recorder was bound later and answers
  // instead: it returns the caller's default and is not ready. Queries take the last adapter's
  // answer, while events go to both.
  sdks.progression->remote = {{"k", "sdk"}};
  sdks.progression->remoteReady = true;
  EXPECT_EQ(AM::GetRemoteConfigsValueAsString("k", "recorder"), "recorder");
  EXPECT_FALSE(AM::IsRemoteConfigsReady());
  AM::StartEvent(2);  // events still reach both
  EXPECT_EQ(last->events, std::vector<std::string>{"Start 2"});
  EXPECT_EQ(sdks.CallsOf("Progression.NewProgression").size(), 1u);
}

TEST_F(AnalyticsAdapterTest, WithoutTheSdkTheAdapterDropsEventsAndAnswersTheDefault) {
  // The old engine is destroyed before the new one is built; a plain assignment would construct
  // the second while the first was still alive.
  engine.reset();
  engine = std::make_unique<Engine>(EngineConfig{}, NewServices());
  Bind();
  AM::StartEvent(1);
  EXPECT_EQ(AM::GetRemoteConfigsValueAsString("k", "d"), "d");
  EXPECT_EQ(AM::GetRemoteConfigsValueAsString("k"), std::nullopt);
  EXPECT_FALSE(AM::IsRemoteConfigsReady());
  EXPECT_TRUE(sdks.calls->empty());
}

}  // namespace
}  // namespace trovik::test
