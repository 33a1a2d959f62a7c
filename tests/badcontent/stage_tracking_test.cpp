// Stage numbers in analytics event names (a negative stage number from a
// stage pack among them): three digits after the sign.
#include <climits>

#include <gtest/gtest.h>

#include "play/stage_tracking.h"

namespace TrovikEditor {
namespace {

struct TrackingNumberCase {
  int number;
  const char* written;
};
// Test listings show the case by name rather than as bytes.
void PrintTo(const TrackingNumberCase& c, std::ostream* os) { *os << "stage " << c.number << " written " << c.written; }

class StageTrackingNumberTest : public ::testing::TestWithParam<TrackingNumberCase> {};

TEST_P(StageTrackingNumberTest, IsPaddedToThreeDigitsAfterTheSign) {
  EXPECT_EQ(StageTrackingNumber(GetParam().number), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Numbers, StageTrackingNumberTest,
                         ::testing::Values(TrackingNumberCase{0, "000"}, TrackingNumberCase{7, "007"},
                                           TrackingNumberCase{72, "072"}, TrackingNumberCase{999, "999"},
                                           TrackingNumberCase{1234, "1234"}, TrackingNumberCase{-7, "-007"},
                                           TrackingNumberCase{-72, "-072"}, TrackingNumberCase{-999, "-999"},
                                           TrackingNumberCase{-1000, "-1000"},
                                           TrackingNumberCase{INT_MIN, "-2147483648"}),
                         [](const auto& info) {
                           const int n = info.param.number;
                           return (n < 0 ? "minus_" : "") + std::string(info.param.written).substr(n < 0 ? 1 : 0);
                         });

}  // namespace
}  // namespace TrovikEditor
