// A stage file read straight from its text (simdjson) gives the same record and
// the same error lines as the store's parsed record (nlohmann): every stage
// file shipped or used as a fixture, and texts at the edges where the two
// parsers differ (number kinds, duplicate keys, depth, encoding).
#include <ostream>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/log.h"
#include "stage/level_data_json.h"
#include "support/log_lines.h"

namespace TrovikEditor {
namespace {

namespace fs = std::filesystem;
using trovik::Log;
using trovik::test::ErrorLines;

// What one way of loading made of a file: the record written out (null when
// refused) and the error lines it left.
struct Outcome {
  nlohmann::json record;
  std::vector<std::string> errors;
};

template <class Load>
Outcome Run(const std::vector<fs::path>& roots, const std::string& contentPath, Load load) {
  Log::Get().Clear();
  trovik::ResourceStore store(roots);  // fresh, so neither way sees the other's cache
  const std::optional<LevelData> level = load(store, contentPath);
  Outcome out{level ? EncodeLevelData(*level) : nlohmann::json(), ErrorLines()};
  Log::Get().Clear();
  return out;
}

// The record read from the text, after checking the other way agrees.
Outcome ExpectSameOutcome(const std::vector<fs::path>& roots, const std::string& contentPath) {
  const Outcome fast = Run(roots, contentPath, LoadLevelDataRecord);
  const Outcome parsed = Run(roots, contentPath, LoadParsedLevelDataRecord);
  EXPECT_EQ(fast.record.dump(), parsed.record.dump());
  EXPECT_EQ(fast.errors, parsed.errors);
  return fast;
}

const fs::path kFixtures = TROVIK_TEST_FIXTURES;
const fs::path kContent = TROVIK_CONTENT_DIR;

struct StageFile {
  std::vector<fs::path> roots;
  std::string contentPath;
};

// Every JSON file under the stage folders of the fixture roots and the content.
std::vector<StageFile> StageFiles() {
  const std::vector<std::vector<fs::path>> rootSets = {
      {kFixtures / "stage"}, {kFixtures / "stagepack", kContent}, {kContent}};
  std::vector<StageFile> files;
  for (const auto& roots : rootSets) {
    const fs::path& root = roots.front();
    for (const char* folder : {"LevelDatas", "Stages"}) {
      if (!fs::is_directory(root / folder)) continue;
      for (const auto& entry : fs::recursive_directory_iterator(root / folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
          files.push_back({roots, fs::relative(entry.path(), root).generic_string()});
    }
  }
  return files;
}

TEST(StageFilePaths, EveryStageFileDecodesTheSameBothWays) {
  const auto files = StageFiles();
  ASSERT_FALSE(files.empty());
  for (const StageFile& file : files) {
    SCOPED_TRACE(file.contentPath);
    ExpectSameOutcome(file.roots, file.contentPath);
  }
}

std::string Nested(int depth, const std::string& inner) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"childObjects\": [";
  text += inner;
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

struct EdgeText {
  const char* name;
  bool kept;  // whether the record is usable
  std::string text;
};
// Test listings show the case by name rather than as bytes.
void PrintTo(const EdgeText& c, std::ostream* os) { *os << c.name; }

const std::vector<EdgeText>& EdgeTexts() {
  static const std::vector<EdgeText> texts = {
      {"duplicate_key_last_wins", true, R"({"_stageNumber": 1, "_stageNumber": 7})"},
      {"duplicate_key_last_null", true, R"({"_stageNumber": 3, "_stageNumber": null})"},
      {"duplicate_key_nested", true, R"({"_stageObjects": [{"_layer": 9, "_layer": 2}]})"},
      // The error line names the place of the duplicate that is read.
      {"duplicate_key_refused_last", false, R"({"_stageObjects": [{"_layer": 1}, {"_layer": 2, "_layer": 12}]})"},
      {"duplicate_list_refused_inside", false, R"({"_stageObjects": [{"_stageObjectEventResource": [{"_sprites": [""]}],
        "_stageObjectEventResource": [{"_sprites": [""]}, {"_sprites": [5]}]}]})"},
      {"negative_zero", true, R"({"_stageNumber": -0})"},
      {"negative_int", true, R"({"_stageNumber": -12})"},
      {"fraction_for_int", false, R"({"_stageNumber": 1.0})"},
      {"exponent_for_int", false, R"({"_stageNumber": 1e2})"},
      {"beyond_int32", false, R"({"_stageNumber": 4294967296})"},
      {"beyond_int64", false, R"({"_stageNumber": 9223372036854775808})"},
      {"uint64_max", false, R"({"_stageNumber": 18446744073709551615})"},
      {"beyond_64_bits", false, R"({"_stageNumber": 18446744073709551616})"},
      {"below_int64", false, R"({"_stageNumber": -9223372036854775809})"},
      {"int64_min", false, R"({"_stageNumber": -9223372036854775808})"},
      {"ints_in_float_slots", true, R"({"_stageColor": [1, 0, -3, 18446744073709551615]})"},
      {"float_overflow", false, R"({"_stageObjects": [{"_position": [1e300, 0]}]})"},
      {"big_int_float_overflow", false, R"({"_stageColor": [0, 0, 0, 1)" + std::string(60, '0') + "]}"},
      {"float_underflow", true, R"({"_stageColor": [1e-300, 0.1, 2.5e-3, -0.0]})"},
      {"layer_negative", false, R"({"_stageObjects": [{"_layer": -1}]})"},
      {"trigger_unsigned_big", false, R"({"_stageObjects": [{"_stageObjectEventResource": [{"_sprites": [""],
        "_tapEventResources": [{"_trigger": 9223372036854775808}]}]}]})"},
      {"bool_as_number", false, R"({"_stageObjects": [{"_isSpawn": 1}]})"},
      {"vector_too_long", false, R"({"_playerData": {"_startPosition": [1, 2, 3]}})"},
      {"escaped_key", true, R"({"_stage\u004eumber": 5})"},
      {"escaped_text", true, R"({"_hintTexts": ["a\u00e9\ud83d\ude00\n\"\\/"]})"},
      {"nul_in_text", true, R"({"_hintTexts": ["a\u0000b"]})"},
      {"lone_surrogate", false, R"({"_hintTexts": ["\ud800"]})"},
      {"invalid_utf8", false, "{\"_version\": \"\xff\xfe\"}"},
      {"overlong_utf8", false, "{\"_version\": \"\xc0\xaf\"}"},
      {"raw_tab_in_text", false, "{\"_version\": \"a\tb\"}"},
      {"byte_order_mark", true, "\xEF\xBB\xBF{\"_stageNumber\": 2}"},
      {"trailing_text", false, "{} x"},
      {"two_values", false, "{} {}"},
      {"empty_file", false, ""},
      {"whitespace_only", false, " \n\t"},
      {"top_level_array", false, "[]"},
      {"top_level_number", false, "5"},
      {"top_level_null", false, "null"},
      {"capital_literal", false, R"({"_stageObjects": [{"_isSpawn": True}]})"},
      {"trailing_comma", false, R"({"_stageNumber": 1,})"},
      {"objects_64_deep", true, "{\"_stageObjects\": [" + Nested(63, "{}") + "]}"},
      {"objects_65_deep", false, "{\"_stageObjects\": [" + Nested(64, "{}") + "]}"},
      {"json_deeper_than_simdjson_takes", false, "{\"_hintTexts\": " + std::string(1100, '[') + std::string(1100, ']') + "}"},
  };
  return texts;
}

class StageFileEdges : public ::testing::TestWithParam<EdgeText> {
 protected:
  static void SetUpTestSuite() {
    root_ = fs::temp_directory_path() / ("trovik_stage_edges_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "LevelDatas");
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  static fs::path root_;
};
fs::path StageFileEdges::root_;

TEST_P(StageFileEdges, DecodeTheSameBothWays) {
  const std::string contentPath = std::string("LevelDatas/") + GetParam().name + ".json";
  std::ofstream(root_ / contentPath, std::ios::binary) << GetParam().text;
  const Outcome outcome = ExpectSameOutcome({root_}, contentPath);
  EXPECT_EQ(!outcome.record.is_null(), GetParam().kept);
  // A refused text says why in one line.
  if (!GetParam().kept) {
    EXPECT_EQ(outcome.errors.size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, StageFileEdges, ::testing::ValuesIn(EdgeTexts()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace TrovikEditor
