/*
 * Checks how the resource store turns a content path into a loaded sprite, record, audio clip or
 * font, and what it logs when it can't. Each test writes real files below a temporary directory,
 * points a store at one or more roots there, and compares the returned handles with the error
 * lines. The log is shared by the whole process, so it is cleared before each test and again
 * wherever lines are counted afresh. The tests also cover the order of roots, links, the cache and
 * memoised lookups.
 */
#include "engine/resources.h"

#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/log.h"
#include "support/engine_fixture.h"
#include "support/log_lines.h"

namespace trovik {
namespace {

namespace fs = std::filesystem;
using test::ErrorLines;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Gives each test its own temporary directory and an empty log, since many tests expect an exact
// number of error lines.
class ResourceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::Get().Clear(); }

  // The stream is a temporary that closes at the end of its statement, so the file is complete
  // when the path is returned. Binary mode keeps the bytes as given, NUL and newline included.
  fs::path Write(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }

  // Writes a small RGBA picture whose pixel (x, y) encodes its own position.
  fs::path WritePng(const fs::path& file, int width, int height) {
    fs::create_directories(file.parent_path());
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Red is ten times x and green ten times y, so pixel (6, 2) is 60, 20, 200, 255. The cast
        // would wrap from 26 pixels on a side, as 26 * 10 no longer fits a byte.
        pixels.insert(pixels.end(), {static_cast<unsigned char>(x * 10), static_cast<unsigned char>(y * 10),
                                     200, 255});
      }
    }
    EXPECT_NE(stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4), 0);
    return file;
  }

  test::TempDir dir_;
  // Initialised from dir_, so it has to stay declared after it: members are built in the order of
  // declaration.
  fs::path base_ = dir_.path();
};

