// An object whose two alternating pictures differ in size: its box follows
// the clock, and a change of state keeps the bottom edge of whichever picture
// is up, so where it then stands depends on the moment of the tap. Two
// moments the search holds for one state must play on alike, and every
// state's script must lead into it; with pictures of one size the clock stays
// out of the key, and the state count with it.
#include <fstream>
#include <ostream>

#include "check/prove_support.h"
#include "support/engine_fixture.h"

namespace trovik::check::searchtest::alternation {
namespace {

using nlohmann::json;

json Step(int kind, json ints, json strings, json sprites = nullptr) {
  json s = {{"_event", kind}, {"_intResources", std::move(ints)}, {"_stringResources", std::move(strings)}};
  if (!sprites.is_null()) s["_spriteResources"] = std::move(sprites);
  return s;
}

json TapList(json events) { return {{"_trigger", 1}, {"_triggerSprite", ""}, {"_events", std::move(events)}}; }

json Object(const std::string& name, float x, json states) {
  return {{"_name", name}, {"_layer", 4}, {"_position", {x, 120}}, {"_scale", {100, 100}}, {"_isSpawn", true},
          {"_isReverse", false}, {"_isShortDraw", false}, {"_isMask", false}, {"childObjects", json::array()},
          {"_stageObjectEventResource", std::move(states)}};
}

// A beacon that alternates two pictures (shows one, with no second) and goes
// still for good on a tap; a rock whose tap changes nothing but waits while
// the clock runs on; a door that clears.
json BeaconStage(const std::string& second) {
  json pictures = {"Pictures/marker.png"};
  if (!second.empty()) pictures.push_back(second);
  json beacon = Object(
      "Beacon", -480,
      {{{"_sprites", pictures}, {"animationTime", 0.1},
        {"_eventResources", {TapList({Step(9, {1}, {"Beacon"})})}}},
       {{"_sprites", {"Pictures/switch.png"}}, {"animationTime", 0.0}, {"_eventResources", json::array()}}});
  json wait = Step(8, json::array(), json::array());
  wait["_floatResources"] = {0.05};
  json rock = Object("Rock", -300,
                     {{{"_sprites", {"Pictures/box.png"}}, {"animationTime", 0.0}, {"_eventResources", {TapList({wait})}}}});
  json door = Object("Door", -120,
                     {{{"_sprites", {"Pictures/door.png"}}, {"animationTime", 0.0},
                       {"_eventResources", {TapList({Step(6, json::array(), json::array(), {"Pictures/clear.png"})})}}}});
  const json texts = {"h", "h", "h", "h", "h"};
  return {{"_version", "1.0.6"}, {"_stageNumber", 1}, {"_stageColor", {1, 1, 1, 1}},
          {"_playerData", {{"_startPosition", {250, -330}}, {"_sprite", ""},
                           {"_playerStateData", {{{"_playerSprite", "Pictures/hero.png"}, {"_triggerSprite", ""}}}}}},
          {"_backGround", "Pictures/background.png"}, {"_stageSelectImage", "Pictures/select.png"},
          {"_stageItems", json::array()}, {"_stageObjects", {beacon, rock, door}},
          {"_startEventContainers", json::array()}, {"_hintTexts", texts}, {"_answerTexts", texts}};
}

struct PicturesCase {
  const char* name;
  const char* second;  // the beacon's second picture; the first is 60 x 60
};

void PrintTo(const PicturesCase& c, std::ostream* os) { *os << c.name; }

// A game data of the one beacon stage, in a directory of its own.
class BeaconGame {
 public:
  explicit BeaconGame(const std::string& second) {
    fs::create_directories(dir_.path() / "Stages");
    std::ofstream(dir_.path() / "Stages" / "beacon.json") << BeaconStage(second).dump();
    std::ofstream(dir_.path() / "GameData.json")
        << json{{"itemSound", "Sounds/item.wav"}, {"bgm", "Sounds/bgm.wav"},
                {"localizeResources", {"Languages/en.json"}}, {"levelDatas", {"Stages/beacon.json"}}}
               .dump();
  }
  std::vector<fs::path> roots() const {
    return {dir_.path(), fs::path(TROVIK_TEST_FIXTURES) / "stagepack", fs::path(TROVIK_CONTENT_DIR)};
  }

 private:
  test::TempDir dir_;
};

class AlternationKey : public ::testing::TestWithParam<PicturesCase> {
 protected:
  BeaconGame game_{GetParam().second};
  std::vector<fs::path> roots_ = game_.roots();
};

TEST_P(AlternationKey, EveryStatePlaysOnAsItsScriptLeadsIntoIt) {
  SearchSession session(roots_, 0);
  const Exploration x = Explore(session, SearchBudget{}, false);
  ASSERT_TRUE(x.complete) << x.error;
  EXPECT_GE(x.firstClear, 0);
  EXPECT_EQ(x.restoreMisses, 0);
  SearchSession check(roots_, 0);
  for (size_t s = 0; s < x.states.size(); ++s) {
    const std::string script = ScriptTo(x, static_cast<int>(s));
    std::string error;
    EXPECT_TRUE(ConfirmScript(check, x, static_cast<int>(s), script, error)) << error << "\n" << script;
  }
}

TEST_P(AlternationKey, TheSearchIsTheOneOfAFreshBuildBeforeEveryAction) {
  SearchSession fast(roots_, 0);
  const Exploration x = Explore(fast, SearchBudget{}, false);
  SearchSession slow(roots_, 0);
  const Exploration ref = Explore(slow, SearchBudget{}, false, Moves::RebuildEach);
  ASSERT_TRUE(x.complete) << x.error;
  ASSERT_TRUE(ref.complete) << ref.error;
  ASSERT_EQ(x.states.size(), ref.states.size());
  for (size_t s = 0; s < x.states.size(); ++s) EXPECT_EQ(x.states[s].key, ref.states[s].key) << "state " << s;
  ASSERT_EQ(x.edges.size(), ref.edges.size());
  for (size_t e = 0; e < x.edges.size(); ++e) {
    EXPECT_EQ(x.edges[e].to, ref.edges[e].to) << "edge " << e << " " << ref.edges[e].label;
    EXPECT_EQ(x.edges[e].lines, ref.edges[e].lines) << "edge " << e << " " << ref.edges[e].label;
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, AlternationKey,
                         ::testing::Values(PicturesCase{"two_sizes", "Pictures/sign.png"},
                                           PicturesCase{"one_size", "Pictures/marker.png"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pictures of one size leave the clock out: the states are those of a beacon
// that never alternated; pictures of two sizes part moments by their clock.
TEST(AlternationKeyStates, TheClockCountsOnlyWhenThePicturesDifferInSize) {
  auto states = [](const std::string& second) {
    BeaconGame game(second);
    SearchSession session(game.roots(), 0);
    const Exploration x = Explore(session, SearchBudget{}, false);
    EXPECT_TRUE(x.complete) << x.error;
    return x.states.size();
  };
  const size_t still = states("");
  EXPECT_EQ(states("Pictures/marker.png"), still);
  EXPECT_GT(states("Pictures/sign.png"), still);
}

}  // namespace
}  // namespace trovik::check::searchtest::alternation
