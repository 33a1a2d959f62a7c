// The bundled sample game played as a new player plays it, from a fresh launch
// through the first two stages to the stage list: start-up, title, opening,
// stage 1, stage 2, stage select (the later stages' solutions are played in
// solutions_test.cpp). Every tap and drop goes through the runner's real input path, so a
// stage whose objects cannot be reached where they are drawn (covered by the
// protagonist, say) or whose puzzle no longer works stops the run, and the
// checks below name the step that broke.
#include "e2e/e2e_run.h"
#include "sample/sample_content.h"

namespace trovik::e2e {
namespace {

// Dumps are taken at the marked points; the index of each is its position.
const char* const kWalkthrough = R"(
# start-up, title, opening: the first viewing's skip button shows at its end
wait 17
tap SkipButton
wait 0.3
dump
wait 1.2
# stage 1: the key is in the flower pot on the right; it opens the door
tap Tutorial1Canvas
pan R
wait 0.5
tap Pot
wait 1
dump
tap GetItemWindow/CloseButton
wait 0.5
pan L
wait 0.5
drag Key Door
wait 0.5
tap Door
wait 2
dump
tap ReviewPanel/CloseButton
wait 0.3
tap GameClearWindow/NextButton
wait 0.3
dump
wait 1.2
# stage 2: the switch on the right powers the door on the left; without it the door stays shut
dump
tap Door
wait 0.5
dump
pan R
wait 0.5
tap Switch
wait 1
pan L
wait 0.5
tap Door
wait 0.5
tap Door
wait 2
dump
# the clear window's other-stages button leads to the stage list
tap GameClearWindow/OtherStageButton
wait 1
dump
)";

enum Point { kLoadingStage1, kKeyFound, kStage1Cleared, kLoadingStage2, kStage2Started, kDoorWithoutPower, kStage2Cleared, kEnd, kPoints };

const std::vector<std::string> kLanguages = {"ja", "en", "zh-Hans", "zh-Hant", "ko"};

class SampleWalkthrough : public ::testing::TestWithParam<std::string> {
 protected:
  Output PlayThrough() {
    Launch launch;
    launch.roots = {};  // the bundled content only
    launch.lang = GetParam();
    launch.saveDir = save_.path();
    return Play(kWalkthrough, launch);
  }
  json SavedRecord() const {
    std::ifstream f(save_.path() / "SaveData", std::ios::binary);
    return json::parse(f, nullptr, false);
  }