// Each case names a file that exists where a naive join of root and path would
// land, so a missing check shows up as a successful read.
TEST_F(ResourceStoreTest, RefusesPathsThatAreNotPlainRelativeContentPaths) {
  const fs::path root = base_ / "content";
  // The first two files lie beside the root, where "../x.json" and "a/../../x" would climb to. The
  // others lie inside it, some under names that are legal here but not as content paths, such as a
  // backslash within one file name.
  Write(base_ / "x.json", "{}");
  Write(base_ / "x", "{}");
  Write(root / "a" / "b", "{}");
  Write(root / "a\\b", "{}");
  Write(root / "C:" / "x", "{}");
  Write(root / "a" / "c.json", "{}");

  struct Case {
    std::string path;
    std::string shown;  // how the path appears in the error line
  };
  // "/etc/passwd" needs no decoy, since joining an absolute path with operator/ drops the root.
  // The last path gives its length, 8 + 1 + 4 = 13, because a plain literal would end at the NUL;
  // a C file call would likewise stop there and open a/c.json.
  const std::vector<Case> cases = {
      {"../x.json", R"("../x.json")"},
      {"a/../../x", R"("a/../../x")"},
      {"/etc/passwd", R"("/etc/passwd")"},
      {"a\\b", R"("a\\b")"},
      {"C:/x", R"("C:/x")"},
      {"a//b", R"("a//b")"},
      {"a/b/", R"("a/b/")"},
      {"./a/b", R"("./a/b")"},
      {"a/./b", R"("a/./b")"},
      {std::string("a/c.json\0.png", 13), R"("a/c.json\0.png")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Log::Get().Clear();
    ResourceStore store({root});
    EXPECT_FALSE(ResourceStore::IsSafePath(c.path));
    EXPECT_EQ(store.LoadRecord(c.path), nullptr);
    const auto errors = ErrorLines();
    // IsSafePath has run as well by now, so a count of one shows that the bare check logs nothing
    // and the load logs once.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], StartsWith("Resource path refused ("));
    EXPECT_THAT(errors[0], HasSubstr(c.shown));
    // Probing reports an unsafe path too.
    EXPECT_FALSE(store.Exists(c.path));
    EXPECT_EQ(ErrorLines().size(), 2u);
  }
}

TEST_F(ResourceStoreTest, AcceptsPlainRelativePaths) {
  // The last path shows that dots are refused as whole components, not as characters: "d..e" is an
  // ordinary name.
  for (const std::string path : {"x.json", "Stages/door.png", "LevelDatas/Stage 01.json", "a/b.c/d..e"}) {
    EXPECT_TRUE(ResourceStore::IsSafePath(path)) << path;
  }
  // Not a safe path, yet the loaders treat an empty path as "no resource" and stay silent, as
  // EmptyPathYieldsNullWithoutALine checks.
  EXPECT_FALSE(ResourceStore::IsSafePath(""));
}

TEST_F(ResourceStoreTest, RefusesLinksThatLeaveTheRootButFollowLinksInsideIt) {
  const fs::path root = base_ / "content";
  const fs::path outside = base_ / "outside";
  Write(outside / "secret.json", R"({"secret": true})");
  Write(root / "real.json", R"({"real": true})");
  fs::create_directories(root / "Stages");
  // Three kinds of link: a file link that leaves the root, a directory link that leaves it, so
  // that an ordinary file is reached through it, and a relative link whose target is next to it
  // inside the root.
  fs::create_symlink(outside / "secret.json", root / "link.json");
  fs::create_directory_symlink(outside, root / "Stages" / "pack");
  fs::create_symlink("real.json", root / "alias.json");

  ResourceStore store({root});
  // Both paths are plain text without "..", so the refusal has to come from resolving the links on
  // disk.
  for (const std::string path : {"link.json", "Stages/pack/secret.json"}) {
    SCOPED_TRACE(path);
    Log::Get().Clear();
    EXPECT_EQ(store.LoadRecord(path), nullptr);
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], StartsWith("Resource path refused (resolves outside the content root"));
    EXPECT_THAT(errors[0], HasSubstr("\"" + path + "\""));
  }

  Log::Get().Clear();
  const RecordHandle alias = store.LoadRecord("alias.json");
  ASSERT_NE(alias, nullptr);
  EXPECT_EQ(alias->json, nlohmann::json::parse(R"({"real": true})"));
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ResourceStoreTest, MissingFileNamesThePathAndEveryRootSearched) {
  const fs::path pack = base_ / "pack";
  const fs::path bundled = base_ / "bundled";
  fs::create_directories(pack);
  fs::create_directories(bundled / "Stages" / "x.png");  // a directory is not a resource file
  ResourceStore store({pack, bundled});

  EXPECT_EQ(store.LoadSprite("Stages/x.png"), nullptr);
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{"Resource not found: \"Stages/x.png\" (searched: " +
                                                   pack.string() + ", " + bundled.string() + ")"});

  Log::Get().Clear();
  EXPECT_FALSE(store.Exists("Stages/x.png"));
  EXPECT_FALSE(store.Resolve("Stages/x.png").has_value());
  // Exists and Resolve have both failed by now, but one line was written.
  EXPECT_EQ(ErrorLines().size(), 1u) << "only Resolve reports a missing file";
}

TEST_F(ResourceStoreTest, EmptyPathYieldsNullWithoutALine) {
  Write(base_ / "content" / "x.json", "{}");
  ResourceStore store({base_ / "content"});
  EXPECT_EQ(store.LoadSprite(""), nullptr);
  EXPECT_EQ(store.LoadAudioClip(""), nullptr);
  EXPECT_EQ(store.LoadFont(""), nullptr);
  EXPECT_EQ(store.LoadRecord(""), nullptr);
  EXPECT_FALSE(store.Resolve("").has_value());
  EXPECT_FALSE(store.Exists(""));
  // Looks at the whole log, not just at the errors, so a warning would fail the test too.
  EXPECT_TRUE(Log::Get().Lines().empty());
}

