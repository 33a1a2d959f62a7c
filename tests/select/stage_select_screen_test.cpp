// The stage-select screen as authored (content/Scenes/Select.json) on the
// stage pack's 72 stages: the buttons and their tint, the start page, page
// turns with their guard, stage taps, the sound toggle and which of the
// optional buttons are shown.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/log.h"
#include "engine/node.h"
#include "play/level_manager.h"
#include "sdk/privacy_check_tool.h"
#include "sdk/privacy_manager.h"
#include "sdk/sdk_assets.h"
#include "shell/game_manager.h"
#include "shell/scene_id.h"
#include "shell/stage_select_button.h"
#include "shell/stage_select_manager.h"
#include "support/engine_fixture.h"

namespace trovik::test {
namespace {

using TrovikEditor::BuildIndex;
using TrovikEditor::GameManager;
using TrovikEditor::LevelManager;
using TrovikEditor::SceneID;
using TrovikEditor::StageSelectButton;
using TrovikEditor::StageSelectLayout;
using TrovikEditor::StageSelectManager;
using Veltmor::SDKManagement::Runtime::PrivacyCheckTool;
using Veltmor::SDKManagement::Runtime::PrivacyManager;
using Veltmor::SDKManagement::Runtime::SdkAssets;

// A consent source that places the player in a consent region.
class RegionConsent : public PrivacyCheckTool {
 public:
  // The flag reaches the privacy code only through Data(), as the second argument of PrivacyData.
  explicit RegionConsent(bool inRegion) : inRegion_(inRegion) {}
  Task<PrivacyManager::PrivacyData> CheckTarget(std::vector<int>) override { co_return Data(); }
  Task<PrivacyManager::PrivacyData> LoadAndShowCmpFlow(std::vector<int>) override {
    // Counts only the calls that show the consent flow. CheckTarget leaves the counter alone, so
    // the start-up check does not disturb it.
    ++reopened;
    co_return Data();
  }
  bool GetAdditionalConsentStatus(int) override { return false; }
  int reopened = 0;

 private:
  PrivacyManager::PrivacyData Data() const { return PrivacyManager::PrivacyData(false, inRegion_, false, {}); }
  bool inRegion_;
};

// Opens the authored select scene in a real engine. Open() writes the save file, builds the engine
// and returns the manager; the other helpers look up nodes or read state from whatever engine is
// current. The level number, PrivacyManager and SdkAssets are static and outlive an engine, which
// is why TearDown has to put them back.
class StageSelectScreen : public EngineFixture {
 protected:
  void TearDown() override {
    // The engine goes first, so no live scene sees the static state being cleared; the base class
    // tears down last.
    engine.reset();
    LevelManager::LevelNumber = -1;
    PrivacyManager::Reset();
    SdkAssets::Clear();
    EngineFixture::TearDown();
  }

  // A launch straight into stage select with this progress record (members
  // changed from a returning player's) after the stage index `levelNumber`.
  StageSelectManager& Open(const nlohmann::json& save = nlohmann::json::object(), int levelNumber = -1,
                           const std::string& pack = "") {
    nlohmann::json record = {{"_isFirstTime", false},     {"_isOpeningWatch", true},    {"_isEndingWatch", false},
                             {"_isEndingWatch2", false},  {"_isLastStageWatch", false}, {"_isLastStageWatch2", false},
                             {"_isTutorialWatch", true},  {"_isSoundEnabled", true},    {"_isQuellinConnect", false},
                             {"_progress", 0},            {"_random", 0}};
    // Members given by the test replace those of the returning player's record, and the rest keep
    // the values above.
    record.update(save);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the new engine can read it.
    std::ofstream(dataDir->path() / "SaveData", std::ios::binary) << record.dump();

    // A test may call Open() more than once; the previous engine must be gone before the next is
    // made.
    engine.reset();
    EngineConfig config;
    // The extra pack goes ahead of the standard one, and the tests that pass a pack count on its
    // stages being used: 73 for select73, 4 for select_gap.
    if (!pack.empty()) config.contentRoots.push_back(FixturePath(pack));
    config.contentRoots.push_back(FixturePath("stagepack"));
    config.contentRoots.push_back(TROVIK_CONTENT_DIR);
    engine = app::CreateGameEngine(config, NewServices());
    // The consent record, as the start-up scene makes it before stage select.
    engine->scheduler().Start(life_, PrivacyManager::Initialize());
    // Must be set before the scene loads, because the start page is worked out from it.
    LevelManager::LevelNumber = levelNumber;
    EXPECT_TRUE(engine->LoadSceneNow(BuildIndex(SceneID::Select)));
    // The screen is not built by the load itself; it needs frames to run before isBuilt() holds.
    StepFrames(2);
    StageSelectManager* m = Manager();
    EXPECT_NE(m, nullptr);
    EXPECT_TRUE(m && m->isBuilt());
    // The reference belongs to the current engine, so a later Open() in the same test leaves it
    // dangling.
    return *m;
  }

