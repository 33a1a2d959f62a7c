// Sound headers are checked before a decoder sees them: the decoders allocate
// what a header claims and resample whatever rate it names.
#include "engine/sound_file.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/resources.h"
#include "support/engine_fixture.h"
#include "support/log_lines.h"
#include "support/sound_bytes.h"

namespace trovik::test {
namespace {

// Views the string's bytes as unsigned char without copying, so the string has to live until the
// call returns; a temporary argument does. The size comes from the string, not from a terminator,
// since the sounds contain zero bytes.
PlayableSound CheckString(const std::string& bytes) {
  return CheckSoundBytes(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

// One sound that must be turned down, with the exact reason expected. The name becomes part of the
// test's name, where GoogleTest accepts only letters, digits and underscores and needs each one to
// be unique.
struct RefusedSound {
  const char* name;
  std::string bytes;
  std::string refusal;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would print the raw bytes of the struct.
void PrintTo(const RefusedSound& c, std::ostream* os) { *os << c.name; }

// Builds a format chunk with the extensible tag 0xfffe, in which the real sample format is the
// first two bytes of a 16-byte GUID. What follows the chunk header adds up to the 40 bytes it
// claims: 24 for the fields before the GUID, then 2 + 14.
std::string ExtensibleFormat(unsigned subTag, unsigned channels, unsigned bits) {
  // Bytes per frame: 2 channels of 24 bits give 6, and so 264600 bytes a second at 44100 Hz.
  const unsigned align = channels * bits / 8;
  return "fmt " + LittleEndianBytes(40, 4) + LittleEndianBytes(0xfffe, 2) + LittleEndianBytes(channels, 2) +
         LittleEndianBytes(44100, 4) + LittleEndianBytes(44100 * align, 4) + LittleEndianBytes(align, 2) +
         LittleEndianBytes(bits, 2) + LittleEndianBytes(22, 2) + LittleEndianBytes(bits, 2) + LittleEndianBytes(3, 4) +
         LittleEndianBytes(subTag, 2) + std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
}

// Puts the identification packet on a page flagged 0x02, the start of an Ogg stream, then appends
// the audio pages. Their second argument rises by 1000 a page: 1000, 2000, 3000 for three. Joining
// the results of two calls gives a file with two streams, one after the other.
std::string OggWithAudio(const std::string& identification, int audioPages = 1) {
  std::string bytes = OggPage(0x02, 0, {identification});
  // The length 2 is needed because the packet starts with a zero byte, at which a plain literal
  // would end.
  for (int i = 0; i < audioPages; ++i) bytes += OggPage(0, 1000u * static_cast<unsigned>(i + 1), {std::string("\x00\x01", 2)});
  return bytes;
}

// Each entry pairs a sound with its full refusal text, so changing a limit or a wording in the
// checker means changing it here too. The designated initialisers name what is set apart from the
// helpers' defaults. BlockAlignOfAnotherLayout, for one, claims 3 bytes a frame where 2 channels
// of 16 bits need 4.
std::vector<RefusedSound> RefusedSounds() {
  // 361 s of 8-bit mono at 8 kHz: small to store, past the length limit.
  const std::string longSamples(8000 * 361, '\x80');
  // 255 one-byte packets a page, each counted as half of a 8192-sample long block.
  std::string longOgg = OggPage(0x02, 0, {VorbisIdentification(1, 8000, 0xd8)});
  // A page holds at most 255 segments, and a one-byte packet takes one. Three pages make 765
  // packets; with the identification packet that is 766, and 766 times 4096 samples at 8000 Hz
  // gives the 392.2 s in the expected text. It is an upper bound, hence "up to".
  for (int page = 1; page <= 3; ++page) longOgg += OggPage(0, 1000u * page, std::vector<std::string>(255, "\x01"));
  return {
      {"TwoHertz", Wave({.rate = 2}, 100), "a WAV at 2 Hz (8000 to 192000 Hz are played)"},
      {"RateAboveTheRange", Wave({.rate = 384000}, 100), "a WAV at 384000 Hz (8000 to 192000 Hz are played)"},
      {"NoChannels", Wave({.channels = 0, .blockAlign = 2}, 10), "a WAV of 0 channels (1 to 8 are played)"},
      {"NineChannels", Wave({.channels = 9}, 10), "a WAV of 9 channels (1 to 8 are played)"},
      {"AdpcmSamples", Wave({.tag = 2, .bits = 4, .blockAlign = 256}, 10),
       "a WAV in format 0x0002 (PCM and float samples are played)"},
      {"TwelveBitSamples", Wave({.bits = 12, .blockAlign = 2}, 10),
       "a WAV of 12-bit samples (8, 16, 24 or 32 bits are played)"},
      {"DoubleFloatSamples", Wave({.tag = 3, .bits = 64}, 10), "a WAV of 64-bit float samples (32 bits are played)"},
      {"BlockAlignOfAnotherLayout", Wave({.channels = 2, .bits = 16, .blockAlign = 3}, 10),
       "a WAV whose block align 3 does not fit 2 channels of 16 bits"},
      {"ExtensibleWithoutItsGuid",
       Riff("fmt " + LittleEndianBytes(18, 4) + LittleEndianBytes(0xfffe, 2) + LittleEndianBytes(2, 2) +
            LittleEndianBytes(8000, 4) + LittleEndianBytes(32000, 4) + LittleEndianBytes(4, 2) +
            LittleEndianBytes(16, 2) + LittleEndianBytes(0, 2) + DataChunk(8, std::string(8, '\0'))),
       "a WAV with a broken extensible format chunk"},
      {"ExtensibleAdpcm", Riff(ExtensibleFormat(2, 1, 16) + DataChunk(8, std::string(8, '\0'))),
       "a WAV in format 0x0002 (PCM and float samples are played)"},
      {"ShortFormatChunk", Riff("fmt " + LittleEndianBytes(14, 4) + std::string(14, '\x01') + DataChunk(2, "ab")),
       "a WAV with a format chunk of 14 bytes (at least 16)"},
      {"FormatChunkPastTheEnd", Riff("fmt " + LittleEndianBytes(400, 4) + FormatChunk({}).substr(8)),
       "a WAV whose format chunk runs past the end of the file"},
      {"SamplesBeforeTheFormat", Riff(DataChunk(4, "abcd") + FormatChunk({})),
       "a WAV without a format chunk before its samples"},
      {"HeaderOnly", Wave({}, 0), "a WAV without samples"},
      {"LessThanOneFrame", Riff(FormatChunk({.channels = 2}) + DataChunk(3, "abc")), "a WAV without samples"},
      {"NoDataChunk", Riff(FormatChunk({}) + "LIST" + LittleEndianBytes(2, 4) + "ab"), "a WAV without samples"},
      {"SixMinutesAndMore", Riff(FormatChunk({.bits = 8}) + DataChunk(static_cast<std::uint32_t>(longSamples.size()), longSamples)),
       "a WAV of 361.0 seconds (at most 360 are played)"},
      {"OggHeaderOnly", OggPage(0x02, 0, {VorbisIdentification(1, 22050)}), "an Ogg stream without samples"},
      {"OggOpus", OggWithAudio(std::string("OpusHead") + std::string(22, '\x01')), "an Ogg stream that is not Vorbis"},
      {"OggWithoutAStreamStart", OggPage(0, 5, {VorbisIdentification(1, 22050)}), "an Ogg stream that is not Vorbis"},
      {"OggTwoHertz", OggWithAudio(VorbisIdentification(1, 2)),
       "an Ogg Vorbis stream at 2 Hz (8000 to 192000 Hz are played)"},
      {"OggNineChannels", OggWithAudio(VorbisIdentification(9, 44100)),
       "an Ogg Vorbis stream of 9 channels (1 to 8 are played)"},
      {"OggBlockSizesSwapped", OggWithAudio(VorbisIdentification(1, 44100, 0x8b)),
       "an Ogg Vorbis stream with a broken identification header"},
      // libvorbisfile leaks what it read of a later link it cannot open.
      {"OggChained", OggWithAudio(VorbisIdentification(1, 44100)) + OggWithAudio(VorbisIdentification(1, 44100)),
       "an Ogg file of several streams (one is played)"},
      {"OggMultiplexed",
       OggWithAudio(VorbisIdentification(1, 44100)) + [] {
         // The page has no start flag, so only the serial number patched in at byte 14 of its
         // header marks it as part of a different stream. Counting stream starts would not be
         // enough to refuse this file.
         std::string other = OggPage(0, 5000, {"xyz"});
         other[14] = '\x02';  // another serial number
         return other;
       }(),
       "an Ogg file of several streams (one is played)"},
      {"OggBrokenPage", OggWithAudio(VorbisIdentification(1, 44100)) + "OggX" + std::string(40, '\0'),
       "an Ogg stream with a broken page"},
      {"OggThatMayDecodeTooLong", longOgg, "an Ogg Vorbis stream of up to 392.2 seconds (at most 360 are played)"},
      {"NeitherWavNorOgg", "ID3\x03 an mp3 perhaps", "not a WAV or Ogg Vorbis sound"},
  };
}

class RefusedSoundTest : public ::testing::TestWithParam<RefusedSound> {};

TEST_P(RefusedSoundTest, IsRefusedForItsReason) {
  const PlayableSound sound = CheckString(GetParam().bytes);
  EXPECT_EQ(sound.refusal, GetParam().refusal);
  // A refused sound carries no bytes, so a caller that overlooks the refusal has nothing to give a
  // decoder.
  EXPECT_TRUE(sound.bytes.empty());
}

// The last argument names each case; otherwise GoogleTest would number them, and inserting an
// entry would rename the tests after it.
INSTANTIATE_TEST_SUITE_P(Headers, RefusedSoundTest, ::testing::ValuesIn(RefusedSounds()),
                         [](const auto& info) { return std::string(info.param.name); });

// Turns char into unsigned char for comparison with a sound's bytes, keeping embedded zeros
// because it copies by iterator.
std::vector<unsigned char> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(PlayableSound, AWavIsHandedOnAsItsFormatAndItsSamplesAlone) {
  const std::string plain = Wave({.channels = 2, .rate = 44100}, 30);
  const PlayableSound same = CheckString(plain);
  ASSERT_TRUE(same.ok()) << same.refusal;
  EXPECT_EQ(same.format, SoundFormat::kWave);
  // A file that already has just these two chunks comes back byte for byte.
  EXPECT_EQ(same.bytes, Bytes(plain));

  // Chunks other than format and data are dropped; so is what follows the data.
  const std::string samples = plain.substr(44);
  // The LIST chunk has an odd length of 5, so RIFF puts a padding byte after it; a reader that
  // forgot it would look for the format chunk one byte too early. The cue chunk claims 99 bytes it
  // does not have, which must not matter after the data chunk.
  const std::string decorated = Riff("LIST" + LittleEndianBytes(5, 4) + "INFOx" + '\0' +
                                     FormatChunk({.channels = 2, .rate = 44100}) + "smpl" + LittleEndianBytes(4, 4) +
                                     "\xff\xff\xff\x7f" + DataChunk(120, samples) + "cue " + LittleEndianBytes(99, 4));
  EXPECT_EQ(CheckString(decorated).bytes, Bytes(plain));
}

TEST(PlayableSound, ADataChunkClaimingMoreThanTheFileIsCutToTheFramesThere) {
  // 1 KB of samples behind a claim of 4 GB: the claim is never believed.
  const std::string samples(1001, '\x10');
  // At 4 bytes a frame the 1001 bytes hold 250 whole frames, so the odd byte is dropped and the
  // chunk handed on claims 1000.
  const PlayableSound sound = CheckString(Riff(FormatChunk({.channels = 2}) + DataChunk(0xfffffff0u, samples)));
  ASSERT_TRUE(sound.ok()) << sound.refusal;
  EXPECT_EQ(sound.bytes, Bytes(Riff(FormatChunk({.channels = 2}) + DataChunk(1000, samples.substr(0, 1000)))));
}

TEST(PlayableSound, AnExtensibleHeaderNamingPcmIsHandedOnAsPlainPcm) {
  const std::string samples(24, '\x05');
  // Sub-format 1 is PCM. The 24 bytes are 4 frames of 6, and the expected result has the ordinary
  // format chunk, so a decoder need not know the extensible one.
  const PlayableSound sound = CheckString(Riff(ExtensibleFormat(1, 2, 24) + DataChunk(24, samples)));
  ASSERT_TRUE(sound.ok()) << sound.refusal;
  EXPECT_EQ(sound.bytes, Bytes(Riff(FormatChunk({.channels = 2, .rate = 44100, .bits = 24}) + DataChunk(24, samples))));
}

TEST(PlayableSound, AnOggVorbisStreamIsHandedOnAsItIs) {
  // Unlike a WAV, an Ogg stream is checked but not rebuilt, so the output must equal the input in
  // full.
  const std::string ogg = OggWithAudio(VorbisIdentification(2, 44100), 3);
  const PlayableSound sound = CheckString(ogg);
  ASSERT_TRUE(sound.ok()) << sound.refusal;
  EXPECT_EQ(sound.format, SoundFormat::kOggVorbis);
  EXPECT_EQ(sound.bytes, Bytes(ogg));
}

// Files an encoder made, not only headers made here.
TEST(PlayableSound, RealOggVorbisFilesPassTheChecks) {
  for (const char* name : {"tone8k.ogg", "tone44k.ogg"}) {
    SCOPED_TRACE(name);
    const PlayableSound sound = ReadPlayableSound(std::filesystem::path(TROVIK_TEST_FIXTURES) / "sounds" / name);
    // Comparing the text instead of calling ok() prints the reason when a file is refused.
    EXPECT_EQ(sound.refusal, "");
    EXPECT_EQ(sound.format, SoundFormat::kOggVorbis);
    EXPECT_FALSE(sound.bytes.empty());
  }
}

// The store takes what it cannot tell (a backend may know the format) and
// refuses a recognised sound past the limits with one line.
TEST(SoundStore, RefusesABadHeaderOnceAndLeavesUnknownFormatsToTheBackend) {
  TempDir dir;
  // Each stream is a temporary closed at the end of its line, so the files are complete before the
  // store reads them.
  std::ofstream(dir.path() / "slow.wav", std::ios::binary) << Wave({.rate = 2}, 100);
  std::ofstream(dir.path() / "other.mid", std::ios::binary) << "MThd and more";
  std::ofstream(dir.path() / "fine.wav", std::ios::binary) << Wave({}, 100);
  // No fixture clears the log here, and ElementsAre below demands exactly one error line.
  Log::Get().Clear();
  ResourceStore store({dir.path()});
  EXPECT_EQ(store.LoadAudioClip("slow.wav"), nullptr);
  // Not null although the check itself refuses these bytes, as the ReadPlayableSound call below
  // shows: the store treats an unrecognised format differently from a recognised sound that breaks
  // a limit.
  EXPECT_NE(store.LoadAudioClip("other.mid"), nullptr);
  EXPECT_NE(store.LoadAudioClip("fine.wav"), nullptr);
  // Matching only the start and the end leaves the text in parentheses open.
  EXPECT_THAT(ErrorLines(), ::testing::ElementsAre(::testing::AllOf(
                                ::testing::StartsWith("Resource is not a playable sound: \"slow.wav\" ("),
                                ::testing::EndsWith("): a WAV at 2 Hz (8000 to 192000 Hz are played)"))));
  EXPECT_EQ(ReadPlayableSound(dir.path() / "other.mid").refusal, "not a WAV or Ogg Vorbis sound");
  // Leaves no expected error behind for a later test in the same process.
  Log::Get().Clear();
}

}  // namespace
}  // namespace trovik::test
