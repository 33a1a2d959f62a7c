// What the desktop mixer (SDL_mixer on SDL's dummy sound driver) is given:
// only sounds that passed the header checks, as effects and as music; the
// decoded effects of clips that are gone are let go once they stop; delays of
// any size.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "backends/sdl/desktop_audio.h"
#include "engine/log.h"
#include "support/engine_fixture.h"
#include "support/log_lines.h"
#include "support/sound_bytes.h"

namespace trovik::test {
namespace {

class MixerSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio_ = sdl::OpenDesktopAudio();
    if (audio_->silent()) GTEST_SKIP() << "no dummy sound driver";
    mixer_ = static_cast<sdl::MixerAudio*>(audio_.get());
    Log::Get().Clear();
  }
  void TearDown() override { Log::Get().Clear(); }

  AudioClipHandle Clip(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_.path() / name, std::ios::binary) << bytes;
    return std::make_shared<const AudioClip>(AudioClip{"Sounds/" + name, dir_.path() / name});
  }

  TempDir dir_;
  std::unique_ptr<sdl::DesktopAudio> audio_;
  sdl::MixerAudio* mixer_ = nullptr;
};

// Every layout the checks let through is one the mixer converts.
TEST_F(MixerSoundTest, EveryLayoutTheChecksTakePlaysAsEffectAndAsMusic) {
  const std::pair<unsigned, unsigned> kinds[] = {{1, 8}, {1, 16}, {1, 24}, {1, 32}, {3, 32}};
  for (unsigned channels = 1; channels <= 8; ++channels) {
    for (const auto& [tag, bits] : kinds) {
      for (const std::uint32_t rate : {8000u, 44100u, 192000u}) {
        const std::string name = fmt::format("c{}_t{}_b{}_r{}.wav", channels, tag, bits, rate);
        SCOPED_TRACE(name);
        // A tenth of a second: a clip of a few samples can wrap round its loop
        // on the mixer's thread just as the check below asks whether it plays.
        const AudioClipHandle clip =
            Clip(name, Wave({.tag = tag, .channels = channels, .rate = rate, .bits = bits}, rate / 10));
        audio_->PlaySe(clip, 1, 0, 1, true, nullptr);
        EXPECT_EQ(Mix_Playing(-1), 1);
        Mix_HaltChannel(-1);
        audio_->PlayBgm(clip, 1, 0, 1, true, true);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        audio_->StopBgm();
      }
    }
  }
  EXPECT_THAT(ErrorLines(), ::testing::IsEmpty());
}

