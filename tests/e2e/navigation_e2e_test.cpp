// Scripted runs of how stages end and what follows: clear and fail with
// progress, revenue and their reports, next stage, retry, other stages,
// connected stages, the loading screen, the title's routes and the random mode.
#include "e2e/e2e_run.h"

namespace trovik::e2e {
namespace {

std::string OnStage(int index, const std::string& steps) {
  return "stage " + std::to_string(index) + "\nframes 2\n" + steps;
}

TEST(StageEndRun, FirstClearOfStageOneSavesProgressAndRevenueAndOpensTheReview) {
  SaveDir save;
  auto r = Play(OnStage(0, R"(
ads revenue interstitial 0.5
ads revenue banner 0
ads revenue rewarded -1
ads revenue interstitial -0.5
ads revenue mrec 0.25
tap ExitDoor
frames 30
dump
)"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  const json& s = r.State(0);
  EXPECT_EQ(s["save"]["_progress"], 1);
  EXPECT_EQ(s["gameEnd"], true);
  EXPECT_EQ(s["reviewPanel"], true);
  EXPECT_EQ(s["activeWindow"], "GameClearWindow");
  // The sound after the clear step plays under the open window.
  EXPECT_EQ(s["audio"]["effects"], json::array({"Sounds/chime.wav"}));
  // The reports; the design event carries the revenue paid so far (0, -1 and
  // negative amounts pay nothing).
  const size_t complete = r.Find("SDK Analytics.CompleteEvent [1]");
  ASSERT_NE(complete, std::string::npos) << r.Dump();
  EXPECT_EQ(r.lines.at(complete + 1), "SDK ProgressionAnalyticsSdk.NewDesignEvent [\"Stage_1:Revenue_0.75\"]");
  EXPECT_EQ(r.lines.at(complete + 2), "SDK AttributionSdk.SendEvent [\"1\"]");
  // The review clear skips the gated ad block: one banner hide, one MREC.
  EXPECT_EQ(r.Count("SDK MobileAds.HideBanner []"), 1u);
  EXPECT_EQ(r.Count("SDK MobileAds.ShowMRec []"), 1u);
  // The progress file on disk holds the clear.
  std::ifstream f(save.path() / "SaveData", std::ios::binary);
  EXPECT_EQ(json::parse(f)["_progress"], 1);
}

TEST(StageEndRun, OrdinaryClearAsksForAdsTwiceAndNextStageGoesThroughTheLoadingScreen) {
  SaveDir save(json{{"_progress", 5}});
  auto r = Play(OnStage(1, R"(
ads ready
tap Goal
frames 30
dump
ads close
tap GetItemWindow/CloseButton
frames 30
tap GameClearWindow/NextButton
frames 2
dump
wait 1.1
dump
)"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  const json& cleared = r.State(0);
  EXPECT_EQ(cleared["save"]["_progress"], 5);  // progress never goes down
  EXPECT_EQ(cleared["reviewPanel"], false);
  EXPECT_EQ(cleared["activeWindow"], "GetItemWindow");  // the item window first, then the clear window
  EXPECT_EQ(cleared["queuedWindows"], json::array({"GameClearWindow"}));
  EXPECT_EQ(r.Count("SDK MobileAds.HideBanner []"), 2u);
  EXPECT_EQ(r.Count("SDK MobileAds.ShowMRec []"), 2u);
  // The second interstitial request finds the first still on screen (not
  // ready), so only one is shown; the audio waits for its close.
  EXPECT_EQ(r.Count("SDK MobileAds.ShowInter []"), 1u);
  EXPECT_EQ(cleared["audio"]["paused"], true);
  // Next: the MREC goes, the loading screen names stage 3, then stage 3 plays.
  const json& loading = r.State(1);
  EXPECT_EQ(loading["scene"], "Load");
  EXPECT_EQ(loading["levelNumber"], 2);
  EXPECT_EQ(loading["texts"]["stageNumber"], "Stage 3");
  EXPECT_EQ(r.State(2)["scene"], "Game");
  EXPECT_EQ(r.State(2)["stageNumber"], 3);
  EXPECT_TRUE(r.Has("SDK MobileAds.HideMRec []"));
}

TEST(StageEndRun, FailOpensItsWindowAndRetryReplaysTheStage) {
  SaveDir save;
  auto r = Play(OnStage(1, "ads unready\ntap Trap\nframes 30\ndump\ntap GameOverWindow/RetryButton\nwait 1.1\ndump\n"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(r.State(0)["activeWindow"], "GameOverWindow");
  EXPECT_EQ(r.State(0)["gameEnd"], true);
  EXPECT_EQ(r.State(0)["save"]["_progress"], 0);
  EXPECT_TRUE(r.Has("SDK Analytics.FailedEvent [2]")) << r.Dump();
  EXPECT_EQ(r.State(1)["scene"], "Game");
  EXPECT_EQ(r.State(1)["levelNumber"], 1);
  EXPECT_EQ(r.State(1)["gameEnd"], false);
  EXPECT_EQ(r.Scenes(), (std::vector<std::string>{"SdkLoad", "Game", "Load", "Game"}));
}

TEST(StageEndRun, OtherStagesLeaveForStageSelect) {
  SaveDir save;
  auto r = Play(OnStage(1, "tap Goal\nframes 30\ntap GetItemWindow/CloseButton\nframes 30\n"
                           "tap GameClearWindow/OtherStageButton\nframes 2\ndump\n"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(r.State(0)["scene"], "Select");
  EXPECT_EQ(r.Scenes().back(), "Select");
}

TEST(StageEndRun, LeavingFromTheMenuTakesTheBannerDownWithThePlay) {
  SaveDir save(json{{"_progress", 5}});
  auto r = Play(OnStage(1, "ads ready\nwait 2\ndump\ntap MenuButton\nframes 30\n"
                           "tap MenuPanel/OtherStageButton\nframes 2\ndump\n"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  // In play the banner is up ...
  EXPECT_EQ(r.State(0)["ads"]["banner"]["visible"], true) << r.Dump();
  // ... and it does not follow the player to stage select, where it would
  // cover the screen's buttons.
  EXPECT_EQ(r.State(1)["scene"], "Select");
  EXPECT_EQ(r.State(1)["ads"]["banner"]["visible"], false) << r.Dump();
}

TEST(StageEndRun, ConnectedStagesChainAndRefuseBadNames) {
  SaveDir save;
  auto r = Play(OnStage(2, R"(
dump
tap Portal
frames 2
dump
tap Portal
frames 2
dump
tap Goal
frames 30
tap GameClearWindow/RetryButton
wait 1.1
dump
tap BrokenPortal
frames 2
dump
tap EscapePortal
frames 2
dump
)"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  // The start list's item is held silently: no window, no sound.
  const json& first = r.State(0);
  EXPECT_EQ(Held(first), std::vector<std::string>{"Ticket"});
  EXPECT_EQ(first["activeWindow"], nullptr);
  EXPECT_EQ(first["audio"]["effects"], json::array());
  // Into the connected record, directly (no loading screen), twice.
  EXPECT_EQ(r.State(1)["connectStage"], true);
  EXPECT_EQ(r.State(1)["connectLevelNumber"], 2);
  EXPECT_EQ(r.State(1)["texts"]["_hintText"], "Linked");
  EXPECT_EQ(r.State(2)["connectLevelNumber"], 3);
  // A clear resets the chain; a retry replays the first stage of the chain.
  EXPECT_EQ(r.State(3)["connectLevelNumber"], 1);
  EXPECT_EQ(r.State(3)["connectStage"], false);
  EXPECT_EQ(r.State(3)["texts"]["_hintText"], "Hint 3");
  // A missing record and a name that climbs out of LevelDatas/ alike: the
  // error line, the scene reloads the stage at LevelNumber, the count stays raised.
  EXPECT_EQ(r.Count("E 指定したステージが存在しません"), 2u) << r.Dump();
  for (size_t i : {4u, 5u}) {
    EXPECT_EQ(r.State(i)["connectStage"], false);
    EXPECT_EQ(r.State(i)["stageNumber"], 3);
    EXPECT_EQ(FindObject(r.State(i)["objects"], "EscapePortal") != nullptr, true);
  }
  EXPECT_EQ(r.State(4)["connectLevelNumber"], 2);
  EXPECT_EQ(r.State(5)["connectLevelNumber"], 3);
  EXPECT_EQ(r.Scenes(),
            (std::vector<std::string>{"SdkLoad", "Game", "Game", "Game", "Load", "Game", "Game", "Game"}));
}

TEST(StageEndRun, RetryAfterAFailOnAConnectedStageReplaysTheChainsFirstStage) {
  SaveDir save;
  auto r = Play(OnStage(2, "tap Portal\nframes 2\ntap Trap\nframes 30\ntap GameOverWindow/RetryButton\n"
                           "wait 1.1\ndump\n"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  const json& s = r.State(0);
  EXPECT_EQ(s["connectStage"], false);
  EXPECT_EQ(s["texts"]["_hintText"], "Hint 3");
  EXPECT_EQ(s["connectLevelNumber"], 2);  // a retry leaves the count alone
}

TEST(StageEndRun, HintOnAConnectedStageReportsThePlaceInTheChain) {
  SaveDir save;
  auto r = Play(OnStage(2, R"(
ads ready
tap Portal
frames 2
tap HintButton
frames 30
tap HintPanel/HintVideoButton
frames 2
ads reward
ads close
)"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_TRUE(r.Has("SDK Analytics.DesignEvent [\"ViewHint:Stage003_2\"]")) << r.Dump();
}

TEST(StageEndRun, MilestoneClearAndAnIndexPastTheEndLeadToStageSelect) {
  SaveDir save;
  auto r = Play(OnStage(71, "tap Goal\nframes 2\ndump\nscene Game load\nframes 2\ndump\nwait 1.1\ndump\n"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_TRUE(r.Has("I 72ステージクリア"));
  EXPECT_EQ(r.State(0)["scene"], "Ending2");
  EXPECT_EQ(r.State(0)["levelNumber"], 72);
  EXPECT_EQ(r.State(0)["save"]["_progress"], 72);
  // The loading screen with index 72 of a 72-stage list: one warning, no
  // stage number, then stage select.
  EXPECT_EQ(r.State(1)["scene"], "Load");
  EXPECT_EQ(r.State(1)["texts"]["stageNumber"], "");
  EXPECT_EQ(r.Count("W Stage index 72 is not in the stage list (72 stages)"), 1u) << r.Dump();
  EXPECT_EQ(r.State(2)["scene"], "Select");
}

TEST(StageEndRun, MilestoneStagesGoToTheirCutscenes) {
  struct Case {
    int index;
    std::string steps;
    std::vector<std::string> scenes;  // after the start-up scene and the stage
    int levelNumber;
  };
  const std::string next = "tap Goal\nframes 30\ntap GameClearWindow/NextButton\nframes 2\ndump\nwait 1.1\ndump\n";
  const Case cases[] = {
      // Clearing stage 29 leads through the loading screen (naming stage 30)
      // to the cutscene before it; stage 71 likewise to the second one.
      {28, next, {"Load", "LastStageOpening"}, 29},
      {70, next, {"Load", "LastStageOpening2"}, 71},
      // Clearing stage 30 goes straight to its ending: no window, no ad.
      {29, "tap Goal\nframes 2\ndump\ndump\n", {"Ending"}, 30},
  };
  for (const auto& c : cases) {
    SaveDir save;
    auto r = Play(OnStage(c.index, "ads unready\n" + c.steps), save.launch());
    ASSERT_EQ(r.status, 0) << c.index << r.Dump();
    std::vector<std::string> scenes = r.Scenes();
    scenes.erase(scenes.begin(), scenes.begin() + 2);
    EXPECT_EQ(scenes, c.scenes) << c.index;
    EXPECT_EQ(r.State(1)["levelNumber"], c.levelNumber) << c.index;
    if (r.State(0)["scene"] == "Load") {
      EXPECT_EQ(r.State(0)["texts"]["stageNumber"], "Stage " + std::to_string(c.levelNumber + 1));
    }
  }
}

TEST(StageEndRun, NextStageFromTheLastIndexLandsOnStageSelect) {
  SaveDir save;
  // With the broken overlay the list has three stages; index 2 is the last.
  auto r = Play(OnStage(2, "ads unready\ntap Goal\nframes 30\ndump\n"
                           "tap GameClearLastWindow/OtherStageButton\nframes 2\ndump\n"),
                save.launch({BrokenOverlay(), PackRoot()}));
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(r.State(0)["activeWindow"], "GameClearLastWindow");
  EXPECT_EQ(r.Count("SDK MobileAds.ShowMRec []"), 1u);  // the last stage's final step asks for no ad
  EXPECT_EQ(r.State(1)["scene"], "Select");
}

TEST(LoadingScreenRun, NamesTheStageAndAnimatesItsLabel) {
  SaveDir save;
  Launch launch = save.launch();
  launch.lang = "ko";
  auto r = Play("stage 4\nframes 1\nscene Game load\ndump\nwait 0.25\ndump\nwait 0.5\ndump\nwait 0.3\ndump\n", launch);
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(r.State(0)["texts"]["stageNumber"], "스테이지 5");
  EXPECT_EQ(r.State(0)["images"]["titleLogo"], "Pictures/logo_ko.png");
  EXPECT_EQ(r.State(0)["texts"]["loadingText"], "Now Loading");
  EXPECT_EQ(r.State(1)["texts"]["loadingText"], "Now Loading.");
  EXPECT_EQ(r.State(2)["texts"]["loadingText"], "Now Loading...");
  EXPECT_EQ(r.State(3)["scene"], "Game");  // after 1 s
  EXPECT_EQ(r.State(3)["stageNumber"], 5);
}

TEST(LocalisedRun, StageTextsFollowTheDeviceLanguage) {
  struct Case {
    std::string lang, level, hint, answer;
  };
  const Case cases[] = {
      {"ja", "ステージ1", "鉢を調べよう", "鍵をドアへ"},
      {"en", "Stage 1", "Look under the pot.", "Key to the door."},
      {"ko", "스테이지 1", "화분을 보세요.", "열쇠를 문으로."},
  };
  for (const auto& c : cases) {
    SaveDir save;
    Launch launch = save.launch();
    launch.lang = c.lang;
    auto r = Play(OnStage(0, "dump\n"), launch);
    ASSERT_EQ(r.status, 0) << r.Dump();
    const json& texts = r.State(0)["texts"];
    EXPECT_EQ(texts["_levelText"], c.level) << c.lang;
    EXPECT_EQ(texts["_hintText"], c.hint) << c.lang;
    EXPECT_EQ(texts["_answerText"], c.answer) << c.lang;
  }
}

TEST(TitleRun, TheThreeRoutes) {
  struct Case {
    json save;
    std::vector<std::string> scenes;
    int levelNumber;
  };
  const Case cases[] = {
      {{{"_progress", 0}, {"_isOpeningWatch", false}}, {"Title", "Opening"}, -1},
      {{{"_progress", 0}, {"_isOpeningWatch", true}}, {"Title", "Load", "Game"}, 0},
      {{{"_progress", 3}, {"_isOpeningWatch", true}}, {"Title", "Load", "Game"}, 3},
      {{{"_progress", 72}, {"_isOpeningWatch", true}}, {"Title", "Select"}, -1},
  };
  for (const auto& c : cases) {
    SaveDir save(c.save);
    auto r = Play("scene Title\nframes 3\nwait 1.1\ndump\n", save.launch());
    ASSERT_EQ(r.status, 0) << r.Dump();
    std::vector<std::string> scenes = r.Scenes();
    scenes.erase(scenes.begin());  // the start-up scene
    EXPECT_EQ(scenes, c.scenes) << c.save.dump() << r.Dump();
    EXPECT_EQ(r.State(0)["levelNumber"], c.levelNumber) << c.save.dump();
  }
}

TEST(RandomRun, DrawsSkipTheExcludedIndicesAndCountClears) {
  SaveDir save(json{{"_progress", 4}, {"_random", 0}});
  std::string script = "ads unready\nstage 0\nframes 2\nrandom\nwait 1.1\ndump\n";
  for (int i = 0; i < 6; ++i)
    script += "tap Goal\nframes 30\ntap GameClearWindow/NextButton\nwait 1.1\ndump\n";
  auto r = Play(script, save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  ASSERT_EQ(r.states.size(), 7u);
  int previous = -1;
  for (size_t i = 0; i < r.states.size(); ++i) {
    const json& s = r.State(i);
    const int index = s["levelNumber"];
    EXPECT_GE(index, 2);
    EXPECT_LE(index, 69);
    EXPECT_NE(index, 29);
    EXPECT_NE(index, 30);
    EXPECT_NE(index, previous);
    previous = index;
    EXPECT_EQ(s["scene"], "Game");
    EXPECT_EQ(s["save"]["_random"], static_cast<int>(i));
    EXPECT_EQ(s["save"]["_progress"], 4);  // random clears leave progress alone
  }
  EXPECT_TRUE(r.Has("SDK Analytics.StartEvent [\"RandomStage_0\"]"));
  EXPECT_TRUE(r.Has("SDK Analytics.CompleteEvent [\"RandomStage_1\"]"));
  EXPECT_TRUE(r.Has("I IsRandomModeActive changed from False to True"));
}

TEST(RandomRun, ShortStageListDrawsOnlyStagesItHas) {
  SaveDir save;
  auto r = Play("stage 0\nframes 2\nrandom\nwait 1.1\ndump\ntap Portal\nframes 2\ndump\n",
                save.launch({BrokenOverlay(), PackRoot()}));
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(r.State(0)["levelNumber"], 2);
  EXPECT_EQ(r.State(0)["stageNumber"], 3);
  // In random mode a connected stage is refused with a warning only.
  EXPECT_TRUE(r.Has("W ランダムモードがアクティブ")) << r.Dump();
  EXPECT_EQ(r.State(1)["connectLevelNumber"], 1);
  EXPECT_EQ(r.State(1)["connectStage"], false);
}

TEST(BadContentRun, NoStageChosenBuildsNothing) {
  SaveDir save;
  auto r = Play("stage -1\nframes 2\ndump\n", save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  const size_t line = r.Find("I ステージが設定されていません。");
  ASSERT_NE(line, std::string::npos) << r.Dump();
  EXPECT_EQ(r.lines.at(line - 1), "I Startcalled");
  EXPECT_EQ(r.State(0)["objects"], json::array());
  EXPECT_EQ(r.State(0)["items"], json::array());
  EXPECT_EQ(r.State(0)["player"], nullptr);
  EXPECT_EQ(r.State(0)["gameStart"], false);
}

TEST(BadContentRun, UnreadableRecordIsReportedAndTheOtherStagesPlay) {
  SaveDir save;
  auto r = Play("stage 1\nframes 2\ndump\nstage 2\nframes 2\ntap Goal\nframes 30\ndump\n",
                save.launch({BrokenOverlay(), PackRoot()}));
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(r.Starting("E Stage \"Broken/unknown_kind.json\"").size(), 1u) << r.Dump();
  EXPECT_TRUE(r.Has("W Stage index 1 has no playable record"));
  EXPECT_EQ(r.State(0)["objects"], json::array());
  EXPECT_EQ(r.State(1)["gameEnd"], true);
  EXPECT_EQ(r.State(1)["save"]["_progress"], 3);
}

}  // namespace
}  // namespace trovik::e2e
