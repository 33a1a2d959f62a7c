// Scripted sessions on the stage-select screen through the headless runner:
// real taps on the authored buttons, on the stage pack's 72 stages.
#include <ostream>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/e2e_run.h"

namespace trovik::e2e {
namespace {

// A returning player's launch straight into stage select.
Launch AtSelect(const SaveDir& save) {
  // The launch is bound to the given SaveDir, so two runs on one SaveDir see the same progress
  // file.
  Launch l = save.launch();
  l.extraArgs = {"--start", "Select"};
  return l;
}

// The screen is made on the frame after the scene loads.
constexpr const char* kSettle = "frames 2\n";

// Collects the unlocked flags in dump order. A null stageButtons, as dumped outside this scene,
// gives an empty list.
std::vector<bool> Unlocked(const json& state) {
  std::vector<bool> out;
  for (const auto& b : state["stageButtons"]) out.push_back(b["unlocked"]);
  return out;
}

// Reads the progress file from disk after a run. A missing or empty file makes json::parse throw,
// which fails the test.
json ReadSave(const fs::path& dir) {
  std::ifstream in(dir / "SaveData", std::ios::binary);
  return json::parse(in);
}

TEST(StageSelectRun, DumpsPagesAndButtonsAndIsNullElsewhere) {
  SaveDir save(json{{"_progress", 5}});
  // The stage command leaves the select scene, so the second dump shows the fields of the same
  // record when there is no such screen.
  const Output r = Play(std::string(kSettle) + "dump\nstage 0\ndump\n", AtSelect(save));
  ASSERT_EQ(r.status, 0) << r.Dump();
  ASSERT_EQ(r.states.size(), 2u);
  const json& s = r.State(0);
  EXPECT_EQ(s["scene"], "Select");
  EXPECT_EQ(s["page"], 1);
  EXPECT_EQ(s["maxPage"], 12);
  EXPECT_EQ(s["pageText"], "1 / 12");
  ASSERT_EQ(s["stageButtons"].size(), 72u);
  auto unlocked = Unlocked(s);
  for (size_t i = 0; i < unlocked.size(); ++i) {
    EXPECT_EQ(s["stageButtons"][i]["index"], i);
    // Progress is the highest open index, not a count: 5 opens indexes 0 to 5, which is six
    // stages.
    EXPECT_EQ(unlocked[i], i <= 5) << i;
  }
  EXPECT_EQ(s["randomButton"], false);
  for (const char* key : {"page", "maxPage", "pageText", "stageButtons", "randomButton"})
    EXPECT_TRUE(r.State(1)[key].is_null()) << key;
}

TEST(StageSelectRun, LockedStagesIgnoreTapsAndUnlockedOnesGoThroughTheLoadingScreen) {
  // Progress 5: index 6 (StageButton7, page 2) is locked, index 5 is open.
  SaveDir save(json{{"_progress", 5}});
  // A page turn takes one second and swallows taps, so each turn is followed by a wait of 1.1
  // before the next tap. The final wait of 2 lets the loading screen pass on to the game.
  const Output r = Play(std::string(kSettle) +
                            "tap RightButton\nwait 1.1\ntap StageButton7\nframes 5\ndump\n"
                            "tap LeftButton\nwait 1.1\ntap StageButton6\nwait 2\ndump\n",
                        AtSelect(save));
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(r.State(0)["scene"], "Select");
  EXPECT_EQ(r.State(0)["page"], 2);
  EXPECT_EQ(r.State(1)["scene"], "Game");
  EXPECT_EQ(r.State(1)["levelNumber"], 5);
  // The list of scenes also shows that the locked tap started nothing, since a single Load
  // appears.
  EXPECT_EQ(r.Scenes(), (std::vector<std::string>{"Select", "Load", "Game"})) << r.Dump();
}

TEST(StageSelectRun, ASecondPageTapAndAStageTapDuringTheTurnAreIgnored) {
  SaveDir save(json{{"_progress", 72}});
  // Ten frames are far less than the one-second turn, so the second page tap and the first stage
  // tap both land while it runs. The same stage tap is repeated after the wait to show that it was
  // the turn, and not a lock, that blocked it.
  const Output r = Play(std::string(kSettle) +
                            "tap RightButton\nframes 10\ntap RightButton\nframes 10\ndump\n"
                            "tap StageButton7\nframes 5\ndump\nwait 1\ndump\ntap StageButton7\nwait 2\ndump\n",
                        AtSelect(save));
  ASSERT_EQ(r.status, 0) << r.Dump();
  // The page number changes as soon as a turn starts, so an accepted second tap would already read
  // 3 here.
  EXPECT_EQ(r.State(0)["page"], 2);
  EXPECT_EQ(r.State(0)["pageText"], "2 / 12");
  EXPECT_EQ(r.State(1)["scene"], "Select");
  // -1 means that no stage has been chosen.
  EXPECT_EQ(r.State(1)["levelNumber"], -1);
  EXPECT_EQ(r.State(2)["page"], 2);
  EXPECT_EQ(r.State(3)["scene"], "Game");
  // Button names count from 1 and level numbers from 0, so StageButton7 starts level 6.
  EXPECT_EQ(r.State(3)["levelNumber"], 6);
}

// The index counts from 0; scene is the last one entered two frames after the tap.
struct CutsceneCase {
  int index;
  std::string scene;
};
// Test listings show the case by name rather than as bytes.
void PrintTo(const CutsceneCase& c, std::ostream* os) { *os << "index " << c.index << " to " << c.scene; }

class StageSelectCutscenes : public ::testing::TestWithParam<CutsceneCase> {};

TEST_P(StageSelectCutscenes, StagesOpenedFromTheirPageLeadToTheirScene) {
  const auto c = GetParam();
  SaveDir save(json{{"_progress", 72}});
  // The page of the stage played last opens: play it, come back, tap it.
  const std::string script = "stage " + std::to_string(c.index) + "\nscene Select\n" + kSettle + "dump\ntap StageButton" +
                             std::to_string(c.index + 1) + "\nframes 2\n";
  const Output r = Play(script, AtSelect(save));
  ASSERT_EQ(r.status, 0) << r.Dump();
  // Index 29 gives 29 / 6 + 1 = 5, and 59 gives page 10. The button is tapped without any page
  // turn, so the screen must already be open on that page.
  EXPECT_EQ(r.State(0)["page"], c.index / 6 + 1);
  const auto scenes = r.Scenes();
  // back() on an empty vector is undefined, so the test has to stop here if no scene was logged.
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes.back(), c.scene) << r.Dump();
}

// 29 and 59 lead to opening scenes of their own, while 6 and the last index, 71, take the usual
// way. Those two expect Load rather than Game because the script ends two frames after the tap,
// before loading is done.
INSTANTIATE_TEST_SUITE_P(Index, StageSelectCutscenes,
                         ::testing::Values(CutsceneCase{29, "LastStageOpening"}, CutsceneCase{59, "LastStageOpening2"},
                                           CutsceneCase{71, "Load"}, CutsceneCase{6, "Load"}),
                         [](const auto& info) { return "Index" + std::to_string(info.param.index); });

TEST(StageSelectRun, TheSoundToggleIsWrittenToTheProgressFile) {
  SaveDir save;
  const Output r = Play(std::string(kSettle) + "tap SoundButton\nframes 2\ndump\n", AtSelect(save));
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(ReadSave(save.path())["_isSoundEnabled"], false);
  EXPECT_EQ(r.State(0)["audio"]["bgmVolume"], 0.0);
  EXPECT_EQ(r.State(0)["audio"]["seVolume"], 0.0);

  // The same SaveDir is used again on purpose: this run starts from the file the first one left
  // with sound off, so one tap turns it back on. A fresh directory would start with sound on and
  // the tap would write false once more.
  const Output again = Play(std::string(kSettle) + "tap SoundButton\nframes 2\ndump\n", AtSelect(save));
  ASSERT_EQ(again.status, 0) << again.Dump();
  EXPECT_EQ(ReadSave(save.path())["_isSoundEnabled"], true);
  // A 0.3 held as a float widens to about 0.30000001, so an exact comparison with the double 0.3
  // would fail.
  EXPECT_NEAR(again.State(0)["audio"]["bgmVolume"].get<double>(), 0.3, 1e-6);
}

TEST(StageSelectRun, TheRandomButtonIsThereOnlyOnceTheRandomModeIsUnlocked) {
  SaveDir locked;
  const Output hidden = Play(std::string(kSettle) + "dump\ntap RandomButton\n", AtSelect(locked));
  // The failed tap ends the run with status 2, but the dump taken before it is still there to
  // check.
  EXPECT_EQ(hidden.status, 2) << "a hidden button cannot be tapped\n" << hidden.Dump();
  ASSERT_EQ(hidden.states.size(), 1u);
  EXPECT_EQ(hidden.State(0)["randomButton"], false);

  SaveDir unlocked(json{{"_isQuellinConnect", true}, {"_progress", 72}});
  const Output shown = Play(std::string(kSettle) + "dump\ntap RandomButton\nwait 2\ndump\n", AtSelect(unlocked));
  ASSERT_EQ(shown.status, 0) << shown.Dump();
  EXPECT_EQ(shown.State(0)["randomButton"], true);
  EXPECT_EQ(shown.State(1)["scene"], "Game");
  EXPECT_EQ(shown.Scenes(), (std::vector<std::string>{"Select", "Load", "Game"}));
  // The scene list is the same as for an ordinary stage; only this log line tells that the game
  // started in random mode.
  EXPECT_TRUE(shown.Has("I Scene: Game - IsRandomModeActive: True")) << shown.Dump();
}

struct LinkCase {
  std::string button;
  std::string address;
};
// Test listings show the case by name rather than as bytes.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.button; }

class StageSelectLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(StageSelectLinks, OutsideButtonsOpenTheirSettingThroughTheOpenLinkService) {
  const auto c = GetParam();
  SaveDir save;
  const Output r = Play(std::string(kSettle) + "tap " + c.button + "\nframes 2\n", AtSelect(save));
  ASSERT_EQ(r.status, 0) << r.Dump();
  // Comparing the whole list checks the address and also that the link was opened exactly once.
  EXPECT_EQ(r.Starting("SDK OpenLink.Open"), (std::vector<std::string>{"SDK OpenLink.Open [\"" + c.address + "\"]"}));
  EXPECT_EQ(r.Scenes(), (std::vector<std::string>{"Select"}));
}

// The button name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Button, StageSelectLinks,
                         ::testing::Values(LinkCase{"FollowButton", "https://social.example.com/trovikstudio"},
                                           LinkCase{"WebPageButton", "https://studio.example.com/"},
                                           LinkCase{"PolicyButton", "https://studio.example.com/privacy"}),
                         [](const auto& info) { return info.param.button; });

TEST(StageSelectRun, TheOpeningButtonReplaysTheOpeningAndThePrivacyButtonIsHiddenOutsideConsentRegions) {
  SaveDir save(json{{"_isOpeningWatch", true}});
  const Output r = Play(std::string(kSettle) + "tap GdprButton\n", AtSelect(save));
  EXPECT_EQ(r.status, 2) << "no consent region in a headless run: the privacy button is hidden\n" << r.Dump();
  // The record already marks the opening as watched, and the button must lead there all the same.
  const Output opening = Play(std::string(kSettle) + "tap OpeningButton\nframes 2\n", AtSelect(save));
  ASSERT_EQ(opening.status, 0) << opening.Dump();
  EXPECT_EQ(opening.Scenes(), (std::vector<std::string>{"Select", "Opening"}));
}

}  // namespace
}  // namespace trovik::e2e