TEST_F(MixerSoundTest, RealOggVorbisFilesPlayAsEffectAndAsMusic) {
  for (const char* name : {"tone8k.ogg", "tone44k.ogg"}) {
    SCOPED_TRACE(name);
    const auto clip = std::make_shared<const AudioClip>(
        AudioClip{name, std::filesystem::path(TROVIK_TEST_FIXTURES) / "sounds" / name});
    audio_->PlaySe(clip, 1, 0, 1, true, nullptr);
    EXPECT_EQ(Mix_Playing(-1), 1);
    Mix_HaltChannel(-1);
    audio_->PlayBgm(clip, 1, 0, 1, true, true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio_->StopBgm();
  }
  EXPECT_THAT(ErrorLines(), ::testing::IsEmpty());
}

TEST_F(MixerSoundTest, ARefusedSoundIsSilentWithOneLineAndItsEffectEndsAtOnce) {
  const AudioClipHandle slow = Clip("slow.wav", Wave({.rate = 2}, 100));
  int completed = 0;
  audio_->PlaySe(slow, 1, 0, 1, true, [&] { ++completed; });
  audio_->PlayBgm(slow, 1, 0, 1, true, true);
  audio_->Update();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  // Not even recognisable: the mixer would try every decoder it has on it.
  const AudioClipHandle other = Clip("other.mid", "MThd\x00\x00\x00\x06 and so on");
  audio_->PlaySe(other, 1, 0, 1, false, nullptr);
  EXPECT_THAT(ErrorLines(),
              ::testing::ElementsAre("Sound \"Sounds/slow.wav\": cannot be played: a WAV at 2 Hz (8000 to 192000 Hz are played)",
                                     "Sound \"Sounds/other.mid\": cannot be played: not a WAV or Ogg Vorbis sound"));
}

// Chained Ogg files whose later link is broken: libvorbisfile leaked what it
// had read of that link (the fuzzer's find, kept as its inputs).
TEST_F(MixerSoundTest, AChainedOggIsRefusedBeforeTheDecoderSeesIt) {
  for (const char* name : {"ogg-chain-broken-second-link", "ogg-chain-broken-third-link"}) {
    SCOPED_TRACE(name);
    Log::Get().Clear();
    const auto clip = std::make_shared<const AudioClip>(AudioClip{
        name, std::filesystem::path(TROVIK_TEST_FIXTURES) / ".." / "fuzz" / "regressions" / "sdl_sound" / name});
    audio_->PlaySe(clip, 1, 0, 1, true, nullptr);
    audio_->PlayBgm(clip, 1, 0, 1, true, true);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_THAT(ErrorLines(), ::testing::ElementsAre(fmt::format(
                                  "Sound \"{}\": cannot be played: an Ogg file of several streams (one is played)", name)));
  }
}

TEST_F(MixerSoundTest, TheSamplesThereAreOfADataChunkClaimingFourGigabytes) {
  const AudioClipHandle clip = Clip("claims.wav", Riff(FormatChunk({}) + DataChunk(0xfffffff0u, std::string(2000, '\x01'))));
  audio_->PlaySe(clip, 1, 0, 1, true, nullptr);
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio_->PlayBgm(clip, 1, 0, 1, true, true);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_THAT(ErrorLines(), ::testing::IsEmpty());
}

TEST_F(MixerSoundTest, AnEffectOfAClipThatIsGoneIsHeldUntilItStops) {
  AudioClipHandle clip = Clip("loop.wav", Wave({}, 800));
  audio_->PlaySe(clip, 1, 0, 1, true, nullptr);
  clip.reset();
  audio_->Update();
  EXPECT_EQ(Mix_Playing(-1), 1) << "released while playing: not cut off";
  EXPECT_EQ(mixer_->heldEffects(), 1u);
  Mix_HaltChannel(-1);
  audio_->Update();
  EXPECT_EQ(mixer_->heldEffects(), 0u);

  // A long session of clips loaded, played and let go holds none of them.
  for (int i = 0; i < 200; ++i) {
    audio_->PlaySe(Clip("short.wav", Wave({}, 80)), 1, 0, 1, false, nullptr);
    Mix_HaltChannel(-1);
    audio_->Update();
  }
  EXPECT_EQ(mixer_->heldEffects(), 0u);
  // A clip still held keeps its effect.
  const AudioClipHandle kept = Clip("kept.wav", Wave({}, 80));
  audio_->PlaySe(kept, 1, 0, 1, false, nullptr);
  Mix_HaltChannel(-1);
  audio_->Update();
  EXPECT_EQ(mixer_->heldEffects(), 1u);
}

TEST_F(MixerSoundTest, AHugeDelayWaitsADayInsteadOfOverflowing) {
  const AudioClipHandle clip = Clip("late.wav", Wave({}, 80));
  int completed = 0;
  for (const float delay : {1e30f, std::numeric_limits<float>::infinity(), 3e9f}) {
    audio_->PlaySe(clip, 1, delay, 1, false, [&] { ++completed; });
    audio_->PlayBgm(clip, 1, delay, 1, false, true);
  }
  audio_->Update();
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST(SoundDelay, IsBoundedToADayAndNeverNegative) {
  const struct {
    float seconds;
    std::uint64_t ms;
  } cases[] = {{0.25f, 250},
               {0, 0},
               {-3, 0},
               {std::nanf(""), 0},
               {86400, 86'400'000},
               {1e30f, 86'400'000},
               {std::numeric_limits<float>::infinity(), 86'400'000}};
  for (const auto& c : cases) EXPECT_EQ(sdl::DelayMilliseconds(c.seconds), c.ms) << c.seconds;
}

}  // namespace
}  // namespace trovik::test
