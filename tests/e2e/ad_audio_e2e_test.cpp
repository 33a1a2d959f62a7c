// Scripted runs of what the ads pause: a rewarded hint and a fail's
// interstitial hold only the music, a clear's interstitial the music and the
// sound effects; each comes back when its ad closes.
#include "e2e/e2e_run.h"

namespace trovik::e2e {
namespace {

struct AdAudioRun {
  const char* name;
  std::string steps;  // on stage 2 with an ad ready, up to the ad on screen
  bool musicPaused;
  bool effectsPaused;
};

TEST(AdAudioRun, EachAdHoldsItsChannelsUntilItCloses) {
  const AdAudioRun runs[] = {
      {"rewarded hint", "tap HintButton\nframes 30\ntap HintPanel/HintVideoButton\nframes 2\n", true, false},
      {"fail", "tap Trap\nframes 30\n", true, false},
      {"clear", "tap Goal\nframes 30\n", true, true},
  };
  for (const AdAudioRun& run : runs) {
    SaveDir save;
    auto r = Play("stage 1\nframes 2\nads ready\n" + run.steps + "dump\nads close\nframes 2\ndump\n", save.launch());
    ASSERT_EQ(r.status, 0) << run.name << r.Dump();
    const json& during = r.State(0)["audio"];
    EXPECT_EQ(during["bgmPaused"], run.musicPaused) << run.name;
    EXPECT_EQ(during["sePaused"], run.effectsPaused) << run.name;
    EXPECT_EQ(during["paused"], true) << run.name;
    EXPECT_EQ(during["appPaused"], false) << run.name;
    const json& after = r.State(1)["audio"];
    EXPECT_EQ(after["bgmPaused"], false) << run.name;
    EXPECT_EQ(after["sePaused"], false) << run.name;
    EXPECT_EQ(after["paused"], false) << run.name;
  }
}

}  // namespace
}  // namespace trovik::e2e
