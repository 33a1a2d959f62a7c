// The timeline player on a live engine: when clips apply, what fades, moves and
// sounds write, the stopped notification, and how bad timelines are reported
// while the rest still plays.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/timeline_player.h"
#include "support/engine_fixture.h"
#include "support/log_lines.h"

namespace trovik::test {
namespace {

using nlohmann::json;

constexpr const char* kPicture = "Cutscenes/opening_1.png";
constexpr const char* kOtherPicture = "Cutscenes/opening_2.png";

// The tests share one small tree: Panel has an image at alpha 0 and Caption has a text but no
// image, so a track can be aimed at either kind of node by its path under Canvas.
class TimelinePlayerTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The test's own timelines first; pictures and sounds from the bundled content.
    MakeEngine({content.path(), TROVIK_CONTENT_DIR});
    canvas = &engine->CreateRoot("Canvas");
    panel = &canvas->AddChild("Panel");
    panel->EnsureImage().color.a = 0;
    caption = &canvas->AddChild("Caption");
    caption->EnsureText();
  }

  // Writes the timeline, puts a player on a new node and runs the first frame,
  // in which it starts.
  TimelinePlayer& Start(const json& timeline, const std::string& language = "en", float volume = 1) {
    std::filesystem::create_directories(content.path() / "Cutscenes");
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before LoadRecord reads it.
    std::ofstream(content.path() / "Cutscenes/Test.json") << timeline.dump();
    // Every call writes the same path, so a record cached from an earlier timeline in the same
    // test has to go first.
    engine->resources().ClearCache();
    Node& director = canvas->AddChild("Director");
    auto& player = director.AddComponent<TimelinePlayer>();
    player.timeline = engine->resources().LoadRecord("Cutscenes/Test.json");
    player.language = language;
    player.volume = volume;
    // The timeline, language and volume have to be set before this frame, because play starts in
    // it.
    StepFrames(1);
    return player;
  }

  // Steps until the player's clock has reached `seconds` (or the timeline has ended).
  void RunTo(const TimelinePlayer& player, double seconds) {
    // The clock adds up frame times in floating point and can land a hair below a target such as
    // 0.5, which the 1e-9 absorbs; without it one more frame could run. The guard ends the loop if
    // the clock stands still, so the test goes on to its checks instead of hanging.
    for (int guard = 0; player.time() < seconds - 1e-9 && !player.hasStopped() && guard < 100000; ++guard)
      StepFrames(1);
  }

  std::string SpriteOf(const Node& n) const {
    return n.image() && n.image()->sprite ? n.image()->sprite->path : std::string();
  }

  TempDir content;
  Node* canvas = nullptr;
  Node* panel = nullptr;
  Node* caption = nullptr;
};

TEST_F(TimelinePlayerTest, ClipsApplyOnTheFrameTheirTimeIsReached) {
  auto& player = Start({{"tracks",
                         {{{"kind", "picture"},
                           {"node", "Canvas/Panel"},
                           {"clips", {{{"at", 0}, {"sprite", kPicture}}, {{"at", 1.0}, {"sprite", kOtherPicture}}}}},
                          {{"kind", "text"},
                           {"node", "Canvas/Caption"},
                           {"clips", {{{"at", 0.5}, {"text", "first"}}, {{"at", 1.5}, {"text", "second"}}}}}}}});
  EXPECT_EQ(SpriteOf(*panel), kPicture) << "a clip at 0 applies on the frame play starts";
  EXPECT_EQ(caption->text()->text, "");
  // A frame is 1/60 second, so this stops at 29/60 with the clip at 0.5 still ahead, and the next
  // frame brings the clock to 30/60. Checking both sides catches a clip applied a frame early or
  // late.
  RunTo(player, 0.5 - 1.0 / 60);
  EXPECT_EQ(caption->text()->text, "");
  StepFrames(1);
  EXPECT_EQ(caption->text()->text, "first");
  RunTo(player, 1.0 - 1.0 / 60);
  EXPECT_EQ(SpriteOf(*panel), kPicture);
  StepFrames(1);
  EXPECT_EQ(SpriteOf(*panel), kOtherPicture);
  RunTo(player, 1.5);
  EXPECT_EQ(caption->text()->text, "second");
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(TimelinePlayerTest, TextsFollowThePlayersLanguage) {
  struct Case {
    json text;
    std::string language;
    std::string shown;
  };
  // nlohmann::json keeps object keys sorted, so "the first" entry in the fallback below goes by
  // key: "ja" comes before "ko" in whatever order they are written.
  const json five = {{"ja", "日本語"}, {"en", "English"}, {"zh-Hans", "简体"}, {"zh-Hant", "繁體"}, {"ko", "한국어"}};
  const std::vector<Case> cases = {
      {five, "ja", "日本語"},
      {five, "zh-Hant", "繁體"},
      {five, "ko", "한국어"},
      {{{"ja", "日本語"}, {"en", "English"}}, "ko", "English"},  // no entry: English
      {{{"ja", "日本語"}, {"ko", "한국어"}}, "fr", "日本語"},       // nor English: the first
      {"plain", "ja", "plain"},                                  // one text for every language
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language + " " + c.text.dump());
    caption->text()->text.clear();
    Start({{"tracks", {{{"kind", "text"}, {"node", "Canvas/Caption"}, {"clips", {{{"at", 0}, {"text", c.text}}}}}}}},
          c.language);
    EXPECT_EQ(caption->text()->text, c.shown);
    // Removes this case's player before the next one: each Start adds a node of the same name, and
    // FindChild looks it up by that name.
    canvas->FindChild("Director")->Destroy();
  }
}

