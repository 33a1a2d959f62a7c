// How the application pause and the channels' own pauses combine: a channel
// plays only when neither holds it, and each resume ends only its own pause.
// Checked on the headless audio, on the desktop's silent audio and on the
// mixer itself (through SDL's dummy sound driver).
#include <ostream>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backends/headless/recording_audio.h"
#include "backends/sdl/desktop_audio.h"

namespace trovik {
namespace {

using PauseOp = void (platform::Audio::*)();

struct PauseCase {
  const char* name;
  std::vector<PauseOp> ops;
  bool musicHeld;
  bool effectsHeld;
};
// Test listings show the case by name rather than as bytes.
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

std::vector<PauseCase> PauseCases() {
  using A = platform::Audio;
  return {
      {"Nothing", {}, false, false},
      {"AppPauseHoldsBoth", {&A::Pause}, true, true},
      {"AppResumeFreesBoth", {&A::Pause, &A::Resume}, false, false},
      {"MusicOnly", {&A::PauseBgm}, true, false},
      {"EffectsOnly", {&A::PauseSe}, false, true},
      {"MusicAndEffects", {&A::PauseBgm, &A::PauseSe}, true, true},
      {"MusicResumed", {&A::PauseBgm, &A::ResumeBgm}, false, false},
      {"EffectsResumed", {&A::PauseSe, &A::ResumeSe}, false, false},
      {"AppReturnKeepsTheMusicPause", {&A::PauseBgm, &A::Pause, &A::Resume}, true, false},
      {"AppReturnKeepsTheEffectsPause", {&A::PauseSe, &A::Pause, &A::Resume}, false, true},
      {"MusicResumeWhileAwayStaysHeld", {&A::PauseBgm, &A::Pause, &A::ResumeBgm}, true, true},
      {"MusicResumeWhileAwayPlaysOnReturn", {&A::PauseBgm, &A::Pause, &A::ResumeBgm, &A::Resume}, false, false},
      {"EffectsResumeWhileAwayStaysHeld", {&A::PauseSe, &A::Pause, &A::ResumeSe}, true, true},
      {"ResumingOneChannelLeavesTheOther", {&A::PauseBgm, &A::PauseSe, &A::ResumeSe}, true, false},
      {"PausesAreNotCounted", {&A::PauseBgm, &A::PauseBgm, &A::ResumeBgm}, false, false},
      {"AResumeWithoutAPauseDoesNothing", {&A::ResumeBgm, &A::ResumeSe, &A::Resume}, false, false},
  };
}

struct AudioUnderTest {
  const char* name;
  std::unique_ptr<platform::Audio> (*make)();
};

const AudioUnderTest kAudiosUnderTest[] = {
    {"Recording", [] { return std::unique_ptr<platform::Audio>(std::make_unique<headless::RecordingAudio>()); }},
    {"Silent", [] { return std::unique_ptr<platform::Audio>(std::make_unique<sdl::SilentAudio>()); }},
};

class AudioPauses : public ::testing::TestWithParam<PauseCase> {};

TEST_P(AudioPauses, AChannelPlaysOnlyWhenNeitherPauseHoldsIt) {
  const PauseCase& c = GetParam();
  for (const AudioUnderTest& impl : kAudiosUnderTest) {
    std::unique_ptr<platform::Audio> audio = impl.make();
    for (PauseOp op : c.ops) ((*audio).*op)();
    const platform::AudioPauseState state = audio->pauseState();
    EXPECT_EQ(state.bgmHeld(), c.musicHeld) << impl.name;
    EXPECT_EQ(state.seHeld(), c.effectsHeld) << impl.name;
  }
}

// The mixer's own pause flags follow the rule, for sounds already playing and
// for sounds started afterwards.
TEST_P(AudioPauses, TheMixerHoldsExactlyTheHeldChannels) {
  const PauseCase& c = GetParam();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<sdl::DesktopAudio> audio = sdl::OpenDesktopAudio();
  if (audio->silent()) GTEST_SKIP() << "no dummy sound driver";
  // The mixer stamps a pause with the millisecond clock and reads a stamp of 0
  // as "not paused": in a process this young the clock can still read 0.
  SDL_Delay(5);
  const auto clip = std::make_shared<const AudioClip>(
      AudioClip{"Sounds/door.wav", std::filesystem::path(TROVIK_TEST_FIXTURES) / "play/Sounds/door.wav"});
  audio->PlayBgm(clip, 1, 0, 1, true, false);
  audio->PlaySe(clip, 1, 0, 1, true, nullptr);
  for (PauseOp op : c.ops) ((*audio).*op)();
  audio->PlaySe(clip, 1, 0, 1, true, nullptr);
  ASSERT_EQ(Mix_PlayingMusic(), 1);
  ASSERT_EQ(Mix_Playing(-1), 2);
  EXPECT_EQ(Mix_PausedMusic() == 1, c.musicHeld);
  EXPECT_EQ(Mix_Paused(-1), c.effectsHeld ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Sequences, AudioPauses, ::testing::ValuesIn(PauseCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingAudioPause, PausedMeansSomeSoundIsHeld) {
  headless::RecordingAudio audio;
  EXPECT_FALSE(audio.paused());
  audio.PauseSe();
  EXPECT_TRUE(audio.paused());
  audio.ResumeSe();
  audio.PauseBgm();
  EXPECT_TRUE(audio.paused());
  audio.ResumeBgm();
  audio.Pause();
  EXPECT_TRUE(audio.paused());
}

}  // namespace
}  // namespace trovik
