// Every stage of the sample game ships its solution as a headless-runner
// script, content/Solutions/<stage file name>.txt, and each is played here
// through the real engine to its clear; a stage that can be failed also ships
// <name>.fail.txt, played to the fail window and a retry. A solution that no
// longer works (a moved object, a changed puzzle, an object the protagonist
// now covers) stops here with the line that broke.
#include <regex>

#include "e2e/e2e_run.h"
#include "sample/sample_content.h"

namespace trovik::e2e {
namespace {

// "Stages/stage003.json" -> "stage003"
std::string StemOf(const std::string& stageFile) { return fs::path(stageFile).stem().string(); }

// The zero-based stage index the script's first line starts ("stage N"), or -1.
int StartIndex(const std::string& script) {
  static const std::regex first(R"(^stage (\d+)\s*\n)");
  std::smatch m;
  return std::regex_search(script, m, first) ? std::stoi(m[1]) : -1;
}

// Whether the record, or a connected record it changes to, has a stage-fail step.
bool CanFail(const json& record) {
  if (record.is_object() && record.value("_event", -1) == 7) return true;
  if (record.is_object() && record.value("_event", -1) == 18 && record.contains("_stringResources") &&
      !record["_stringResources"].empty()) {
    const json next = sample::ReadContentJson("LevelDatas/" + record["_stringResources"][0].get<std::string>() + ".json");
    if (CanFail(next)) return true;
  }
  if (record.is_structured())
    for (const auto& v : record) {
      if (CanFail(v)) return true;
    }
  return false;
}

Output PlaySolution(const std::string& name) {
  SaveDir save;  // tutorials seen, as for a player who has cleared stage 1
  return Play(sample::ReadText(fs::path(TROVIK_CONTENT_DIR) / "Solutions" / name), save.launch({}));
}

std::vector<std::string> ErrorLines(const Output& r) { return r.Starting("E "); }

// The cutscene the game data sends the clear of this stage number to, without
// a clear window; empty for an ordinary stage.
std::string CutsceneAfterClear(int stageNumber) {
  const json data = sample::ReadContentJson("GameData.json");
  if (data.value("ending2Stage", 72) == stageNumber) return "Ending2";
  if (data.value("endingStage", 30) == stageNumber) return "Ending";
  if (data.value("finalEndingStage", 0) == stageNumber && stageNumber != 0) return "FinalEnding";
  return "";
}

TEST(SampleSolutions, EveryStageShipsItsSolutionStartingAtItsIndex) {
  const auto stages = sample::StageFiles();
  ASSERT_FALSE(stages.empty());
  for (size_t i = 0; i < stages.size(); ++i) {
    const fs::path file = fs::path(TROVIK_CONTENT_DIR) / "Solutions" / (StemOf(stages[i]) + ".txt");
    ASSERT_TRUE(fs::exists(file)) << stages[i] << " ships no solution " << file;
    EXPECT_EQ(StartIndex(sample::ReadText(file)), static_cast<int>(i)) << file << " must start with: stage " << i;
    const bool failable = CanFail(sample::ReadContentJson(stages[i]));
    const fs::path failing = fs::path(TROVIK_CONTENT_DIR) / "Solutions" / (StemOf(stages[i]) + ".fail.txt");
    EXPECT_EQ(fs::exists(failing), failable)
        << stages[i] << (failable ? " can be failed but ships no " : " cannot be failed but ships ") << failing;
  }
}

// Each stage record, and each connected record it leads to, carries its own
// hint and answer in all five languages: no placeholder, no entry repeated.
TEST(SampleSolutions, EveryStageRecordHasItsHintAndAnswerInFiveLanguages) {
  std::vector<std::string> records = sample::StageFiles();
  const fs::path connected = fs::path(TROVIK_CONTENT_DIR) / "LevelDatas";
  if (fs::is_directory(connected))
    for (const auto& e : fs::directory_iterator(connected)) records.push_back("LevelDatas/" + e.path().filename().string());
  const std::vector<std::string> placeholders = {"", "jp", "us", "zh-cn", "zh-tw", "ko"};
  for (const auto& rel : records) {
    const json record = sample::ReadContentJson(rel);
    for (const char* field : {"_hintTexts", "_answerTexts"}) {
      SCOPED_TRACE(rel + " " + field);
      ASSERT_TRUE(record.contains(field));
      const auto texts = record[field].get<std::vector<std::string>>();
      ASSERT_EQ(texts.size(), 5u);
      for (const auto& t : texts) EXPECT_EQ(std::count(placeholders.begin(), placeholders.end(), t), 0) << t;
      for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) EXPECT_NE(texts[i], texts[j]) << "languages " << i << " and " << j;
    }
  }
}

class SampleSolution : public ::testing::TestWithParam<std::string> {};

TEST_P(SampleSolution, PlaysToItsEnd) {
  const std::string name = GetParam();
  const bool failing = name.size() > 9 && name.compare(name.size() - 9, 9, ".fail.txt") == 0;
  const std::string stem = name.substr(0, name.size() - (failing ? 9 : 4));
  const auto stages = sample::StageFiles();
  const auto at = std::find_if(stages.begin(), stages.end(), [&](const std::string& s) { return StemOf(s) == stem; });
  ASSERT_NE(at, stages.end()) << name << " names no stage of GameData.json";
  const int index = static_cast<int>(at - stages.begin());
  const int stageNumber = sample::ReadContentJson(*at).value("_stageNumber", -1);

  const Output r = PlaySolution(name);
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(ErrorLines(r), std::vector<std::string>{}) << r.Dump();
  ASSERT_FALSE(r.states.empty()) << name << " takes no dump";
  const std::string cutscene = failing ? "" : CutsceneAfterClear(stageNumber);
  EXPECT_EQ(r.Scenes().back(), cutscene.empty() ? "Game" : cutscene);

  if (!cutscene.empty()) {
    // A milestone clear: its number saved as progress, the next index chosen,
    // and straight on to the cutscene.
    const json& end = r.states.back();
    EXPECT_EQ(end["scene"], cutscene);
    EXPECT_EQ(end["levelNumber"], index + 1);
    EXPECT_EQ(end["save"]["_progress"], stageNumber);
    return;
  }
  if (!failing) {
    // The clear, on the stage's own index, with its number saved as progress.
    const json& end = r.states.back();
    EXPECT_EQ(end["levelNumber"], index);
    EXPECT_EQ(end["gameEnd"], true) << name << " does not clear the stage";
    EXPECT_TRUE(end["activeWindow"] == "GameClearWindow" || end["activeWindow"] == "GameClearLastWindow")
        << end["activeWindow"];
    EXPECT_EQ(end["save"]["_progress"], stageNumber);
    return;
  }
  // The fail window first (no progress), then the retried stage, playable again.
  ASSERT_GE(r.states.size(), 2u) << name << " must dump at the fail window and after the retry";
  const json& failed = r.states[r.states.size() - 2];
  EXPECT_EQ(failed["gameEnd"], true);
  EXPECT_EQ(failed["activeWindow"], "GameOverWindow");
  EXPECT_EQ(failed["save"]["_progress"], 0) << "a fail saves no progress";
  const json& retried = r.states.back();
  EXPECT_EQ(retried["levelNumber"], index);
  EXPECT_EQ(retried["gameEnd"], false) << "the retry starts the stage afresh";
  EXPECT_EQ(retried["gameStart"], true);
  EXPECT_EQ(retried["activeWindow"], nullptr);
}

INSTANTIATE_TEST_SUITE_P(Content, SampleSolution, ::testing::ValuesIn(sample::SolutionFiles()),
                         [](const auto& info) {
                           std::string n = info.param;
                           n = n.substr(0, n.size() - 4);
                           std::replace(n.begin(), n.end(), '.', '_');
                           return n;
                         });

}  // namespace
}  // namespace trovik::e2e
