// trovik-check as a tool: exit codes, the JSON lines, usage errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/check/check_command.h"
#include "support/engine_fixture.h"
#include "support/headless_process.h"

namespace trovik::check {
namespace {

using CliRun = test::ProcessRun;

// `args` are put on the command line as they are (quoted by the caller).
CliRun RunCheck(const std::string& args) { return test::RunCommand(std::string("'") + TROVIK_CHECK_BIN + "' " + args); }

// Two content roots, the fixture pack first and the shipped content after it. Each path is in
// single quotes so that a space in it does not split the argument. The result has no trailing
// space, so callers begin what they append with one.
std::string CliVPack() {
  return "--content '" + (std::filesystem::path(TROVIK_TEST_FIXTURES) / "check" / "v_pack").string() + "' --content '" +
         TROVIK_CONTENT_DIR + "'";
}

struct ExitCase {
  const char* name;
  std::string args;
  int status;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class CliExitCodes : public ::testing::TestWithParam<ExitCase> {};

TEST_P(CliExitCodes, Status) {
  const CliRun r = RunCheck(GetParam().args);
  EXPECT_EQ(r.status, GetParam().status) << r.out << r.err;
}

// Three statuses are told apart: 0 when nothing worse than a warning is found, 1 when a stage has
// errors, 2 when a stage cannot be read or the command line is wrong. Stage 1 alone gives 1, but
// together with the unreadable stage 6 the run gives 2. The names become parts of test names, so a
// new one must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliExitCodes,
    ::testing::Values(
        ExitCase{"ShippedContentValid", std::string("validate all"), 0},
        ExitCase{"ContentRootAsStage", std::string("validate '") + TROVIK_CONTENT_DIR + "'", 0},
        ExitCase{"CleanFixture", CliVPack() + " validate 0", 0},
        ExitCase{"WarningsOnly", CliVPack() + " validate 5", 0},
        ExitCase{"Errors", CliVPack() + " validate 1", 1},
        ExitCase{"ErrorsAmongValid", CliVPack() + " validate 0 1", 1},
        ExitCase{"StageFileByPath", CliVPack() + " validate '" + TROVIK_TEST_FIXTURES + "/check/v_pack/VStages/v_traps.json'", 1},
        ExitCase{"NotJson", CliVPack() + " validate 6", 2},
        ExitCase{"UnreadableOutranksErrors", CliVPack() + " validate 1 6", 2},
        ExitCase{"IndexPastList", std::string("validate 99"), 2},
        ExitCase{"NoSuchStage", std::string("validate no/such/stage.json"), 2},
        ExitCase{"NoCommand", std::string(""), 2},
        ExitCase{"UnknownCommand", std::string("frobnicate 0"), 2},
        ExitCase{"NoStage", std::string("validate"), 2},
        ExitCase{"BadBudget", std::string("validate --budget-states -4 0"), 2}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

TEST(CliJson, OneObjectPerStageWithEveryMember) {
  const CliRun r = RunCheck(CliVPack() + " validate --json 0 1 3");
  // Stages 1 and 3 are invalid, so the run as a whole ends with 1 although stage 0 is valid.
  ASSERT_EQ(r.status, 1) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  std::vector<nlohmann::json> objects;
  while (std::getline(lines, line)) objects.push_back(nlohmann::json::parse(line));
  // Stops here on a wrong count, since the checks at the end index objects 0 to 2 directly.
  ASSERT_EQ(objects.size(), 3u) << r.out;
  for (const auto& o : objects) {
    for (const char* key : {"command", "stage", "file", "verdict", "states", "seconds", "findings", "script", "deadEnds"})
      EXPECT_TRUE(o.contains(key)) << key << " in " << o.dump();
    EXPECT_EQ(o["command"], "validate");
    EXPECT_TRUE(o["findings"].is_array());
    EXPECT_TRUE(o["deadEnds"].is_array());
    // A validate line still carries the script key, with null as its value.
    EXPECT_TRUE(o["script"].is_null());
    for (const auto& f : o["findings"]) {
      EXPECT_TRUE(f["severity"] == "error" || f["severity"] == "warning") << f.dump();
      EXPECT_TRUE(f["path"].is_string());
      EXPECT_TRUE(f["message"].is_string());
      EXPECT_EQ(f["file"], o["file"]);
    }
  }
  EXPECT_EQ(objects[0]["stage"], 0);
  EXPECT_EQ(objects[0]["verdict"], "valid");
  EXPECT_EQ(objects[1]["stage"], 1);
  EXPECT_EQ(objects[1]["file"], "VStages/v_names.json");
  EXPECT_EQ(objects[1]["verdict"], "invalid");
  // The third line belongs to stage 3: lines come in the order of the arguments, so a position in
  // this list is not a stage index.
  EXPECT_EQ(objects[2]["verdict"], "invalid");
}

TEST(CliJson, ConnectedStagesOfAllHaveNoIndex) {
  const CliRun r = RunCheck(CliVPack() + " validate --json all");
  ASSERT_EQ(r.status, 2);  // v_broken is in the list
  // Without this flag the test would pass when the connected stage never shows up, because the
  // loop would then check nothing.
  bool sawConnected = false;
  std::istringstream lines(r.out);
  std::string line;
  while (std::getline(lines, line)) {
    const auto o = nlohmann::json::parse(line);
    if (o["file"] == "LevelDatas/v_next.json") {
      sawConnected = true;
      EXPECT_TRUE(o["stage"].is_null());
      EXPECT_EQ(o["verdict"], "valid");
    }
  }
  EXPECT_TRUE(sawConnected) << r.out;
}

// The stages of one run share one game: each must come out as it does in a
// run of its own (the fixture pack: a dead end, a loop, a locked stage, two
// views, a connected stage, a game over).
TEST(CliJson, StagesOfOneRunAreSearchedAsInRunsOfTheirOwn) {
  const std::string pack = "--content '" + (std::filesystem::path(TROVIK_TEST_FIXTURES) / "check" / "s_pack").string() +
                           "' --content '" + (std::filesystem::path(TROVIK_TEST_FIXTURES) / "stagepack").string() +
                           "' --content '" + TROVIK_CONTENT_DIR + "'";
  // The time taken differs from run to run, so it is dropped before comparing; the other members
  // must all match. The text is parsed as one JSON value, so a run of a single stage has to print
  // exactly one object.
  auto withoutSeconds = [](const std::string& line) {
    auto o = nlohmann::json::parse(line);
    o.erase("seconds");
    return o;
  };
  for (const char* command : {"prove", "solve"}) {
    SCOPED_TRACE(command);
    const CliRun all = RunCheck(pack + " " + command + " --json 0 1 2 3 4 5");
    std::istringstream lines(all.out);
    std::string line;
    // Counts output lines and serves as the stage argument of the lone run, which works because
    // the stages are asked for as 0 to 5 in order.
    int stage = 0;
    while (std::getline(lines, line)) {
      const CliRun alone = RunCheck(pack + " " + command + " --json " + std::to_string(stage));
      EXPECT_EQ(withoutSeconds(line), withoutSeconds(alone.out)) << "stage " << stage;
      ++stage;
    }
    // Catches a shared run that stopped early: with four lines, say, the loop would compare stages
    // 0 to 3 and find no difference.
    EXPECT_EQ(stage, 6) << all.out << all.err;
  }
}

TEST(CliHuman, FindingLinesNameFilePathAndSeverity) {
  const CliRun r = RunCheck(CliVPack() + " validate 2");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("validate stage 2 (VStages/v_traps.json): invalid"), std::string::npos) << r.out;
  // The path leads into the stage's JSON with indices from zero: second object, first state, first
  // list, first event. The message after the last colon is left open.
  EXPECT_NE(r.out.find("  error: VStages/v_traps.json: _stageObjects[1]._stageObjectEventResource[0]._eventResources[0]._events[0]._spriteResources: "), std::string::npos) << r.out;
}

TEST(CheckExitCodes, VerdictsAndTheirOrder) {
  EXPECT_EQ(ExitCodeOf(Verdict::Valid), 0);
  EXPECT_EQ(ExitCodeOf(Verdict::Solved), 0);
  EXPECT_EQ(ExitCodeOf(Verdict::Proved), 0);
  EXPECT_EQ(ExitCodeOf(Verdict::Invalid), 1);
  EXPECT_EQ(ExitCodeOf(Verdict::Unsolvable), 1);
  EXPECT_EQ(ExitCodeOf(Verdict::DeadEnds), 1);
  EXPECT_EQ(ExitCodeOf(Verdict::NotProved), 3);
  EXPECT_EQ(ExitCodeOf(Verdict::Unreadable), 2);
  auto combined = [](std::initializer_list<Verdict> verdicts) {
    std::vector<StageVerdict> v;
    for (Verdict x : verdicts) v.push_back(StageVerdict{.verdict = x});
    return CombinedExitCode(v);
  };
  EXPECT_EQ(combined({}), 0);
  EXPECT_EQ(combined({Verdict::Proved, Verdict::NotProved}), 3);
  // A found fault outranks a search that ran out of budget.
  EXPECT_EQ(combined({Verdict::NotProved, Verdict::DeadEnds}), 1);
  // The order of rank is 2, then 1, then 3, then 0, so taking the largest number would be wrong:
  // here it would give 3 instead of 2.
  EXPECT_EQ(combined({Verdict::DeadEnds, Verdict::Unreadable, Verdict::NotProved}), 2);
}

}  // namespace
}  // namespace trovik::check