TEST_F(ResourceStoreTest, EarlierRootOverlaysLaterOne) {
  const fs::path pack = base_ / "pack";
  const fs::path bundled = base_ / "bundled";
  Write(pack / "Stages" / "s.json", R"({"from": "pack"})");
  Write(bundled / "Stages" / "s.json", R"({"from": "bundled"})");
  Write(bundled / "Stages" / "only.json", R"({"from": "bundled"})");

  // Roots added one by one rank in the order of the calls, like those of the list constructor used
  // further down.
  ResourceStore packFirst;
  packFirst.AddRoot(pack);
  packFirst.AddRoot(bundled);
  ASSERT_NE(packFirst.LoadRecord("Stages/s.json"), nullptr);
  EXPECT_EQ(packFirst.LoadRecord("Stages/s.json")->json["from"], "pack");
  ASSERT_NE(packFirst.LoadRecord("Stages/only.json"), nullptr);
  EXPECT_EQ(packFirst.LoadRecord("Stages/only.json")->json["from"], "bundled");
  // Resolve answers with links and dots worked out, so the expected path is made canonical too;
  // the temporary directory may itself lie behind a link.
  EXPECT_EQ(packFirst.Resolve("Stages/s.json"), fs::weakly_canonical(pack / "Stages" / "s.json"));

  ResourceStore bundledFirst({bundled, pack});
  ASSERT_NE(bundledFirst.LoadRecord("Stages/s.json"), nullptr);
  EXPECT_EQ(bundledFirst.LoadRecord("Stages/s.json")->json["from"], "bundled");
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ResourceStoreTest, RepeatedLoadsShareOneResourceUntilTheCacheIsCleared) {
  const fs::path root = base_ / "content";
  WritePng(root / "a.png", 2, 2);
  Write(root / "b.json", R"([1, 2])");
  // Neither this nor the font below is a real file of its kind. Both load all the same, so the
  // store doesn't check their format.
  Write(root / "c.ogg", "OggS");
  Write(root / "d.ttf", "font");
  ResourceStore store({root});

  const SpriteHandle sprite = store.LoadSprite("a.png");
  const RecordHandle record = store.LoadRecord("b.json");
  const AudioClipHandle clip = store.LoadAudioClip("c.ogg");
  const FontHandle font = store.LoadFont("d.ttf");
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(record, nullptr);
  ASSERT_NE(clip, nullptr);
  ASSERT_NE(font, nullptr);
  // Comparing handles compares identity, so equal contents in a second object would not pass.
  EXPECT_EQ(store.LoadSprite("a.png"), sprite);
  EXPECT_EQ(store.LoadRecord("b.json"), record);
  EXPECT_EQ(store.LoadAudioClip("c.ogg"), clip);
  EXPECT_EQ(store.LoadFont("d.ttf"), font);
  // The clip keeps the content path it was asked for, while the font holds the resolved file on
  // disk.
  EXPECT_EQ(clip->path, "c.ogg");
  EXPECT_EQ(font->file, fs::weakly_canonical(root / "d.ttf"));

  store.ClearCache();
  const SpriteHandle reloaded = store.LoadSprite("a.png");
  ASSERT_NE(reloaded, nullptr);
  // The old sprite is still held here, so its memory can't have been reused and a different
  // address proves a new object.
  EXPECT_NE(reloaded, sprite);
  EXPECT_EQ(sprite->width, 2) << "a handle held elsewhere stays valid";
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ResourceStoreTest, SpriteSizeComesFromTheHeaderAlone) {
  const fs::path root = base_ / "content";
  const fs::path full = WritePng(root / "full.png", 7, 3);
  // Signature and header chunk only: enough for the size, nothing to decode.
  std::string bytes;
  {
    std::ifstream in(full, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // 33 bytes are the 8 of the PNG signature and the 25 of the header chunk: length 4, type 4, data
  // 13, checksum 4.
  Write(root / "header_only.png", bytes.substr(0, 33));
  // One byte per pixel, matching the single component passed below.
  std::vector<unsigned char> gray(5 * 4, 128);
  ASSERT_NE(stbi_write_jpg((root / "photo.jpg").c_str(), 5, 4, 1, gray.data(), 90), 0);

  ResourceStore store({root});
  for (const std::string path : {"full.png", "header_only.png"}) {
    SCOPED_TRACE(path);
    const SpriteHandle sprite = store.LoadSprite(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->path, path);
    EXPECT_EQ(sprite->width, 7);
    EXPECT_EQ(sprite->height, 3);
  }
  const SpriteHandle photo = store.LoadSprite("photo.jpg");
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->width, 5);
  EXPECT_EQ(photo->height, 4);
  EXPECT_TRUE(ErrorLines().empty());

  // Decoding happens on request, and only a complete file decodes.
  const std::vector<unsigned char> rgba = store.LoadSprite("full.png")->DecodeRgba();
  ASSERT_EQ(rgba.size(), 7u * 3u * 4u);
  // Two full rows of 7 and then 6 pixels make pixel 20, at byte 80 of 84. WritePng gave it 6 * 10
  // = 60 and 2 * 10 = 20.
  const size_t lastPixel = (2 * 7 + 6) * 4;  // x = 6, y = 2
  EXPECT_EQ(rgba[lastPixel + 0], 60);
  EXPECT_EQ(rgba[lastPixel + 1], 20);
  EXPECT_EQ(rgba[lastPixel + 2], 200);
  EXPECT_EQ(rgba[lastPixel + 3], 255);
  EXPECT_TRUE(store.LoadSprite("header_only.png")->DecodeRgba().empty());
}

TEST_F(ResourceStoreTest, NonPictureSpriteIsReportedWithItsPath) {
  Write(base_ / "content" / "fake.png", "this is not a picture");
  ResourceStore store({base_ / "content"});
  EXPECT_EQ(store.LoadSprite("fake.png"), nullptr);
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], StartsWith("Resource is not a readable picture: \"fake.png\""));
}

