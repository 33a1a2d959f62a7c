// The start-up scene's persistent objects on the bundled content: the
// lifecycle relay and the offline banner, across scene changes.
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/app_events.h"
#include "sdk/sdk_test_doubles.h"
#include "shell/application_handler.h"
#include "shell/connection_test.h"
#include "shell/game_manager.h"
#include "shell/sound_button.h"
#include "support/engine_fixture.h"

namespace trovik::test {
namespace {

using TrovikEditor::ApplicationHandler;
using TrovikEditor::ConnectionTest;

// Runs the real game setup on the bundled content with a headless device and recording audio. The
// fixture shares both with the engine, so a case can switch the network or read sound requests
// while the game runs.
class StartupSceneObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.reset();  // one engine at a time (cases that start over call SetUp again)
    Log::Get().Clear();
    ResetSdkLayer();
    AppEvents::Get().Reset();
    headless::HeadlessDevice::Settings s;
    // The directory belongs to the fixture, so a case that calls SetUp again gets a new device on
    // the same data.
    s.dataDir = dataDir.path();
    device = std::make_shared<headless::HeadlessDevice>(s);
    audio = std::make_shared<headless::RecordingAudio>();
    EngineConfig config;
    config.contentRoots = {TROVIK_CONTENT_DIR};
    engine = app::CreateGameEngine(config, EngineServices{device, audio});
  }
  void TearDown() override {
    // The engine goes first, so that its scene objects are gone before the events they work with
    // are cleared. The ApplicationHandler events are static, and their handlers may capture locals
    // of a finished test.
    engine.reset();
    ResetSdkLayer();
    AppEvents::Get().Reset();
    ApplicationHandler::ApplicationPause.Clear();
    ApplicationHandler::ApplicationFocus.Clear();
    ApplicationHandler::ApplicationQuit.Clear();
    Log::Get().Clear();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Step(1.0 / 60.0);
  }
  ConnectionTest& Banner() {
    auto* banner = ConnectionTest::Instance();
    EXPECT_NE(banner, nullptr);
    return *banner;
  }

  TempDir dataDir;
  std::shared_ptr<headless::HeadlessDevice> device;
  std::shared_ptr<headless::RecordingAudio> audio;
  std::unique_ptr<Engine> engine;
};

TEST_F(StartupSceneObjects, OfflineBannerWaitsForTheGameManagerThenShowsTheLocalisedText) {
  device->setOnline(false);
  ASSERT_TRUE(app::StartGame(*engine));
  // Loaded, no frame yet: the game manager has not started.
  EXPECT_FALSE(TrovikEditor::GameManager::Instance()->isInitialized());
  EXPECT_FALSE(Banner().shown());
  // A single frame is enough to start the game manager and let the banner appear with its text.
  Step();
  EXPECT_TRUE(Banner().shown());
  ASSERT_TRUE(Banner().textApplied());
  EXPECT_EQ(Banner().text->text()->text, "No internet connection.\nPlease check your network.");
  // Drawn above the scene.
  EXPECT_EQ(engine->RootsInDrawOrder().back(), &Banner().node());
}

TEST_F(StartupSceneObjects, BannerTextStaysBelowTheUnsafeStripAtTheTopOfTheScreen) {
  for (float topInset : {0.0f, 100.0f}) {
    TearDown();
    SetUp();
    // Set on the new device before StartGame, so the inset is already known when the banner is
    // laid out.
    device->settings().safeTop = topInset;
    ASSERT_TRUE(app::StartGame(*engine));
    Node& band = *Banner().panel;
    Node& label = *Banner().text;
    // Authored: a 160 high band at the top, the text 12 inside it.
    EXPECT_FLOAT_EQ(band.offsetMax().y, 0);
    // With an inset of 100 the band reaches down to -260 and the text starts at -112. The text
    // keeps its height: 260 - 112 - 12 = 136, the same as 160 - 12 - 12 without an inset.
    EXPECT_FLOAT_EQ(band.offsetMin().y, -160 - topInset);
    EXPECT_FLOAT_EQ(label.offsetMax().y, -12 - topInset);
    EXPECT_FLOAT_EQ(label.offsetMin().y, 12);
  }
}

TEST_F(StartupSceneObjects, BannerFollowsReachabilityFrameByFrameOverLaterScenes) {
  ASSERT_TRUE(app::StartGame(*engine));
  Step(2);
  EXPECT_FALSE(Banner().shown());
  Step(60 * 4);  // past the start-up scene
  ASSERT_NE(engine->activeScene().buildIndex, 0);
  // The repeated offline step checks that the banner stays up and does not toggle; the last one
  // checks that it can come back after hiding. One frame is allowed for each change.
  const struct {
    bool online;
    bool shown;
  } steps[] = {{false, true}, {false, true}, {true, false}, {false, true}};
  for (const auto& s : steps) {
    device->setOnline(s.online);
    Step();
    EXPECT_EQ(Banner().shown(), s.shown) << "online " << s.online;
  }
}

TEST_F(StartupSceneObjects, LifecycleNotificationsAreRelayedAfterSceneChanges) {
  ASSERT_TRUE(app::StartGame(*engine));
  Step(60 * 4);
  ASSERT_NE(engine->activeScene().buildIndex, 0);
  std::vector<std::string> heard;
  // Add returns the token that Remove needs. The other two handlers are left registered and are
  // cleared in TearDown.
  const auto pause = ApplicationHandler::ApplicationPause.Add(
      [&](bool paused) { heard.push_back(paused ? "pause" : "resume"); });
  ApplicationHandler::ApplicationFocus.Add([&](bool focused) { heard.push_back(focused ? "focus" : "blur"); });
  ApplicationHandler::ApplicationQuit.Add([&] { heard.push_back("quit"); });
  AppEvents::Get().OnApplicationPause(true);
  AppEvents::Get().OnApplicationFocus(false);
  AppEvents::Get().OnApplicationPause(false);
  // From here on pauses go unheard, so six notifications leave five entries.
  ApplicationHandler::ApplicationPause.Remove(pause);
  AppEvents::Get().OnApplicationPause(true);
  AppEvents::Get().OnApplicationFocus(true);
  AppEvents::Get().OnApplicationQuit();
  EXPECT_EQ(heard, (std::vector<std::string>{"pause", "blur", "resume", "focus", "quit"}));
}

TEST_F(StartupSceneObjects, SoundButtonPlaysItsClipThenRunsItsActionsWithSoundOnOrOff) {
  ASSERT_TRUE(app::StartGame(*engine));
  Step();
  for (bool soundOn : {true, false}) {
    // A base volume of 0 stands for sound off. The button must still send its request and run its
    // actions, and must leave the volume as it was.
    audio->SetSeBaseVolume(soundOn ? 0.3f : 0.0f);
    Node& root = engine->CreateRoot("Buttons");
    auto& button = root.AddComponent<TrovikEditor::SoundButton>();
    button.audioClip = engine->resources().LoadAudioClip("Sounds/item.wav");
    int ran = 0;
    button.onClick.AddListener([&] { ++ran; });
    const size_t before = audio->requests().size();
    button.OnPointerClick({});
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(audio->requests().size(), before + 1);
    const auto& played = audio->requests().back();
    EXPECT_EQ(played.channel, headless::AudioRequest::Channel::Se);
    EXPECT_EQ(played.clip, "Sounds/item.wav");
    EXPECT_EQ(audio->seBaseVolume(), soundOn ? 0.3f : 0.0f);
    // Removes this pass's button, so the second pass starts with one of its own.
    engine->Destroy(root);
    Step();
  }
}

}  // namespace
}  // namespace trovik::test
