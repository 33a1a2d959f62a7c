// validate on the fixture pack: which finding each authoring mistake gives,
// at which field path and how serious.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/check/stage_ref.h"
#include "app/check/stage_validation.h"
#include "engine/resources.h"
#include "stage/level_data_json.h"

namespace trovik::check {
namespace {

// Resolves fixture and bundled stages to StageRefs, passes them to ValidateStage and compares the
// findings with what each stage was built to provoke. A table covers the single mistakes, several
// of them sharing one stage, and asks only that the wanted finding is among those reported. The
// separate tests cover what a table row cannot say: that nothing is reported, how many findings
// there are, whether the record could be read, and which verdict the findings add up to.
std::vector<std::filesystem::path> VPackRoots() {
  return {std::filesystem::path(TROVIK_TEST_FIXTURES) / "check" / "v_pack", TROVIK_CONTENT_DIR};
}

// The index goes in as text, the form ResolveStages takes. A function that returns a value cannot
// use ASSERT, so a failed lookup is recorded with EXPECT and an empty StageRef is returned; the
// calling test then goes on and may report further failures that follow from the first.
StageRef VStage(int index) {
  std::string error;
  auto stages = ResolveStages({std::to_string(index)}, VPackRoots(), error);
  EXPECT_TRUE(stages) << error;
  return stages ? stages->front() : StageRef{};
}

// What one row demands of a single finding: stage, severity and path must match exactly, while
// messagePart need only occur somewhere in the message, so the rest of the wording may change
// freely.
struct ExpectedFinding {
  const char* name;
  int stage;
  Severity severity;
  const char* path;
  const char* messagePart;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExpectedFinding; without it a failing row would be shown as raw bytes.
void PrintTo(const ExpectedFinding& e, std::ostream* os) { *os << e.name; }

class VFindingTable : public ::testing::TestWithParam<ExpectedFinding> {};

constexpr auto E = Severity::Error;
constexpr auto W = Severity::Warning;
const char* const kSwitch = "_stageObjects[4]._stageObjectEventResource[0]._eventResources[0]._events";
const char* const kSafe = "_stageObjects[0]._stageObjectEventResource[0]._eventResources[0]._events";

// Indices in a path count from zero and follow the order in the fixture's JSON: "_stageObjects[4]"
// is the fifth object. Inserting an object or a step ahead of one listed here shifts the paths of
// every row behind it, so new mistakes are best appended to a stage. The first field becomes part
// of the test's name and has to be unique, made of letters, digits or underscores.
const ExpectedFinding kVFindings[] = {
    {"ObjectNameNoStepFinds", 1, E, "_stageObjects[4]._stageObjectEventResource[0]._eventResources[0]._events[0]._stringResources[0]", "no stage object is named \"Lantern\""},
    {"NameFindsTwoSubtrees", 1, W, "_stageObjects[4]._stageObjectEventResource[0]._eventResources[0]._events[1]._stringResources[0]", "names 2 objects in different subtrees"},
    {"ShadowedSameLevelName", 1, W, "_stageObjects[3]._name", "never reach this object"},
    {"ItemStepNamesAnObject", 1, E, "_stageObjects[4]._stageObjectEventResource[0]._eventResources[0]._events[3]._stringResources[0]", "no item is named \"Coin\" (a stage object is"},
    {"BranchTestsNothing", 1, E, "_stageObjects[4]._stageObjectEventResource[0]._eventResources[0]._events[4]._stringResources[1]", "the condition never holds"},
    {"TransparentTint", 2, E, "_stageObjects[0]._stageObjectEventResource[1]._sprites[0]", "tint stays fully transparent"},
    {"ClearWithoutPictureList", 2, E, "_stageObjects[1]._stageObjectEventResource[0]._eventResources[0]._events[0]._spriteResources", "stage-clear step without its picture list does nothing at all"},
    {"FailWithoutPictureList", 2, E, "_stageObjects[2]._stageObjectEventResource[0]._eventResources[0]._events[0]._spriteResources", "stage-fail step without its picture list"},
    {"SlashInTestedName", 2, E, "_stageObjects[4]._stageObjectEventResource[0]._eventResources[0]._events[0]._stringResources[1]", "reads it as the path Shelf > Top"},
    {"SlashInObjectName", 2, W, "_stageObjects[3]._name", "reads it as a path"},
    {"AlternatingPicturesOfTwoSizes", 2, W, "_stageObjects[5]._stageObjectEventResource[0]._sprites", "differ in size (100 x 100 and 100 x 160)"},
    {"FirstMissingPicture", 3, E, "_stageObjects[0]._stageObjectEventResource[0]._sprites[0]", "refuses the whole stage record"},
    {"SecondMissingPicture", 3, E, "_stageObjects[1]._stageObjectEventResource[0]._eventResources[0]._events[0]._spriteResources[0]", "picture not found: \"VPictures/nowhere_two.png\""},
    {"MissingSound", 3, E, "_stageObjects[0]._stageObjectEventResource[0]._eventResources[0]._events[0]._clipResources[0]", "sound not found"},
    {"StateNumberMissing", 4, E, "_stageObjects[0]._stageObjectEventResource[0]._eventResources[0]._events[0]._intResources[0]", "has no state 5"},
    {"BranchIndexPastLists", 4, E, "_stageObjects[0]._stageObjectEventResource[0]._eventResources[0]._events[1]._intResources[1]", "list 3 is not in state 0"},
    {"LayerOutOfRange", 4, E, "_stageObjects[0]._stageObjectEventResource[0]._eventResources[0]._events[2]._intResources[0]", "not a layer number"},
    {"ProtagonistStateMissing", 4, E, "_stageObjects[0]._stageObjectEventResource[0]._eventResources[0]._events[3]._intResources[0]", "the protagonist has no state 4"},
    {"SlotMissing", 4, E, "_stageObjects[0]._stageObjectEventResource[0]._eventResources[0]._events[4]._vectorResources", "needs 1 entry here"},
    {"DropTriggerNotItemPicture", 4, E, "_stageObjects[1]._stageObjectEventResource[0]._eventResources[0]._triggerSprite", "is no item's picture"},
    {"DropTriggerEmpty", 4, E, "_stageObjects[1]._stageObjectEventResource[0]._eventResources[1]._triggerSprite", "without a trigger picture"},
    {"ProtagonistTriggerNotItemPicture", 4, E, "_playerData._playerStateData[1]._triggerSprite", "no drop on the protagonist"},
    {"ConnectedStageMissing", 4, E, "_stageObjects[2]._stageObjectEventResource[0]._eventResources[0]._events[0]._stringResources[0]", "no connected stage record LevelDatas/v_gone.json"},
    {"ConnectedStageRefused", 4, E, "_stageObjects[3]._stageObjectEventResource[0]._eventResources[0]._events[0]._stringResources[0]", "LevelDatas/v_refused.json is refused"},
    {"HintMissingForLanguage", 4, E, "_hintTexts", "no hint text for language ko"},
    {"BranchInStartList", 4, E, "_startEventContainers[0]._event", "start list belongs to no object"},
    {"UnknownKey", 4, W, "_stageObjects[0]._isSpwan", "names no field"},
    {"StepsAfterStageChange", 4, W, "_stageObjects[3]._stageObjectEventResource[0]._eventResources[0]._events[1]", "never run"},
    {"SecondTapList", 4, W, "_stageObjects[2]._stageObjectEventResource[0]._eventResources[1]", "an earlier list of the same state with the same trigger"},
    {"ItemNeverGiven", 5, W, "_stageItems[2]", "item \"Gem\" is never given"},
    {"ItemNeverUsed", 5, W, "_stageItems[1]", "given but never used"},
    {"ObjectNeverShown", 5, W, "_stageObjects[0]", "\"Hidden\" is never shown"},
    {"ListOfHiddenObject", 5, W, "_stageObjects[0]._stageObjectEventResource[0]._eventResources[0]", "its object is never shown"},
    {"ScreenMoveAtZero", 5, W, "_stageObjects[2]._stageObjectEventResource[0]._eventResources[0]", "at x = 0"},
    {"NoneListNoBranch", 5, W, "_stageObjects[3]._stageObjectEventResource[0]._eventResources[0]", "no branch chooses it"},
    {"StateNeverEntered", 5, W, "_stageObjects[3]._stageObjectEventResource[1]", "never entered"},
};

TEST_P(VFindingTable, IsReported) {
  const ExpectedFinding& e = GetParam();
  const StageValidation v = ValidateStage(VStage(e.stage));
  // Path, severity and text must all agree in the same finding. ShadowedSameLevelName, for
  // instance, is not met by an error at "_stageObjects[3]._name", nor by its text under another
  // path.
  bool found = false;
  for (const auto& f : v.findings)
    if (f.path == e.path && f.severity == e.severity && f.message.find(e.messagePart) != std::string::npos) found = true;
  // Collected so that a failure shows every finding of the stage beside the wanted one, which
  // tells a moved path from a changed message.
  std::string all;
  for (const auto& f : v.findings) all += std::string(SeverityName(f.severity)) + " " + f.path + ": " + f.message + "\n";
  EXPECT_TRUE(found) << "wanted " << SeverityName(e.severity) << " " << e.path << ": ..." << e.messagePart
                     << "...\ngot:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(VPack, VFindingTable, ::testing::ValuesIn(kVFindings),
                         [](const ::testing::TestParamInfo<ExpectedFinding>& info) { return info.param.name; });

// Warnings count as failures here too, and each finding is reported on its own. The last two
// checks make sure the empty list comes from a record that was read, not from one that gave
// nothing to look at.
TEST(ValidateFixtures, CleanStageHasNoFindingAtAll) {
  const StageValidation v = ValidateStage(VStage(0));
  for (const auto& f : v.findings) ADD_FAILURE() << f.path << ": " << f.message;
  EXPECT_FALSE(v.unreadable);
  EXPECT_TRUE(v.level);
}

TEST(ValidateFixtures, EveryMissingPictureIsNamedWhereTheGameStopsAtTheFirst) {
  const StageRef stage = VStage(3);
  // Built on the same roots as the stage, so the loader and the validation look for pictures in
  // the same places.
  ResourceStore store(stage.roots);
  EXPECT_FALSE(TrovikEditor::LoadLevelDataRecord(store, stage.contentPath));
  const StageValidation v = ValidateStage(stage);
  int pictures = 0;
  // Each comparison adds 0 or 1, so only picture findings are counted; the missing sound in this
  // stage, which has its own table row, does not disturb the total of two.
  for (const auto& f : v.findings) pictures += f.message.find("picture not found") != std::string::npos;
  EXPECT_EQ(pictures, 2);
  // The rest of the record is still checked.
  EXPECT_TRUE(v.level);
}

TEST(ValidateFixtures, WarningsOnlyStageIsValid) {
  const StageValidation v = ValidateStage(VStage(5));
  // Without this the test would also pass on a stage with no findings, and say nothing about
  // warnings leaving the verdict at Valid.
  ASSERT_FALSE(v.findings.empty());
  EXPECT_EQ(VerdictFromFindings(v.findings), Verdict::Valid);
}

TEST(ValidateFixtures, BrokenJsonIsUnreadable) {
  const StageValidation v = ValidateStage(VStage(6));
  EXPECT_TRUE(v.unreadable);
  // Exactly one: nothing inside the record can be checked once the JSON fails to parse. The ASSERT
  // also guards the access to findings[0] below.
  ASSERT_EQ(v.findings.size(), 1u);
  EXPECT_NE(v.findings[0].message.find("Malformed JSON"), std::string::npos);
}

// Here the refused record is checked directly, so the finding lies at the field inside it. The
// table's ConnectedStageRefused row meets the same record through stage 4, where the finding lies
// at the step that names it.
TEST(ValidateFixtures, RefusedRecordGivesTheDecoderFieldPath) {
  std::string error;
  const auto stages = ResolveStages({"LevelDatas/v_refused.json"}, VPackRoots(), error);
  ASSERT_TRUE(stages) << error;
  const StageValidation v = ValidateStage(stages->front());
  ASSERT_EQ(v.findings.size(), 1u);
  EXPECT_EQ(v.findings[0].path, "_stageObjects[0]._layer");
  EXPECT_EQ(v.findings[0].message, "expected an integer");
  EXPECT_EQ(v.findings[0].file, "LevelDatas/v_refused.json");
}

// Every stage the game ships, and every connected stage they reach, has no error.
TEST(ValidateShipped, BundledStagesHaveNoErrors) {
  std::string error;
  const auto stages = ResolveStages({"all"}, {TROVIK_CONTENT_DIR}, error);
  ASSERT_TRUE(stages) << error;
  // An empty list would let the loop below pass without checking a single stage.
  ASSERT_FALSE(stages->empty());
  for (const auto& stage : *stages) {
    const StageValidation v = ValidateStage(stage);
    EXPECT_FALSE(v.unreadable) << stage.contentPath;
    // Only errors fail a shipped stage; warnings are let through.
    for (const auto& f : v.findings)
      EXPECT_NE(f.severity, Severity::Error) << stage.contentPath << ": " << f.path << ": " << f.message;
  }
}

TEST(ValidateShipped, FixtureStagesMeantToBeValidHaveNoErrors) {
  std::string error;
  // Given by path, which reaches a connected stage record as well as a listed stage. Valid still
  // allows warnings, so this asks less than CleanStageHasNoFindingAtAll does of its stage.
  for (const char* stage : {"VStages/v_clean.json", "LevelDatas/v_next.json"}) {
    const auto stages = ResolveStages({stage}, VPackRoots(), error);
    ASSERT_TRUE(stages) << error;
    const StageValidation v = ValidateStage(stages->front());
    EXPECT_EQ(VerdictFromFindings(v.findings), Verdict::Valid) << stage;
  }
}

}  // namespace
}  // namespace trovik::check
