// Scripted runs of the workshop stage (index 0): object steps, the layer
// sort, drops on overlapping objects, the protagonist, fades, sounds, pans and
// odd content, each checked through its log lines and the dumps.
#include <cmath>

#include "e2e/e2e_run.h"

namespace trovik::e2e {
namespace {

// The workshop, started, with the tutorials already seen.
std::string Workshop(const std::string& steps) { return "stage 0\nframes 2\n" + steps; }

TEST(WorkshopRun, ObjectStepsWriteTheirLinesAndChangeTheObjects) {
  SaveDir save;
  auto r = Play(Workshop(R"(
tap Switch
tap Safe
dump
tap Safe
tap Safe
dump
tap Vane
frames 6
dump
frames 20
dump
)"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  // Both Box objects sit in different subtrees and none at top level: both hide.
  EXPECT_EQ(r.Count("I Boxを削除しました"), 2u) << r.Dump();
  const json& s0 = r.State(0);
  for (const char* parent : {"Shelf", "Crate"}) {
    const json& box = Object(s0, parent)["children"][0];
    EXPECT_EQ(box["name"], "Box");
    EXPECT_EQ(box["visible"], false) << parent;
  }
  // The state change keeps the bottom edge: 100 high at y 250 becomes 300 high at y 350.
  const json& safe = Object(s0, "Safe");
  EXPECT_EQ(safe["state"], 1);
  EXPECT_EQ(safe["height"], 300);
  EXPECT_EQ(safe["y"], 350);
  EXPECT_EQ(safe["sprite"], "Pictures/safe_open.png");
  // A state the object lacks: the error, then the step's own line; the
  // picture stays, and the object no longer answers taps.
  const size_t missing = r.Find("E Safe は7のステートを持っていません");
  ASSERT_NE(missing, std::string::npos) << r.Dump();
  EXPECT_EQ(r.lines.at(missing + 1), "I Safeのステートを変更しました");
  EXPECT_EQ(r.Count("I Safeのステートを変更しました"), 2u);
  const json& lost = Object(r.State(1), "Safe");
  EXPECT_EQ(lost["state"], 7);
  EXPECT_EQ(lost["sprite"], "Pictures/safe_open.png");
  EXPECT_EQ(lost["y"], 350);
  // Mirror, rotate and move: lines in step order; the rotation to 350 degrees
  // goes the short way (through 355, not 175), the move is linear.
  const size_t mirror = r.Find("I Vaneを反転しました");
  ASSERT_NE(mirror, std::string::npos);
  EXPECT_EQ(r.lines.at(mirror + 1), "I Vaneを回転しました");
  EXPECT_EQ(r.lines.at(mirror + 2), "I Vaneを移動しました");
  const json& turning = Object(r.State(2), "Vane");
  const double angle = std::fmod(turning["rotation"].get<double>() + 360.0, 360.0);
  EXPECT_GT(angle, 350.0);
  EXPECT_LT(angle, 360.0);
  const json& vane = Object(r.State(3), "Vane");
  EXPECT_EQ(vane["scaleX"], -1);
  EXPECT_NEAR(std::fmod(vane["rotation"].get<double>() + 360.0, 360.0), 350.0, 0.01);
  EXPECT_NEAR(vane["x"].get<double>(), -480.0, 0.01);
  EXPECT_NEAR(vane["y"].get<double>(), 160.0, 0.01);
}

TEST(WorkshopRun, LayerSortDecidesWhichObjectTakesATap) {
  SaveDir save;
  // FrontPanel (layer 2) and BackPanel (layer 6) share a point; the first tap
  // there reaches FrontPanel, whose list puts BackPanel on layer 0, so the
  // next tap at the same point reaches BackPanel.
  auto r = Play(Workshop("tap FrontPanel\ndump\ntap FrontPanel\ndump\n"), save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(Object(r.State(0), "BackPanel")["layer"], 0);
  EXPECT_EQ(Object(r.State(0), "Lantern")["visible"], false);
  EXPECT_TRUE(r.Has("I BackPanelのレイヤーを変更しました"));
  EXPECT_TRUE(r.Has("I Lanternを生成しました"));
  EXPECT_EQ(Object(r.State(1), "Lantern")["visible"], true);
}

TEST(WorkshopRun, InvisibleTapAreaInFrontTakesTheTap) {
  SaveDir save;
  auto r = Play(Workshop("dump\ntap Painting\ndump\n"), save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  const json& glass = Object(r.State(0), "Glass");
  EXPECT_EQ(glass["sprite"], nullptr);
  EXPECT_EQ(glass["width"], 40);
  EXPECT_EQ(glass["height"], 200);
  EXPECT_TRUE(r.Has("I GlassMarkを生成しました"));
  EXPECT_EQ(Object(r.State(1), "PaintingMark")["visible"], false);
}

TEST(WorkshopRun, TwoPictureStateAlternatesAndResizesAroundItsCentre) {
  SaveDir save;
  // Beacon: 60 x 60 and 100 x 100 pictures, 0.5 s each.
  auto r = Play(Workshop("dump\nwait 0.6\ndump\nwait 0.5\ndump\n"), save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  const char* sprites[] = {"Pictures/marker.png", "Pictures/sign.png", "Pictures/marker.png"};
  const int sizes[] = {60, 100, 60};
  for (size_t i = 0; i < 3; ++i) {
    const json& beacon = Object(r.State(i), "Beacon");
    EXPECT_EQ(beacon["sprite"], sprites[i]) << i;
    EXPECT_EQ(beacon["width"], sizes[i]) << i;
    EXPECT_EQ(beacon["y"], -270) << i;
  }
}

TEST(WorkshopRun, LayerChangeGoesIntoThePlayCopyOnly) {
  SaveDir save;
  auto r = Play(Workshop("tap FrontPanel\nstage 0\nframes 2\ndump\n"), save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(Object(r.State(0), "BackPanel")["layer"], 6);
}

TEST(WorkshopRun, DropOffersTheItemToEveryObjectUnderThePointer) {
  SaveDir save;
  auto r = Play(Workshop(R"(
tap Hook
tap GetItemWindow/CloseButton
frames 30
drag Key FrontPanel
frames 2
dump
drag Key Switch
frames 2
dump
)"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  // FrontPanel is in front and has no drop list; BackPanel behind it matches.
  EXPECT_TRUE(r.Has("I Keyholeを生成しました")) << r.Dump();
  EXPECT_EQ(Object(r.State(0), "Keyhole")["visible"], true);
  // The icon is back in its slot after each release.
  EXPECT_EQ(Item(r.State(0), "Key")["x"], -272);
  EXPECT_EQ(Item(r.State(1), "Key")["x"], -272);
  EXPECT_EQ(Held(r.State(1)), std::vector<std::string>{"Key"});
}

TEST(WorkshopRun, NoDropOrPanWhileAListRuns) {
  SaveDir save;
  // Curtain's list holds the stage for 0.2 s; the drag and the pan in that
  // time start nothing, and the icon is back in its slot.
  auto r = Play(Workshop(R"(
tap Hook
tap GetItemWindow/CloseButton
frames 30
tap Curtain
drag Key FrontPanel
pan R
dump
)"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_FALSE(r.Has("I Keyholeを生成しました"));
  EXPECT_EQ(Item(r.State(0), "Key")["x"], -272);
  EXPECT_EQ(r.State(0)["stageX"], 360);
  EXPECT_EQ(r.State(0)["panButtons"], json({{"L", false}, {"R", true}}));
}

TEST(WorkshopRun, ProtagonistTakesTheStateOfTheDroppedItemAndFollowsItsSteps) {
  SaveDir save;
  auto r = Play(Workshop(R"(
tap Pump
tap GetItemWindow/CloseButton
frames 30
drag Water Player
frames 2
dump
tap Curtain
dump
wait 0.3
dump
tap Bell
)"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  const json& wet = r.State(0)["player"];
  EXPECT_EQ(wet["state"], 1);
  EXPECT_EQ(wet["sprite"], "Pictures/hero_wet.png");
  EXPECT_EQ(Held(r.State(0)), std::vector<std::string>{"Water"});  // the item stays held
  // Hide, delay 0.2, show, state 2: hidden and busy during the delay.
  EXPECT_EQ(r.State(1)["player"]["visible"], false);
  EXPECT_EQ(r.State(1)["busy"], true);
  const json& happy = r.State(2)["player"];
  EXPECT_EQ(happy["visible"], true);
  EXPECT_EQ(happy["state"], 2);
  EXPECT_EQ(happy["sprite"], "Pictures/hero_happy.png");
  EXPECT_EQ(r.State(2)["busy"], false);
  // The protagonist branch compares with 1: state 2 takes the other list.
  EXPECT_TRUE(r.Has("I Cloudを生成しました"));
  EXPECT_FALSE(r.Has("I Rainbowを生成しました"));
}

TEST(WorkshopRun, FadesSoundsAndTheItemSound) {
  SaveDir save;
  auto r = Play(Workshop(R"(
tap Window
frames 10
dump
frames 30
dump
tap Blind
frames 30
dump
tap Chime
tap Hook
dump
)"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  const double midFade = r.State(0)["fadeAlpha"];
  EXPECT_GT(midFade, 0.1);
  EXPECT_LT(midFade, 0.9);
  EXPECT_NEAR(r.State(1)["fadeAlpha"].get<double>(), 1.0, 1e-3);
  EXPECT_NEAR(r.State(2)["fadeAlpha"].get<double>(), 0.0, 1e-3);
  // The fades take no busy time: the next tap right after starts its list.
  EXPECT_EQ(r.State(3)["audio"]["effects"], json::array({"Sounds/chime.wav", "Sounds/item.wav"}));
}

TEST(WorkshopRun, PansMoveTheStageAndOfferScreenMoveLists) {
  SaveDir save;
  auto r = Play(Workshop(R"(
pan R
dump
tap Switch
frames 20
dump
pan L
frames 20
dump
tap Anchor
dump
)"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  // Mid-pan: busy, the left button shown and the right one hidden; a tap starts nothing.
  const json& moving = r.State(0);
  EXPECT_EQ(moving["busy"], true);
  EXPECT_EQ(moving["panButtons"], json({{"L", true}, {"R", false}}));
  EXPECT_FALSE(r.Has("I Boxを削除しました"));
  // After R the stage is at -360 and the object at negative x fires; ZeroSign never does.
  EXPECT_EQ(r.State(1)["stageX"], -360);
  EXPECT_EQ(r.State(1)["busy"], false);
  EXPECT_EQ(Object(r.State(1), "WestFlag")["visible"], true);
  EXPECT_EQ(Object(r.State(1), "EastFlag")["visible"], false);
  EXPECT_EQ(r.State(2)["stageX"], 360);
  EXPECT_EQ(r.State(2)["panButtons"], json({{"L", false}, {"R", true}}));
  EXPECT_EQ(Object(r.State(2), "EastFlag")["visible"], true);
  EXPECT_EQ(Object(r.State(2), "ZeroFlag")["visible"], false);
  EXPECT_LT(r.Find("I WestFlagを生成しました"), r.Find("I EastFlagを生成しました"));
  // The lock step hides both buttons for good.
  EXPECT_EQ(r.State(3)["panButtons"], json({{"L", false}, {"R", false}}));
}

TEST(WorkshopRun, FirstPanEverShowsTheSecondTutorialOnce) {
  SaveDir save(json{{"_isTutorialWatch", false}});
  auto r = Play(Workshop("dump\ntap Tutorial1Canvas\nframes 2\npan R\nframes 20\ndump\n"), save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(r.State(0)["tutorial1"], true);
  EXPECT_EQ(r.State(1)["tutorial2"], true);
  EXPECT_EQ(r.State(1)["save"]["_isTutorialWatch"], true);
}

TEST(WorkshopRun, OddContentIsLoggedAndTheListGoesOn) {
  SaveDir save;
  // [kind 25, spawn of a missing name, state branch to missing lists, get of a
  // missing item, a state the object lacks, spawn OddityMark].
  auto r = Play(Workshop("tap Oddity\ndump\ntap Switch\n"), save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  const size_t item = r.Find("E アイテム NoSuchItem は存在しません");
  ASSERT_NE(item, std::string::npos) << r.Dump();
  EXPECT_EQ(r.lines.at(item + 1), "E Ghost は4のステートを持っていません");
  EXPECT_EQ(r.lines.at(item + 2), "I Ghostのステートを変更しました");
  EXPECT_EQ(r.lines.at(item + 3), "I OddityMarkを生成しました");
  EXPECT_FALSE(r.Has("I NoSuchThingを生成しました"));
  EXPECT_EQ(Object(r.State(0), "OddityMark")["visible"], true);
  EXPECT_EQ(r.State(0)["busy"], false);
  EXPECT_EQ(Held(r.State(0)), std::vector<std::string>{});
  // The stage still plays.
  EXPECT_TRUE(r.Has("I Boxを削除しました"));
}

}  // namespace
}  // namespace trovik::e2e