 private:
  test::TempDir save_;
};

TEST_P(SampleWalkthrough, AFreshLaunchPlaysBothStagesToTheStageList) {
  const Output r = PlayThrough();
  ASSERT_EQ(r.status, 0) << r.Dump();
  ASSERT_EQ(r.states.size(), static_cast<size_t>(kPoints)) << r.Dump();
  EXPECT_EQ(r.Scenes(),
            (std::vector<std::string>{"SdkLoad", "Title", "Opening", "Load", "Game", "Load", "Game", "Select"}));

  const json& loading1 = r.State(kLoadingStage1);
  EXPECT_EQ(loading1["scene"], "Load");
  EXPECT_EQ(loading1["save"]["_isOpeningWatch"], true);
  ASSERT_FALSE(loading1["audio"]["effects"].empty());
  EXPECT_EQ(loading1["audio"]["effects"].back(), "Sounds/load.wav") << "the loading screen's sound";

  const json& found = r.State(kKeyFound);
  EXPECT_EQ(found["levelNumber"], 0);
  EXPECT_EQ(found["stageX"], -360.0);
  EXPECT_EQ(Held(found), std::vector<std::string>{"Key"}) << "the tap on the pot reached the pot";
  EXPECT_EQ(found["activeWindow"], "GetItemWindow");

  const json& cleared1 = r.State(kStage1Cleared);
  EXPECT_EQ(cleared1["gameEnd"], true);
  EXPECT_EQ(cleared1["activeWindow"], "GameClearWindow");
  EXPECT_EQ(cleared1["save"]["_progress"], 1);
  EXPECT_EQ(Object(cleared1, "Door")["state"], 1);
  EXPECT_EQ(cleared1["player"]["state"], 1) << "the protagonist cheers at the open door";

  const json& loading2 = r.State(kLoadingStage2);
  EXPECT_EQ(loading2["scene"], "Load");
  EXPECT_EQ(loading2["levelNumber"], 1);

  const json& started2 = r.State(kStage2Started);
  EXPECT_EQ(started2["scene"], "Game");
  EXPECT_EQ(started2["save"]["_progress"], 1);
  EXPECT_EQ(Object(started2, "Lamp")["state"], 0);

  const json& unpowered = r.State(kDoorWithoutPower);
  EXPECT_EQ(Object(unpowered, "Door")["state"], 0);
  ASSERT_FALSE(unpowered["audio"]["effects"].empty());
  EXPECT_EQ(unpowered["audio"]["effects"].back(), "Sounds/door.wav") << "the shut door rattles";

  const json& cleared2 = r.State(kStage2Cleared);
  EXPECT_EQ(cleared2["levelNumber"], 1);
  EXPECT_EQ(Object(cleared2, "Switch")["state"], 1);
  EXPECT_EQ(Object(cleared2, "Lamp")["state"], 1);
  EXPECT_EQ(Object(cleared2, "Door")["state"], 1);
  EXPECT_EQ(cleared2["gameEnd"], true);
  EXPECT_EQ(cleared2["activeWindow"], "GameClearWindow") << "more stages follow stage 2";
  EXPECT_EQ(cleared2["save"]["_progress"], 2);

  const json& end = r.State(kEnd);
  EXPECT_EQ(end["scene"], "Select");
  EXPECT_EQ(end["levelCount"], sample::StageFiles().size());
  EXPECT_EQ(SavedRecord()["_progress"], 2) << "the progress file on disk holds both clears";
}

// Both stages carry their own hint and answer in the player's language: no
// authoring placeholder, and no other language's text.
TEST_P(SampleWalkthrough, EveryStageHasItsHintAndAnswerInTheLanguage) {
  const Output r = PlayThrough();
  ASSERT_EQ(r.status, 0) << r.Dump();
  ASSERT_EQ(r.states.size(), static_cast<size_t>(kPoints)) << r.Dump();
  const std::vector<std::string> placeholders = {"", "jp", "us", "zh-cn", "zh-tw", "ko"};
  std::vector<std::string> seen;
  for (const Point p : {kKeyFound, kStage2Started}) {
    const json& texts = r.State(p)["texts"];
    for (const char* field : {"_hintText", "_answerText"}) {
      const std::string text = texts.value(field, std::string());
      SCOPED_TRACE(std::string(field) + " of stage " + std::to_string(p == kKeyFound ? 1 : 2));
      EXPECT_EQ(std::count(placeholders.begin(), placeholders.end(), text), 0) << text;
      EXPECT_EQ(std::count(seen.begin(), seen.end(), text), 0) << "the same text twice: " << text;
      seen.push_back(text);
    }
  }
  if (GetParam() != "en") {
    Launch english;
    english.roots = {};
    const Output en = Play("stage 0\nframes 2\ndump\nstage 1\nframes 2\ndump\n", english);
    ASSERT_EQ(en.states.size(), 2u) << en.Dump();
    for (size_t i = 0; i < 2; ++i)
      for (const char* field : {"_hintText", "_answerText"})
        EXPECT_NE(en.State(i)["texts"][field], r.State(i == 0 ? kKeyFound : kStage2Started)["texts"][field])
            << field << " of stage " << i + 1 << " is the English text";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, SampleWalkthrough, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) {
                           std::string name = info.param;
                           name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                           return name;
                         });

}  // namespace
}  // namespace trovik::e2e
