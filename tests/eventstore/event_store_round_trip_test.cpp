// Every kind of event comes back from the store as it was appended, with its
// place in the sequence, its session, its time and the stage in play.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>

#include "backends/event_store/event_store.h"
#include "eventstore/event_samples.h"
#include "support/engine_fixture.h"
#include "support/log_lines.h"

namespace trovik::test {
namespace {

using events::EventStore;
using events::StoredEvent;

// The text in `what` does double duty: it is what a failing case prints and the source of the
// test's name. A member left at its default in `event` is one the store may fill in, so the
// expectations below treat an empty session, an empty stage and a zero time differently from
// values the caller set.
struct RoundTripCase {
  const char* what;
  StoredEvent event;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RoundTripCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.what; }

StoredEvent AdEvent() {
  StoredEvent e;
  e.sdk = events::sdk::ProgressionAnalytics;
  e.kind = events::kind::Ad;
  e.name = "show";
  e.status = 2;
  e.value = 31.25;
  e.fields = R"({"adType":4,"adSdkName":"Mediator","adPlacement":"Interstitial"})";
  return e;
}

StoredEvent CustomEvent(std::string name) {
  StoredEvent e;
  e.sdk = events::sdk::Attribution;
  e.kind = events::kind::Custom;
  e.name = std::move(name);
  return e;
}

StoredEvent WithValue(StoredEvent e, double value) {
  e.value = value;
  return e;
}

StoredEvent WithContext(StoredEvent e, std::string stage, std::string session, std::int64_t wallTimeMs) {
  e.stage = std::move(stage);
  e.session = std::move(session);
  e.wallTimeMs = wallTimeMs;
  return e;
}

const RoundTripCase kRoundTripCases[] = {
    {"progression start", Progression("stage7", events::kStatusStart)},
    {"progression complete", Progression("RandomStage_3", events::kStatusComplete)},
    {"progression fail", Progression("stage12", events::kStatusFail)},
    {"design", Design("ViewAnswer:Stage012_2")},
    {"ad event with duration", AdEvent()},
    {"revenue", Revenue(0.0125)},
    {"attribution revenue report", Revenue(0.5, events::sdk::Attribution)},
    {"custom event", CustomEvent("stage_clear_10")},
    {"app analytics", [] {
       StoredEvent e = Design("CommonEvent:FirstOpen");
       e.sdk = events::sdk::AppAnalytics;
       return e;
     }()},
    {"text with quotes, NUL-free unicode and SQL", CustomEvent("it's \"x\"; DROP TABLE events; -- ステージ")},
    {"empty name and fields", [] {
       // Clears the fields explicitly, whatever CustomEvent left there, so that this row reaches
       // the "{}" branch of ExpectSameEvent.
       StoredEvent e = CustomEvent("");
       e.fields = "";
       return e;
     }()},
    {"NaN value", WithValue(Revenue(0), std::numeric_limits<double>::quiet_NaN())},
    {"infinite value", WithValue(Revenue(0), std::numeric_limits<double>::infinity())},
    {"negative value", WithValue(Revenue(0), -1)},
    {"largest status", [] {
       // 9223372036854775807 has no exact double, so a status that passed through floating point
       // on its way would come back changed and fail here.
       StoredEvent e = AdEvent();
       e.status = std::numeric_limits<std::int64_t>::max();
       return e;
     }()},
    {"caller's own stage, session and time", WithContext(Revenue(0.1), "stage99", "other-run", 1700000000123)},
};

// Compares what the caller alone decides. Sequence, session, stage and time can come from the
// store, so the test that knows the circumstances checks those.
void ExpectSameEvent(const StoredEvent& want, const StoredEvent& got) {
  EXPECT_EQ(got.sdk, want.sdk);
  EXPECT_EQ(got.kind, want.kind);
  EXPECT_EQ(got.name, want.name);
  EXPECT_EQ(got.status, want.status);
  // NaN is unequal to itself, so EXPECT_EQ would fail even on a correct round trip. Infinity and
  // -1 go through the exact comparison.
  if (std::isnan(want.value)) {
    EXPECT_TRUE(std::isnan(got.value)) << got.value;
  } else {
    EXPECT_EQ(got.value, want.value);
  }
  // Empty fields are expected back as an empty JSON object, not as an empty string.
  EXPECT_EQ(got.fields, want.fields.empty() ? "{}" : want.fields);
}

class EventStoreRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(EventStoreRoundTrip, ComesBackAfterReopening) {
  TempDir dir;
  // The log is shared by the whole process. Clearing it first makes the ErrorLines check at the
  // end speak for this case alone.
  Log::Get().Clear();
  const StoredEvent& event = GetParam().event;
  std::string session;
  {
    // The inner block ends this store's life before the second Open, so the event has to come from
    // disk. The session id is copied out because the reopened store has one of its own.
    auto store = EventStore::Open(dir.path(), nullptr);
    ASSERT_TRUE(store);
    session = store->sessionId();
    ASSERT_TRUE(store->Append(event));
  }
  auto store = EventStore::Open(dir.path(), nullptr);
  ASSERT_TRUE(store);
  const auto all = store->ReadAll();
  ASSERT_EQ(all.size(), 1u);
  ExpectSameEvent(event, all[0]);
  EXPECT_EQ(all[0].sequence, 1);
  // An event without a session takes the id of the store that appended it, not of the one reading
  // it; "other-run" is kept as given.
  EXPECT_EQ(all[0].session, event.session.empty() ? session : event.session);
  // The && binds tighter than the ?:, so a progression event without a stage is expected to carry
  // its own name, as "stage7" does. Any other event keeps what it had: "stage99" stays and a lone
  // revenue event stays empty.
  EXPECT_EQ(all[0].stage, event.stage.empty() && event.kind == events::kind::Progression ? event.name : event.stage);
  if (event.wallTimeMs != 0) {
    EXPECT_EQ(all[0].wallTimeMs, event.wallTimeMs);
  }
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryKind, EventStoreRoundTrip, ::testing::ValuesIn(kRoundTripCases),
                         [](const auto& info) {
                           // Test names may hold just letters, digits and underscores, so "NaN
                           // value" becomes NaN_value. Two descriptions that differ in punctuation
                           // alone would collide.
                           std::string name;
                           // The cast matters because isalnum is undefined for negative char
                           // values, which bytes outside ASCII can be.
                           for (const char* c = info.param.what; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST(EventStoreSequence, RunsOnOverSessionsAndFillsTheStageInPlay) {
  TempDir dir;
  // Taken before the first Open, so it is a lower bound for the time of every event below.
  const auto before = std::chrono::system_clock::now();
  std::string firstSession;
  {
    auto store = EventStore::Open(dir.path(), nullptr);
    ASSERT_TRUE(store);
    firstSession = store->sessionId();
    ASSERT_TRUE(store->Append(Revenue(0.01)));  // nothing in play yet
    ASSERT_TRUE(store->Append(Progression("stage3", events::kStatusStart)));
    ASSERT_TRUE(store->Append(Design("ViewHint:Stage003")));
    ASSERT_TRUE(store->Append(Progression("stage3", events::kStatusComplete)));
    ASSERT_TRUE(store->Append(Revenue(0.02)));  // the interstitial after the clear
  }
  auto store = EventStore::Open(dir.path(), nullptr);
  ASSERT_TRUE(store);
  EXPECT_NE(store->sessionId(), firstSession);
  ASSERT_TRUE(store->Append(Revenue(0.03)));  // a new run: no stage in play
  ASSERT_TRUE(store->Append(Progression("RandomStage_0", events::kStatusStart)));
  ASSERT_TRUE(store->Append(Revenue(0.04)));

  const auto all = store->ReadAll();
  ASSERT_EQ(all.size(), 8u);
  EXPECT_EQ(store->Count(), 8);
  // One entry per event in order. The fifth is still "stage3" because completing a stage does not
  // end its being in play; the sixth is empty because reopening the store does.
  const std::vector<std::string> stages = {"", "stage3", "stage3", "stage3", "stage3", "", "RandomStage_0",
                                           "RandomStage_0"};
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].sequence, static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(all[i].stage, stages[i]) << "event " << i + 1;
    // Five events were appended before the reopening, so indexes 0 to 4 belong to the first
    // session and 5 to 7 to the second.
    EXPECT_EQ(all[i].session, i < 5 ? firstSession : store->sessionId());
    // Truncated to whole milliseconds, so an event stored within the same millisecond still passes
    // the lower bound. The upper bound leaves a minute for a slow machine.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(before.time_since_epoch()).count();
    EXPECT_GE(all[i].wallTimeMs, ms);
    EXPECT_LT(all[i].wallTimeMs, ms + 60'000);
  }
}

}  // namespace
}  // namespace trovik::test
