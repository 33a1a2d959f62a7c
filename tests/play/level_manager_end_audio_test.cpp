// What a stage end pauses for its interstitial: on a clear the music and the
// sound effects, on a fail the music only; each comes back when the ad closes,
// and nothing is paused when no interstitial is ready.
#include <ostream>
#include <gtest/gtest.h>

#include "play/level_manager_fixture.h"

namespace trovik::test {
namespace {

enum class StageEnd { Clear, Fail };

struct StageEndAudioCase {
  const char* name;
  StageEnd end;
  int savedProgress;
  int stageNumber;
  bool interReady;
  size_t interShows;  // clears ask twice (gated and final); a review clear only once
  bool musicPaused;
  bool effectsPaused;
};
// Test listings show the case by name rather than as bytes.
void PrintTo(const StageEndAudioCase& c, std::ostream* os) { *os << c.name; }

class StageEndAudio : public StageFixture, public ::testing::WithParamInterface<StageEndAudioCase> {};

TEST_P(StageEndAudio, PausesWhatTheEndCallsForUntilTheAdCloses) {
  const StageEndAudioCase& c = GetParam();
  Save().Progress(c.savedProgress);
  LevelManager::LevelNumber = c.stageNumber - 1;
  LevelManager& lm = Play(NewLevel(c.stageNumber));
  FakeAds& fake = BindAds();
  fake.interReady = c.interReady;
  if (c.end == StageEnd::Clear)
    lm.GameClear(nullptr);
  else
    lm.GameOver(nullptr);

  EXPECT_EQ(fake.pendingCloses.size(), c.interShows);
  const platform::AudioPauseState during = audio->pauseState();
  EXPECT_EQ(during.bgm, c.musicPaused);
  EXPECT_EQ(during.se, c.effectsPaused);
  EXPECT_FALSE(during.application) << "an ad is no application pause";

  for (auto& close : fake.pendingCloses) close();
  EXPECT_FALSE(audio->paused());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, StageEndAudio,
    ::testing::Values(StageEndAudioCase{"ClearWithAnAdReady", StageEnd::Clear, 5, 2, true, 2, true, true},
                      StageEndAudioCase{"FirstClearOfTheReviewStage", StageEnd::Clear, 0, 1, true, 1, true, true},
                      StageEndAudioCase{"ClearWithoutAnAd", StageEnd::Clear, 5, 2, false, 0, false, false},
                      StageEndAudioCase{"FailWithAnAdReady", StageEnd::Fail, 0, 2, true, 1, true, false},
                      StageEndAudioCase{"FailWithoutAnAd", StageEnd::Fail, 0, 2, false, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

class StageEndWhileAway : public StageFixture {};

TEST_F(StageEndWhileAway, AnAdClosingWhileTheAppIsAwayLeavesTheSoundHeld) {
  LevelManager::LevelNumber = 1;
  LevelManager& lm = Play(NewLevel(2));
  FakeAds& fake = BindAds();
  fake.interReady = true;
  lm.GameClear(nullptr);
  engine->audio().Pause();
  for (auto& close : fake.pendingCloses) close();
  EXPECT_TRUE(audio->pauseState().bgmHeld());
  EXPECT_TRUE(audio->pauseState().seHeld());
  engine->audio().Resume();
  EXPECT_FALSE(audio->paused());
}

}  // namespace
}  // namespace trovik::test