  StageSelectManager* Manager() const {
    Node* n = engine->FindVisible("Canvas/StageSelectManager");
    return n ? n->GetComponent<StageSelectManager>() : nullptr;
  }
  Node& Find(const std::string& path) const {
    Node* n = engine->FindVisible(path);
    if (!n) {
      // Falls back to searching below each root with the first path segment cut off, so
      // "Canvas/StageButtons/StageButton3" is tried as "StageButtons/StageButton3". A path without
      // a slash is used whole, since npos + 1 wraps to 0.
      for (Node* root : engine->RootsInDrawOrder())
        if ((n = root->FindPath(path.substr(path.find('/') + 1)))) break;
    }
    EXPECT_NE(n, nullptr) << path;
    return *n;
  }
  // Keeps the order of the container's children, which the tests use as the stage index. A child
  // without the component gives a null entry.
  std::vector<StageSelectButton*> Buttons(StageSelectManager& m) const {
    std::vector<StageSelectButton*> out;
    for (const auto& child : m.stageButtons->children()) out.push_back(child->GetComponent<StageSelectButton>());
    return out;
  }
  std::string PageText(StageSelectManager& m) const { return m.pageText->text()->text; }
  // Looks at the node's own active flag and not at its parents; an empty reference counts as not
  // shown.
  bool Shown(const Ref<Node>& node) const { return node.get() && node->activeSelf(); }
  // Reads the file rather than the live record, so it proves that a change was really written out.
  nlohmann::json SavedFile() const {
    std::ifstream in(dataDir->path() / "SaveData", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
  }

  // Passed to the scheduler with the consent task. As a fixture member it lasts through every
  // Open() of a test.
  Life life_;
};

TEST_F(StageSelectScreen, MakesOneNamedButtonPerStageAtItsLayoutPlace) {
  StageSelectManager& m = Open();
  auto buttons = Buttons(m);
  ASSERT_EQ(buttons.size(), 72u);
  for (int i = 0; i < 72; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(buttons[i], nullptr);
    const Node& n = buttons[i]->node();
    EXPECT_EQ(n.name(), "StageButton" + std::to_string(i + 1));
    EXPECT_EQ(buttons[i]->index(), i);
    const Vec3 p = n.localPosition();
    // Compared with the scene's own layout record rather than with fixed numbers, so authoring
    // other offsets does not break this test.
    EXPECT_FLOAT_EQ(p.x, m.layout.GetButtonPosition(i).x);
    EXPECT_FLOAT_EQ(p.y, m.layout.GetButtonPosition(i).y);
    ASSERT_TRUE(n.image() && n.image()->sprite);
    EXPECT_EQ(n.image()->sprite->path, "Pictures/select.png");
    // The button takes its size from its picture, one unit per pixel.
    EXPECT_FLOAT_EQ(n.width(), static_cast<float>(n.image()->sprite->width));
    EXPECT_FLOAT_EQ(n.height(), static_cast<float>(n.image()->sprite->height));
  }
  EXPECT_EQ(m.maxPage(), 12);
  EXPECT_EQ(PageText(m), "1 / 12");
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has.
class TintByProgress : public StageSelectScreen, public ::testing::WithParamInterface<int> {};

TEST_P(TintByProgress, StagesUpToTheProgressAreOpaqueTheRestHalfTransparent) {
  const int progress = GetParam();
  StageSelectManager& m = Open({{"_progress", progress}});
  for (StageSelectButton* b : Buttons(m)) {
    SCOPED_TRACE(b->index());
    const float alpha = b->node().image()->color.a;
    EXPECT_FLOAT_EQ(alpha, b->index() <= progress ? 1.0f : StageSelectButton::kLockedAlpha);
    EXPECT_EQ(b->IsUnlocked(), b->index() <= progress);
  }
}

// 0 opens only the first stage, 5 exactly the first page and 71 every stage. 72 is past the last
// index and must look the same as 71.
INSTANTIATE_TEST_SUITE_P(Progress, TintByProgress, ::testing::Values(0, 5, 71, 72),
                         [](const auto& info) { return "Progress" + std::to_string(info.param); });

// left and right say whether each page button is expected to be shown: the first page has no left
// one and the last page no right one.
struct StartPageCase {
  int levelNumber;
  int page;
  bool left;
  bool right;
};

void PrintTo(const StartPageCase& c, std::ostream* os) {
  *os << "level " << c.levelNumber << " opens page " << c.page;
}

class StartPage : public StageSelectScreen, public ::testing::WithParamInterface<StartPageCase> {};

TEST_P(StartPage, OpensOnThePageOfTheStagePlayedLast) {
  const auto c = GetParam();
  StageSelectManager& m = Open({{"_progress", 72}}, c.levelNumber);
  EXPECT_EQ(m.currentPage(), c.page);
  EXPECT_EQ(PageText(m), std::to_string(c.page) + " / 12");
  // The container slides left by 720 for each page after the first, so page 5 stands at -2880.
  EXPECT_FLOAT_EQ(m.stageButtons->localPosition().x, -720.0f * static_cast<float>(c.page - 1));
  EXPECT_EQ(Shown(m.LeftButton), c.left);
  EXPECT_EQ(Shown(m.RightButton), c.right);
}

// 72 is one past the last stage and a multiple of 6: it would be a 13th,
// empty page, so the last page opens instead.
INSTANTIATE_TEST_SUITE_P(LevelNumber, StartPage,
                         ::testing::Values(StartPageCase{-1, 1, false, true}, StartPageCase{0, 1, false, true},
                                           StartPageCase{5, 1, false, true}, StartPageCase{6, 2, true, true},
                                           StartPageCase{29, 5, true, true}, StartPageCase{71, 12, true, false},
                                           StartPageCase{72, 12, true, false}),
                         [](const auto& info) {
                           const int level = info.param.levelNumber;
                           // A test name cannot hold a minus sign, so -1 is spelled LevelMinus1.
                           return (level < 0 ? "LevelMinus" : "Level") + std::to_string(level < 0 ? -level : level);
                         });

TEST_F(StageSelectScreen, SeventyThreeStagesMakeThirteenPages) {
  // Level 72 is a real stage in this pack, so 72 / 6 + 1 = 13 is kept instead of being held to
  // page 12.
  StageSelectManager& m = Open(nlohmann::json::object(), 72, "select73");
  EXPECT_EQ(m.maxPage(), 13);
  EXPECT_EQ(m.currentPage(), 13);
  EXPECT_EQ(PageText(m), "13 / 13");
  EXPECT_EQ(Buttons(m).size(), 73u);
}

TEST_F(StageSelectScreen, APageTurnMovesTheContainerOverOneSecondAndBlocksTapsMeanwhile) {
  StageSelectManager& m = Open({{"_progress", 72}});
  ASSERT_FLOAT_EQ(m.turnPageTime, 1.0f);
  m.TapRightButton();
  EXPECT_TRUE(m.isAnimating());
  EXPECT_EQ(m.currentPage(), 2);
  EXPECT_EQ(PageText(m), "2 / 12");  // at once, not after the turn
  EXPECT_TRUE(Shown(m.LeftButton));
  EXPECT_TRUE(Shown(m.RightButton));

  // Thirty frames stop partway through the turn. The checks ask only for a place between the two
  // pages, so they do not depend on how the movement is eased.
  StepFrames(30);
  const float halfway = m.stageButtons->localPosition().x;
  EXPECT_LT(halfway, 0.0f);
  EXPECT_GT(halfway, -720.0f);
  m.TapRightButton();  // ignored: the turn is still running
  m.TapLeftButton();
  // Stage 0 is unlocked at this progress, so only the running turn can stop this tap.
  m.TapStageButtons(0);
  EXPECT_EQ(m.currentPage(), 2);
  EXPECT_EQ(LevelManager::LevelNumber, -1);
  EXPECT_EQ(engine->pendingSceneIndex(), -1);

  // Together with the 30 frames above this makes 61, just enough for the one-second turn to be
  // over. The page is still 2 afterwards, so the ignored taps were dropped and not queued.
  StepFrames(31);
  EXPECT_FALSE(m.isAnimating());
  EXPECT_FLOAT_EQ(m.stageButtons->localPosition().x, -720.0f);

  m.TapLeftButton();
  EXPECT_EQ(m.currentPage(), 1);
  EXPECT_FALSE(Shown(m.LeftButton));
  EXPECT_TRUE(Shown(m.RightButton));
  StepFrames(61);
  EXPECT_FLOAT_EQ(m.stageButtons->localPosition().x, 0.0f);
  EXPECT_EQ(Buttons(m).size(), 72u);  // paging moves the container and makes nothing
  // The same call that was ignored during the turn now takes effect.
  m.TapStageButtons(0);
  EXPECT_EQ(LevelManager::LevelNumber, 0);
}

TEST_F(StageSelectScreen, TurningToTheLastPageHidesTheRightButton) {
  // Level 65 gives 65 / 6 + 1 = 11, one page short of the last.
  StageSelectManager& m = Open(nlohmann::json::object(), 65);
  ASSERT_EQ(m.currentPage(), 11);
  m.TapRightButton();
  EXPECT_EQ(m.currentPage(), 12);
  EXPECT_FALSE(Shown(m.RightButton));
  EXPECT_TRUE(Shown(m.LeftButton));
  StepFrames(61);
  EXPECT_FLOAT_EQ(m.stageButtons->localPosition().x, -720.0f * 11);
}

// An ignored tap leaves both results at -1, because Open() resets the level number to -1 before
// the tap.
struct StageTapCase {
  int progress;
  int index;
  int scene;  // build index of the scene asked for; -1 for none
  int levelNumber;
};

void PrintTo(const StageTapCase& c, std::ostream* os) {
  *os << "progress " << c.progress << ", tap " << c.index << " -> scene " << c.scene << ", level " << c.levelNumber;
}

class StageTap : public StageSelectScreen, public ::testing::WithParamInterface<StageTapCase> {};

TEST_P(StageTap, UnlockedStagesStartTheirSceneLockedOnesAreIgnored) {
  const auto c = GetParam();
  StageSelectManager& m = Open({{"_progress", c.progress}});
  m.TapStageButtons(c.index);
  EXPECT_EQ(engine->pendingSceneIndex(), c.scene);
  EXPECT_EQ(LevelManager::LevelNumber, c.levelNumber);
}

constexpr int kLoad = BuildIndex(SceneID::Load);
// The pairs sit on the lock boundary: progress 5 opens index 5 but not 6. With progress 28, index
// 29 must not start its opening scene, so the lock comes before the choice of scene. Index 30
// shows that the stage after a special one goes through Load again.
INSTANTIATE_TEST_SUITE_P(
    Progress, StageTap,
    ::testing::Values(StageTapCase{0, 0, kLoad, 0}, StageTapCase{0, 1, -1, -1}, StageTapCase{5, 5, kLoad, 5},
                      StageTapCase{5, 6, -1, -1}, StageTapCase{72, 29, BuildIndex(SceneID::LastStageOpening), 29},
                      StageTapCase{72, 59, BuildIndex(SceneID::LastStageOpening2), 59},
                      StageTapCase{72, 71, kLoad, 71}, StageTapCase{72, 30, kLoad, 30},
                      StageTapCase{28, 29, -1, -1}),
    [](const auto& info) {
      return "Progress" + std::to_string(info.param.progress) + "_Tap" + std::to_string(info.param.index);
    });

TEST_F(StageSelectScreen, ATapOnAButtonReportsItsIndexEvenWhenLocked) {
  // Progress 1 opens indexes 0 and 1. StageButton3 has index 2 and is locked, while StageButton2
  // has index 1 and is open.
  Open({{"_progress", 1}});
  Node& locked = Find("Canvas/StageButtons/StageButton3");
  locked.GetComponent<StageSelectButton>()->OnPointerClick({});
  // The locked button is clicked first, so a scene requested by mistake would still be pending
  // here.
  EXPECT_EQ(engine->pendingSceneIndex(), -1);
  Node& open = Find("Canvas/StageButtons/StageButton2");
  open.GetComponent<StageSelectButton>()->OnPointerClick({});
  EXPECT_EQ(LevelManager::LevelNumber, 1);
  EXPECT_EQ(engine->pendingSceneIndex(), kLoad);
}

TEST_F(StageSelectScreen, TheSoundToggleIsSavedShownAndSetsBothChannels) {
  StageSelectManager& m = Open();
  EXPECT_EQ(m.soundButton->image()->sprite, m.on);
  m.TapSoundButton();
  // No frame is stepped after the tap, so the file must be written within the call itself.
  EXPECT_EQ(SavedFile()["_isSoundEnabled"], false);
  EXPECT_EQ(m.soundButton->image()->sprite, m.off);
  EXPECT_FLOAT_EQ(audio->bgmBaseVolume(), 0.0f);
  EXPECT_FLOAT_EQ(audio->seBaseVolume(), 0.0f);
  m.TapSoundButton();
  EXPECT_EQ(SavedFile()["_isSoundEnabled"], true);
  EXPECT_EQ(m.soundButton->image()->sprite, m.on);
  EXPECT_FLOAT_EQ(audio->bgmBaseVolume(), 0.3f);
  EXPECT_FLOAT_EQ(audio->seBaseVolume(), 0.3f);
}

TEST_F(StageSelectScreen, SoundOffIsShownFromTheSavedRecord) {
  StageSelectManager& m = Open({{"_isSoundEnabled", false}});
  // No tap is made here: the picture has to come from the record alone.
  EXPECT_EQ(m.soundButton->image()->sprite, m.off);
}

TEST_F(StageSelectScreen, TheRandomButtonFollowsTheUnlockFlagOnStartAndOnEveryEnable) {
  // The scene authors the button visible; without the flag it is hidden.
  StageSelectManager& m = Open();
  EXPECT_FALSE(Shown(m.randomButton));
  // This changes only the record. The button is looked at again when the manager is enabled, so
  // the node is switched off and on to trigger that.
  GameManager::Instance()->GetSaveData().IsQuellinConnect(true);
  m.node().SetActive(false);
  m.node().SetActive(true);
  EXPECT_TRUE(Shown(m.randomButton));

  // From here on m refers to a destroyed engine and must not be used.
  StageSelectManager& unlocked = Open({{"_isQuellinConnect", true}});
  EXPECT_TRUE(Shown(unlocked.randomButton));
}

TEST_F(StageSelectScreen, ThePrivacyButtonShowsOnlyInAConsentRegion) {
  for (bool inRegion : {false, true}) {
    SCOPED_TRACE(inRegion);
    // TearDown runs only after the whole test, so each pass has to clear the static consent state
    // itself.
    PrivacyManager::Reset();
    SdkAssets::Clear();
    auto consent = std::make_shared<RegionConsent>(inRegion);
    // The source must be registered before Open(), which starts PrivacyManager::Initialize().
    SdkAssets::Add<PrivacyCheckTool>(SdkAssets::PrivacyPath, consent);
    StageSelectManager& m = Open();
    EXPECT_EQ(Shown(m.gdprButton), inRegion);
    // Calls the handler directly, so it is exercised in both passes, even when the button is
    // hidden.
    m.TapGDPR();
    StepFrames(2);
    // Exactly one call, made by the tap: opening the screen must not show the consent flow by
    // itself.
    EXPECT_EQ(consent->reopened, 1);
  }
}

TEST_F(StageSelectScreen, WithoutAConsentSourceThePrivacyButtonIsHidden) {
  StageSelectManager& m = Open();
  EXPECT_FALSE(Shown(m.gdprButton));
  m.TapGDPR();  // nothing to re-open; nothing breaks
  StepFrames(2);
}

TEST_F(StageSelectScreen, AStageWithoutARecordKeepsItsPlaceWithoutAPicture) {
  StageSelectManager& m = Open({{"_progress", 3}}, -1, "select_gap");
  auto buttons = Buttons(m);
  ASSERT_EQ(buttons.size(), 4u);
  const Node& gap = buttons[2]->node();
  EXPECT_EQ(gap.name(), "StageButton3");
  // The image is still there and only its sprite is null, so the button keeps its index and its
  // place in the row.
  ASSERT_TRUE(gap.image().has_value());
  EXPECT_EQ(gap.image()->sprite, nullptr);
  EXPECT_FLOAT_EQ(gap.width(), StageSelectButton::kFallbackSize);
  // The stage after the gap still has a picture, so one missing record does not stop the later
  // ones from being filled in.
  EXPECT_NE(buttons[3]->node().image()->sprite, nullptr);
  bool warned = false;
  // Searches all log lines for the exact text; other lines may stand before or after it.
  for (const auto& line : Log::Get().Lines())
    warned = warned || line.text == "Stage select: stage index 2 has no record; its button has no picture";
  EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace trovik::test
