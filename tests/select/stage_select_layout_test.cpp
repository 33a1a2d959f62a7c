// Where stage buttons sit: two columns and three rows a page, pages side by
// side, and how the layout record is authored.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/component_registry.h"
#include "engine/resources.h"
#include "shell/stage_select_layout.h"

namespace TrovikEditor {
namespace {

// Checks how a stage index becomes a button position, with the default layout and with authored
// values, and how the layout record is read from and written to JSON. The position tests call
// StageSelectLayout directly. The field tests run its FieldCodec against a RecordingContext, which
// finds no nodes and collects error lines for the test to inspect. Every layout and context is
// local to its test, so no state passes between tests.
struct PositionCase {
  int number;
  float x;
  float y;
};

TEST(StageSelectLayout, DefaultsPlaceSixButtonsAPageLeftToRightThenTopToBottom) {
  const StageSelectLayout layout;
  // Number 11 is page 1, right column, bottom row: x is 140 + 720 = 860 and y is 17 - 232 = -215.
  const std::vector<PositionCase> cases = {
      {0, -140, 249},  {1, 140, 249},  {2, -140, 17},  {3, 140, 17},    {4, -140, -215},
      {5, 140, -215},  {6, 580, 249},  {7, 860, 249},  {11, 860, -215}, {12, 1300, 249},
      {71, 8060, -215}, {72, 8500, 249},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("number " + std::to_string(c.number));
    EXPECT_FLOAT_EQ(layout.GetButtonXPosition(c.number), c.x);
    EXPECT_FLOAT_EQ(layout.GetButtonYPosition(c.number), c.y);
    const trovik::Vec3 p = layout.GetButtonPosition(c.number);
    EXPECT_FLOAT_EQ(p.x, c.x);
    EXPECT_FLOAT_EQ(p.y, c.y);
    EXPECT_FLOAT_EQ(p.z, 0);
  }
}

TEST(StageSelectLayout, AuthoredValuesMoveColumnsRowsAndPages) {
  StageSelectLayout layout;
  layout.xOffSet = 100;
  layout.xCanvasOffset = 1000;
  layout.yOffSet = 50;
  layout.yOriginal = -10;
  EXPECT_FLOAT_EQ(layout.GetButtonXPosition(0), -100);
  EXPECT_FLOAT_EQ(layout.GetButtonXPosition(9), 1100);
  // yOriginal is the height of the middle row, not the top one: number 1 sits one yOffSet above it
  // at -10 + 50 = 40, number 8 on it, and number 10 below it at -60.
  EXPECT_FLOAT_EQ(layout.GetButtonYPosition(1), 40);
  EXPECT_FLOAT_EQ(layout.GetButtonYPosition(8), -10);
  EXPECT_FLOAT_EQ(layout.GetButtonYPosition(10), -60);
}

TEST(StageSelectLayout, PageOfIsTheFloorOfASixth) {
  // Integer division truncates toward zero and would put -1 on page 0; the last case holds PageOf
  // to a true floor.
  const std::vector<std::pair<int, int>> cases = {{0, 0}, {5, 0}, {6, 1}, {11, 1}, {71, 11}, {72, 12}, {-1, -1}};
  for (const auto& [number, page] : cases) EXPECT_EQ(StageSelectLayout::PageOf(number), page) << number;
}

// Reads field values as a scene build would and keeps the error lines.
class RecordingContext : public trovik::FieldContext {
 public:
  trovik::Node* FindNode(std::string_view) override { return nullptr; }
  trovik::ResourceStore& resources() override { return store_; }
  const trovik::ComponentRegistry& registry() const override { return registry_; }
  void Error(const std::string& where, std::string_view message) override {
    errors.push_back(where + ": " + std::string(message));
  }
  std::vector<std::string> errors;

 private:
  trovik::ResourceStore store_{std::vector<std::filesystem::path>{}};
  trovik::ComponentRegistry registry_;
};

using Codec = trovik::FieldCodec<StageSelectLayout>;

TEST(StageSelectLayoutField, MembersLeftOutKeepTheirDefaults) {
  RecordingContext context;
  StageSelectLayout layout;
  ASSERT_TRUE(Codec::Read(nlohmann::json{{"yOriginal", 40}, {"xOffSet", 150.5}}, layout, context, "layout"));
  EXPECT_TRUE(context.errors.empty());
  StageSelectLayout expected;
  expected.yOriginal = 40;
  expected.xOffSet = 150.5f;
  EXPECT_EQ(layout, expected);
  // Write puts out all four members, including those the input left out.
  EXPECT_EQ(Codec::Write(layout), (nlohmann::json{{"xOffSet", 150.5}, {"xCanvasOffset", 720}, {"yOffSet", 232},
                                                  {"yOriginal", 40}}));
}

TEST(StageSelectLayoutField, ABadValueIsReportedAndLeavesTheRecordAsItWas) {
  // A non-object, a value of the wrong type and an unknown member (small s in xOffset). In the
  // last case the valid yOriginal must not be kept either.
  const std::vector<std::pair<nlohmann::json, std::string>> cases = {
      {nlohmann::json::array({1, 2}), "layout: "},
      {nlohmann::json{{"xOffSet", "wide"}}, "layout.xOffSet: "},
      {nlohmann::json{{"yOriginal", 3}, {"xOffset", 10}}, "layout.xOffset: "},
  };
  for (const auto& [json, where] : cases) {
    SCOPED_TRACE(json.dump());
    RecordingContext context;
    StageSelectLayout layout;
    EXPECT_FALSE(Codec::Read(json, layout, context, "layout"));
    ASSERT_EQ(context.errors.size(), 1u);
    // rfind from position 0 is a starts-with test, so only the place is fixed and the wording of
    // the message stays free.
    EXPECT_EQ(context.errors[0].rfind(where, 0), 0u) << context.errors[0];
    EXPECT_EQ(layout, StageSelectLayout{});
  }
}

}  // namespace
}  // namespace TrovikEditor