TEST_F(TimelinePlayerTest, FadesAndMovesAreTweensFromTheirStartValues) {
  auto& player = Start(
      {{"tracks",
        {{{"kind", "fade"},
          {"node", "Canvas/Panel"},
          {"clips", {{{"at", 0}, {"duration", 1}, {"from", 0}, {"to", 1}, {"ease", "Linear"}}}}},
         {{"kind", "fade"},
          {"node", "Canvas/Caption"},
          {"clips", {{{"at", 0.5}, {"duration", 0}, {"from", 1}, {"to", 0.25}}}}},
         {{"kind", "move"},
          {"node", "Canvas/Panel"},
          {"clips", {{{"at", 0}, {"duration", 1}, {"from", {0, 0}}, {"to", {100, 50}}, {"ease", 1}}}}},
         {{"kind", "scale"},
          {"node", "Canvas/Caption"},
          {"clips", {{{"at", 1}, {"duration", 1}, {"from", {1, 1}}, {"to", {2, 3}}, {"ease", "Linear"}}}}}}}});
  // At 0.5 of 1 second the linear fade is at 0.5 and the move at half of (100, 50). The tolerances
  // cover just over one frame: 1/60 of the way is 0.017 in alpha, 1.67 in x and 0.83 in y.
  RunTo(player, 0.5);
  EXPECT_NEAR(panel->image()->color.a, 0.5f, 0.02f);
  EXPECT_NEAR(panel->localPosition().x, 50.0f, 2.0f);
  EXPECT_NEAR(panel->localPosition().y, 25.0f, 1.0f);
  EXPECT_FLOAT_EQ(caption->text()->color.a, 0.25f) << "a text-only node fades its text; duration 0 jumps";
  RunTo(player, 1.0);
  StepFrames(1);
  EXPECT_FLOAT_EQ(panel->image()->color.a, 1.0f);
  EXPECT_FLOAT_EQ(panel->localPosition().x, 100.0f);
  EXPECT_FLOAT_EQ(panel->localPosition().y, 50.0f);
  // The last clip ends at 2.0 too, so the scale has to keep its end value as play stops. Its x and
  // y differ, which shows up swapped axes.
  RunTo(player, 2.0);
  StepFrames(1);
  EXPECT_FLOAT_EQ(caption->localScale().x, 2.0f);
  EXPECT_FLOAT_EQ(caption->localScale().y, 3.0f);
}

