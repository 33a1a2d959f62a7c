// The game manager's start-up: progress file, game data, language, first-open
// event, frame rate and sound.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "sdk/analytics_manager.h"
#include "shell/game_manager.h"
#include "support/engine_fixture.h"
#include "support/recording_analytics.h"

namespace trovik::test {
namespace {

using TrovikEditor::GameManager;
using Veltmor::SDKManagement::Runtime::AnalyticsManager;

// Compared byte for byte, so member order and the absence of spaces are part of the expectation.
// _isFirstTime is already false here, because the file is compared after the first launch has been
// handled.
constexpr const char* kFirstLaunchFile =
    "{\"_isFirstTime\":false,\"_isOpeningWatch\":false,\"_isEndingWatch\":false,\"_isEndingWatch2\":false,"
    "\"_isLastStageWatch\":false,\"_isLastStageWatch2\":false,\"_isTutorialWatch\":false,\"_isSoundEnabled\":true,"
    "\"_isQuellinConnect\":false,\"_progress\":0,\"_random\":0}";

class GameManagerStartUp : public EngineFixture {
 protected:
  // AnalyticsManager is static and outlives a test, so whatever an earlier test bound or left
  // waiting is dropped here. The recorder is made but not bound; each test that needs it binds it
  // at the moment it wants to examine.
  void SetUp() override {
    EngineFixture::SetUp();
    AnalyticsManager::Reset();
    analytics = std::make_shared<RecordingAnalytics>();
  }
  // The manager lets go of the recorder before the base fixture is taken down.
  void TearDown() override {
    AnalyticsManager::Reset();
    EngineFixture::TearDown();
  }
  // One launch: a new engine on the same data directory, the manager made and
  // its first frame run.
  GameManager& Launch(platform::SystemLanguage language = platform::SystemLanguage::English) {
    // The data directory stays the same from launch to launch, which is how a later launch sees
    // the file an earlier one wrote. The tests use the returned manager only until the next
    // Launch, since that makes a new engine.
    MakeEngine({FixturePath("shell")});
    // Set before Create, because the manager picks its language from the device during start-up.
    device->settings().language = language;
    GameManager::Create(*engine);
    StepFrames(1);
    EXPECT_NE(GameManager::Instance(), nullptr);
    return *GameManager::Instance();
  }
  std::filesystem::path SaveFile() const { return dataDir->path() / "SaveData"; }
  // Read in binary so the bytes are compared without line-ending translation. A file that cannot
  // be opened gives an empty string, which then fails the comparison.
  std::string ReadFile(const std::filesystem::path& p) const {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  std::shared_ptr<RecordingAnalytics> analytics;
};

TEST_F(GameManagerStartUp, FirstLaunchWritesTheFileAndHandsFirstOpenOverWhenAnalyticsIsBound) {
  GameManager& gm = Launch();
  EXPECT_TRUE(gm.isInitialized());
  EXPECT_EQ(ReadFile(SaveFile()), kFirstLaunchFile);
  EXPECT_EQ(gm.GetGameData().levelCount(), 2);
  EXPECT_EQ(device->targetFrameRate(), 60);
  EXPECT_EQ(audio->currentBgm(), "Sounds/bgm.wav");
  EXPECT_FLOAT_EQ(audio->bgmBaseVolume(), 0.3f);
  EXPECT_FLOAT_EQ(audio->seBaseVolume(), 0.3f);
  ASSERT_FALSE(audio->requests().empty());
  // The first audio request is the looping music, so nothing else has been played before it.
  EXPECT_TRUE(audio->requests().front().loop);
  // The facade is bound later in the start-up scene; the event waits for it.
  EXPECT_TRUE(analytics->Designs().empty());
  // Binding hands over the waiting event within this call. The exact list on the next line also
  // shows that it is sent once.
  AnalyticsManager::SetAction(analytics);
  EXPECT_EQ(analytics->Designs(), (std::vector<std::string>{"CommonEvent:FirstOpen"}));
}

TEST_F(GameManagerStartUp, SecondLaunchSendsNoFirstOpenAndRewritesTheFileUnchanged) {
  Launch();
  // Drops the first-open event still waiting from the first launch; otherwise binding the recorder
  // would deliver it and the test would blame the second launch.
  AnalyticsManager::Reset();
  AnalyticsManager::SetAction(analytics);
  Launch();
  EXPECT_TRUE(analytics->Designs().empty());
  EXPECT_EQ(ReadFile(SaveFile()), kFirstLaunchFile);
}

TEST_F(GameManagerStartUp, SoundOffStartsBothChannelsSilentWhileMusicPlays) {
  std::string text = kFirstLaunchFile;
  // 22 is the length of the searched text: 17 characters for the quoted name, one for the colon
  // and four for true.
  text.replace(text.find("\"_isSoundEnabled\":true"), 22, "\"_isSoundEnabled\":false");
  WriteFile(SaveFile(), text);
  Launch();
  EXPECT_FLOAT_EQ(audio->bgmBaseVolume(), 0.0f);
  EXPECT_FLOAT_EQ(audio->seBaseVolume(), 0.0f);
  // Switching sound off sets the base volumes to zero but does not skip the music, which is still
  // the current track.
  EXPECT_EQ(audio->currentBgm(), "Sounds/bgm.wav");
}

TEST_F(GameManagerStartUp, UnreadableProgressFileIsKeptAndTheGameStartsFresh) {
  // The text breaks off inside a member name, so it does not parse. Nothing is rescued from its
  // readable start: the game begins with a fresh record.
  WriteFile(SaveFile(), "{\"_isFirstTime\":false,\"_progr");
  GameManager& gm = Launch();
  EXPECT_TRUE(gm.isInitialized());
  EXPECT_EQ(gm.GetSaveData().Progress(), 0);
  EXPECT_EQ(ReadFile(SaveFile()), kFirstLaunchFile);
  EXPECT_EQ(ReadFile(dataDir->path() / "SaveData.unreadable"), "{\"_isFirstTime\":false,\"_progr");
  int errors = 0;
  // Counts just the error lines that name the kept file, so other log output does not disturb the
  // check.
  for (auto& l : Log::Get().Lines())
    if (l.level == LogLevel::Error && l.text.find("SaveData.unreadable") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
  // A second unreadable file does not overwrite the first one kept.
  WriteFile(SaveFile(), "garbage");
  // The broken file is moved aside again, this time under the suffix -2, because the plain name is
  // taken.
  Launch();
  EXPECT_EQ(ReadFile(dataDir->path() / "SaveData.unreadable"), "{\"_isFirstTime\":false,\"_progr");
  EXPECT_EQ(ReadFile(dataDir->path() / "SaveData.unreadable-2"), "garbage");
}

TEST_F(GameManagerStartUp, ResetSaveEmptiesSettingsAndWritesAResetRecord) {
  GameManager& gm = Launch();
  engine->settings().SetFloat("TotalRevenue", 1.5f);
  engine->settings().Save();
  // Raised above zero first, so the 0 found in the file further down proves a reset and not an
  // untouched default.
  gm.GetSaveData().Progress(10);
  gm.ResetSave();
  EXPECT_FALSE(engine->settings().HasKey("TotalRevenue"));
  const std::string file = ReadFile(SaveFile());
  EXPECT_NE(file.find("\"_isFirstTime\":true"), std::string::npos);
  // The closing brace in the search text pins the value to exactly 1, so 10 would not match, and
  // shows that _random is written last.
  EXPECT_NE(file.find("\"_random\":1}"), std::string::npos);
  EXPECT_NE(file.find("\"_progress\":0"), std::string::npos);
  // The next launch (a new process: nothing pending) counts as a first launch again.
  AnalyticsManager::Reset();
  AnalyticsManager::SetAction(analytics);
  Launch();
  EXPECT_EQ(analytics->Designs(), (std::vector<std::string>{"CommonEvent:FirstOpen"}));
}

TEST_F(GameManagerStartUp, LanguageFollowsTheDeviceAndTheCarriedResources) {
  EXPECT_EQ(Launch(platform::SystemLanguage::Japanese).GetLocalizeResource()->stageText, "ステージ");
  // Korean is not carried by this game data: English.
  GameManager& ko = Launch(platform::SystemLanguage::Korean);
  // The manager's target itself moves to English, not just the text it looks up.
  EXPECT_EQ(ko.GetLocalizeTarget(), TrovikEditor::LocalizeTarget::米国);
  EXPECT_EQ(ko.GetLocalizeResource()->stageText, "Stage ");
}

}  // namespace
}  // namespace trovik::test