TEST_F(ResourceStoreTest, MalformedRecordNamesThePathAndPosition) {
  // The third line is two spaces and then "oops", so the first character that can't be JSON is in
  // column 3. Lines and columns count from 1, as the empty file below shows.
  Write(base_ / "content" / "Stages" / "bad.json", "{\n  \"a\": 1,\n  oops\n}\n");
  Write(base_ / "content" / "Stages" / "empty.json", "");
  ResourceStore store({base_ / "content"});

  EXPECT_EQ(store.LoadRecord("Stages/bad.json"), nullptr);
  auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], StartsWith("Malformed JSON in record \"Stages/bad.json\" (line 3, column 3): "));

  Log::Get().Clear();
  EXPECT_EQ(store.LoadRecord("Stages/empty.json"), nullptr);
  errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], StartsWith("Malformed JSON in record \"Stages/empty.json\" (line 1, column 1): "));
}

TEST_F(ResourceStoreTest, AudioAndFontNeedAReadableNonEmptyFile) {
  const fs::path root = base_ / "content";
  Write(root / "empty.wav", "");
  ResourceStore store({root});
  EXPECT_EQ(store.LoadAudioClip("empty.wav"), nullptr);
  EXPECT_EQ(store.LoadFont("missing.otf"), nullptr);
  const auto errors = ErrorLines();
  // One line for each failed load, in the order of the calls: the first file exists but is empty,
  // the second isn't there at all.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], HasSubstr("\"empty.wav\""));
  EXPECT_THAT(errors[1], StartsWith("Resource not found: \"missing.otf\""));
}

// A memoised store answers from its first look at the disk, found or
// missing, and still writes the missing file's line on every load; an
// ordinary store sees files that come and go.
TEST_F(ResourceStoreTest, MemoisedLookupsKeepTheirFirstAnswerAndTheirLines) {
  const fs::path root = base_ / "content";
  Write(root / "here.json", "{}");
  for (const bool memoised : {false, true}) {
    SCOPED_TRACE(memoised ? "memoised" : "ordinary");
    ResourceStore store({root});
    store.SetLookupsMemoised(memoised);
    // These two looks fix the answers of the memoised store: here.json found, late.json missing.
    EXPECT_TRUE(store.Exists("here.json"));
    EXPECT_FALSE(store.Exists("late.json"));
    Log::Get().Clear();
    EXPECT_EQ(store.LoadRecord("late.json"), nullptr);
    EXPECT_EQ(ErrorLines().size(), 1u);
    EXPECT_EQ(store.LoadRecord("late.json"), nullptr);
    EXPECT_EQ(ErrorLines().size(), 2u) << "the missing file is reported on every load";
    EXPECT_FALSE(store.Exists("../outside.json"));
    EXPECT_EQ(ErrorLines().size(), 3u) << "an unsafe path is reported on every look";

    // The files now swap places on disk. The ordinary store follows, while the memoised one still
    // finds here.json, even through Resolve, and still misses late.json.
    Write(root / "late.json", "{}");
    fs::remove(root / "here.json");
    EXPECT_EQ(store.Exists("late.json"), !memoised);
    EXPECT_EQ(store.Exists("here.json"), memoised);
    EXPECT_EQ(store.Resolve("here.json").has_value(), memoised);
    store.ClearCache();
    EXPECT_TRUE(store.Exists("late.json")) << "clearing the cache forgets the answers";
    EXPECT_FALSE(store.Exists("here.json"));
    // Puts the disk back as it was, because the second pass starts from the same two answers.
    fs::remove(root / "late.json");
    Write(root / "here.json", "{}");
  }
}

}  // namespace
}  // namespace trovik