TEST_F(TimelinePlayerTest, VisibleTrackShowsAndHidesHiddenNodesToo) {
  // Hidden before the player starts, so the track has to find an inactive node by its path.
  panel->SetActive(false);
  auto& player = Start({{"tracks",
                         {{{"kind", "visible"},
                           {"node", "Canvas/Panel"},
                           {"clips", {{{"at", 0.2}, {"visible", true}}, {{"at", 0.4}, {"visible", false}}}}}}}});
  RunTo(player, 0.2);
  EXPECT_TRUE(panel->activeSelf());
  RunTo(player, 0.4);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(TimelinePlayerTest, SoundsPlayAtThePlayersVolume) {
  for (const float volume : {1.0f, 0.0f}) {
    SCOPED_TRACE(volume);
    const size_t before = audio->requests().size();
    auto& player = Start({{"tracks",
                           {{{"kind", "sound"},
                             {"clips", {{{"at", 0.25}, {"clip", "Sounds/door.wav"}, {"volume", 0.5}}}}}}}},
                         "en", volume);
    RunTo(player, 0.25);
    ASSERT_EQ(audio->requests().size(), before + 1);
    const auto& request = audio->requests().back();
    EXPECT_EQ(request.clip, "Sounds/door.wav");
    // The clip's volume is multiplied by the player's: 0.5 x 1 = 0.5 and 0.5 x 0 = 0. At 0 the
    // sound is still requested, so muting doesn't change the number of requests.
    EXPECT_FLOAT_EQ(request.volumeRate, 0.5f * volume);
    canvas->FindChild("Director")->Destroy();
  }
}

TEST_F(TimelinePlayerTest, StoppedIsRaisedOnceAtTheLength) {
  // The only clip is at 0.5, so stopping at 2.0 shows that a given length is used in place of the
  // end of the clips.
  auto& player = Start(
      {{"length", 2.0},
       {"tracks", {{{"kind", "text"}, {"node", "Canvas/Caption"}, {"clips", {{{"at", 0.5}, {"text", "x"}}}}}}}});
  int stops = 0;
  double stoppedAt = -1;
  Life listener;
  player.AddStoppedListener(listener, [&](TimelinePlayer& p) {
    ++stops;
    stoppedAt = p.time();
  });
  {
    Life gone;
    player.AddStoppedListener(gone, [&](TimelinePlayer&) { ADD_FAILURE() << "a dead listener was called"; });
  }
  RunTo(player, 2.0 - 1.0 / 60);
  EXPECT_EQ(stops, 0);
  EXPECT_TRUE(player.isPlaying());
  // The clock stands at 119/60 before this frame and at 2.0 after it, which is the time the
  // listener sees.
  StepFrames(1);
  EXPECT_EQ(stops, 1);
  EXPECT_NEAR(stoppedAt, 2.0, 1e-6);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_TRUE(player.hasStopped());
  StepFrames(120);
  EXPECT_EQ(stops, 1);
}

TEST_F(TimelinePlayerTest, LengthDefaultsToTheEndOfTheLastClip) {
  // The clip that ends last is written first: 1.0 + 0.5 = 1.5 against 0.2 + 0.1 = 0.3. A length
  // taken from the last entry in the array would give 0.3.
  auto& player = Start({{"tracks",
                         {{{"kind", "fade"},
                           {"node", "Canvas/Panel"},
                           {"clips", {{{"at", 1.0}, {"duration", 0.5}, {"to", 1}}, {{"at", 0.2}, {"duration", 0.1}, {"to", 0}}}}}}}});
  EXPECT_FLOAT_EQ(player.length(), 1.5f);
  RunTo(player, 1.5);
  EXPECT_TRUE(player.hasStopped());
}

TEST_F(TimelinePlayerTest, APlayerDestroyedWhilePlayingNeverStops) {
  auto& player = Start({{"length", 1.0}, {"tracks", json::array()}});
  bool stopped = false;
  Life listener;
  player.AddStoppedListener(listener, [&](TimelinePlayer&) { stopped = true; });
  // Ten frames put the clock near 0.17 of 1 second; the 120 after the Destroy run well past the
  // end, where the listener would have been called. `player` must not be used once its node is
  // destroyed.
  StepFrames(10);
  canvas->FindChild("Director")->Destroy();
  StepFrames(120);
  EXPECT_FALSE(stopped);
}

TEST_F(TimelinePlayerTest, NoTimelineIsAnErrorAndStopsAtOnce) {
  // Start loads a timeline every time, so the player is built by hand here. The listener goes on
  // before the first frame, because the stop comes in that frame.
  Node& director = canvas->AddChild("Director");
  auto& player = director.AddComponent<TimelinePlayer>();
  bool stopped = false;
  Life listener;
  player.AddStoppedListener(listener, [&](TimelinePlayer&) { stopped = true; });
  StepFrames(1);
  EXPECT_TRUE(stopped);
  ASSERT_EQ(ErrorLines().size(), 1u);
  EXPECT_NE(ErrorLines()[0].find("no timeline"), std::string::npos) << ErrorLines()[0];
}

// Each bad piece gives exactly one error line naming the file and place, and
// the good track beside it still plays.
TEST_F(TimelinePlayerTest, ABadTrackOrClipIsReportedOnceAndTheRestPlays) {
  struct Case {
    const char* what;
    json track;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"unknown kind", {{"kind", "wobble"}, {"node", "Canvas/Panel"}, {"clips", json::array()}},
       "tracks[0].kind: unknown track kind \"wobble\""},
      {"missing node", {{"kind", "picture"}, {"node", "Canvas/Nowhere"}, {"clips", {{{"at", 0}, {"sprite", kPicture}}}}},
       "tracks[0].node: no node \"Canvas/Nowhere\""},
      {"missing picture",
       {{"kind", "picture"}, {"node", "Canvas/Panel"}, {"clips", {{{"at", 0}, {"sprite", "Cutscenes/none.png"}}}}},
       "tracks[0].clips[0].sprite: no picture \"Cutscenes/none.png\""},
      {"path out of the roots",
       {{"kind", "picture"}, {"node", "Canvas/Panel"}, {"clips", {{{"at", 0}, {"sprite", "../secret.png"}}}}},
       "tracks[0].clips[0].sprite: picture path \"../secret.png\" leaves the content roots"},
      {"missing sound", {{"kind", "sound"}, {"clips", {{{"at", 0}, {"clip", "Sounds/none.wav"}}}}},
       "tracks[0].clips[0].clip: no sound \"Sounds/none.wav\""},
      {"time of the wrong type", {{"kind", "text"}, {"node", "Canvas/Panel"}, {"clips", {{{"at", "soon"}, {"text", "x"}}}}},
       "tracks[0].clips[0].at: expected a number"},
      {"fade without target", {{"kind", "fade"}, {"node", "Canvas/Panel"}, {"clips", {{{"at", 0}, {"duration", 1}}}}},
       "tracks[0].clips[0]: no \"to\""},
      {"unknown ease",
       {{"kind", "move"}, {"node", "Canvas/Panel"}, {"clips", {{{"at", 0}, {"to", {1, 1}}, {"ease", "Wobbly"}}}}},
       "tracks[0].clips[0].ease: unknown ease \"Wobbly\""},
      {"track without clips", {{"kind", "text"}, {"node", "Canvas/Caption"}}, "tracks[0].clips: expected an array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The log is shared by all cases, so old errors are cleared to make the count of one below
    // apply to this case alone.
    Log::Get().Clear();
    caption->text()->text.clear();
    // The good track comes after the bad one, so it plays only if loading carries on past the
    // fault.
    auto& player = Start({{"tracks",
                           {c.track,
                            {{"kind", "text"}, {"node", "Canvas/Caption"}, {"clips", {{{"at", 0.1}, {"text", "still plays"}}}}}}}});
    RunTo(player, 0.2);
    EXPECT_EQ(caption->text()->text, "still plays");
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Timeline \"Cutscenes/Test.json\": "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    RunTo(player, player.length());
    StepFrames(1);
    EXPECT_TRUE(player.hasStopped());
    canvas->FindChild("Director")->Destroy();
  }
}

TEST(TimelineParse, EaseNamesAndNumbersNameTheSameCurves) {
  EXPECT_EQ(EaseFromName("Linear"), Ease::Linear);
  EXPECT_EQ(EaseFromName("InOutFlash"), Ease::InOutFlash);
  EXPECT_EQ(EaseFromName("OutQuad"), Ease::OutQuad);
  // Names are case-sensitive, and an unknown one gives an empty result rather than a default
  // curve.
  EXPECT_FALSE(EaseFromName("linear"));
  Log::Get().Clear();
  // The clip gives neither `at` nor `duration`, and leaving them out must be accepted: the log has
  // to stay empty. Ease 6 has to give the same curve as the name OutQuad.
  const Timeline t = ParseTimeline(
      json{{"tracks", {{{"kind", "move"}, {"node", "A"}, {"clips", {{{"to", {1, 2}}, {"ease", 6}}}}}}}}, "X.json");
  ASSERT_EQ(t.tracks.size(), 1u);
  ASSERT_EQ(t.tracks[0].clips.size(), 1u);
  EXPECT_EQ(t.tracks[0].clips[0].ease, Ease::OutQuad);
  EXPECT_TRUE(Log::Get().Lines().empty());
}

}  // namespace
}  // namespace trovik::test
