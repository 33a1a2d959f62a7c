// The shared depth limit on outside JSON: exactly at the limit a text is
// taken, one level more is refused, the same way by both stage file readers.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/json_text.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "stage/level_data_json.h"
#include "support/engine_fixture.h"
#include "support/log_lines.h"

namespace trovik {
namespace {

// An object at the top holding arrays nested so that the deepest one is at `depth`.
std::string NestedText(int depth) {
  return "{\"_hintTexts\": " + std::string(static_cast<size_t>(depth - 1), '[') +
         std::string(static_cast<size_t>(depth - 1), ']') + "}";
}

TEST(JsonDepthLimit, AtTheLimitIsTakenOneMoreIsRefusedWithThePlace) {
  EXPECT_TRUE(ParseJsonText(NestedText(kMaxJsonDepth)).ok());
  const ParsedJson refused = ParseJsonText(NestedText(kMaxJsonDepth + 1));
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(refused.error->tooDeep);
  EXPECT_EQ(refused.error->detail, "nested more than 256 levels deep");
  EXPECT_EQ(refused.error->line, 1u);
  // The bracket that opens level 257: after `{"_hintTexts": ` and 255 brackets.
  EXPECT_EQ(refused.error->column, 15u + 256u);
  EXPECT_TRUE(refused.value.is_null());
}

TEST(JsonDepthLimit, BracketsInStringsDoNotCount) {
  const std::string text = "{\"a\": \"" + std::string(1000, '[') + "\", \"b\": [[1]]}";
  const ParsedJson parsed = ParseJsonText(text, 3);
  EXPECT_TRUE(parsed.ok());
  const ParsedJson deeper = ParseJsonText("{\"a\": \"[\\\"[\", \"b\": [[[1]]]}", 3);
  ASSERT_FALSE(deeper.ok());
  EXPECT_EQ(deeper.error->column, 22u);  // the third "[" after "b", level 4
}

TEST(JsonDepthLimit, ASyntaxErrorBeforeTheLimitIsReportedAsOne) {
  const ParsedJson parsed = ParseJsonText("[1 2" + std::string(300, '['));
  ASSERT_FALSE(parsed.ok());
  EXPECT_FALSE(parsed.error->tooDeep);
  EXPECT_EQ(parsed.error->column, 4u);
}

class StageFileDepth : public ::testing::TestWithParam<int> {};

TEST_P(StageFileDepth, BothReadersAgree) {
  test::TempDir dir;
  std::ofstream(dir.path() / "deep.json", std::ios::binary) << NestedText(GetParam());
  ResourceStore fast({dir.path()});
  ResourceStore parsed({dir.path()});
  Log::Get().Clear();
  const bool fastKept = TrovikEditor::LoadLevelDataRecord(fast, "deep.json").has_value();
  const auto fastErrors = test::ErrorLines();
  Log::Get().Clear();
  const bool parsedKept = TrovikEditor::LoadParsedLevelDataRecord(parsed, "deep.json").has_value();
  const auto parsedErrors = test::ErrorLines();
  Log::Get().Clear();
  EXPECT_EQ(fastKept, parsedKept);
  EXPECT_EQ(fastErrors, parsedErrors);
  ASSERT_EQ(fastErrors.size(), 1u);
  if (GetParam() > kMaxJsonDepth)
    EXPECT_EQ(fastErrors[0], "Malformed JSON in record \"deep.json\" (line 1, column 271): nested more than 256 levels deep");
  else  // taken as JSON; the decoder then refuses the arrays where texts belong
    EXPECT_NE(fastErrors[0].find("_hintTexts"), std::string::npos) << fastErrors[0];
}

INSTANTIATE_TEST_SUITE_P(Depths, StageFileDepth, ::testing::Values(kMaxJsonDepth, kMaxJsonDepth + 1),
                         [](const auto& info) { return "depth_" + std::to_string(info.param); });

}  // namespace
}  // namespace trovik
