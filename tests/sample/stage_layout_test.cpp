// Where the sample stages put their objects, as laid out in the Game scene:
// every object is drawn whole in one of the two pan positions, and the
// protagonist, who stands on the interface layer in front of the stage,
// covers none of them in either position (a tap on a covered part would
// reach the protagonist instead of the object).
#include <array>

#include "e2e/e2e_run.h"
#include "sample/sample_content.h"

namespace trovik::e2e {
namespace {

struct Rect {
  double left, bottom, right, top;
  bool Overlaps(const Rect& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
  bool Inside(const Rect& o) const { return left >= o.left && right <= o.right && bottom >= o.bottom && top <= o.top; }
};

// The 720 x 1280 reference canvas, centred on the origin like the nodes.
constexpr Rect kView{-360, -640, 360, 640};

// Pixel size of a PNG in the bundled content, from its header.
std::array<double, 2> PictureSize(const std::string& path) {
  std::ifstream f(fs::path(TROVIK_CONTENT_DIR) / path, std::ios::binary);
  unsigned char header[24] = {};
  f.read(reinterpret_cast<char*>(header), sizeof header);
  EXPECT_TRUE(f.good()) << "cannot read " << path;
  auto be32 = [&](int at) {
    return static_cast<double>((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]);
  };
  return {be32(16), be32(20)};
}

Rect Around(double x, double y, double width, double height) {
  return {x - width / 2, y - height / 2, x + width / 2, y + height / 2};
}

struct Placed {
  std::string name;
  Rect onScreen;
};

// Shown objects of a dump with their canvas rectangles; children sit relative to their parent.
void Collect(const json& objects, double dx, double dy, std::vector<Placed>& out) {
  for (const auto& o : objects) {
    if (o["visible"] != true) continue;
    const double x = dx + o["x"].get<double>(), y = dy + o["y"].get<double>();
    out.push_back({o["name"], Around(x, y, o["width"], o["height"])});
    Collect(o["children"], x, y, out);
  }
}

class SampleStageLayout : public ::testing::TestWithParam<int> {};

TEST_P(SampleStageLayout, EveryObjectIsDrawnWholeInAViewAndClearOfTheProtagonist) {
  SaveDir save;  // tutorials seen: nothing lies over the stage
  Launch launch = save.launch({});
  const Output r = Play("stage " + std::to_string(GetParam()) + "\nframes 2\ndump\npan R\nwait 0.5\ndump\n", launch);
  ASSERT_EQ(r.status, 0) << r.Dump();
  ASSERT_EQ(r.states.size(), 2u) << r.Dump();

  std::vector<std::string> wholeSomewhere;
  std::vector<std::string> names;
  for (const json& view : r.states) {
    const json& player = view["player"];
    ASSERT_EQ(player["visible"], true);
    const auto size = PictureSize(player["sprite"]);
    const Rect protagonist = Around(player["x"], player["y"], size[0], size[1]);
    ASSERT_TRUE(protagonist.Inside(kView));

    std::vector<Placed> shown;
    Collect(view["objects"], view["stageX"].get<double>(), 0, shown);
    for (const Placed& p : shown) {
      if (std::count(names.begin(), names.end(), p.name) == 0) names.push_back(p.name);
      if (!p.onScreen.Overlaps(kView)) continue;
      if (p.onScreen.Inside(kView)) wholeSomewhere.push_back(p.name);
      EXPECT_FALSE(p.onScreen.Overlaps(protagonist))
          << p.name << " lies under the protagonist with the stage at x " << view["stageX"];
    }
  }
  ASSERT_FALSE(names.empty());
  for (const auto& name : names)
    EXPECT_NE(std::count(wholeSomewhere.begin(), wholeSomewhere.end(), name), 0)
        << name << " is cut off in both pan positions";
}

INSTANTIATE_TEST_SUITE_P(Stages, SampleStageLayout,
                         ::testing::Range(0, static_cast<int>(sample::StageFiles().size())),
                         [](const auto& info) { return "Stage" + std::to_string(info.param + 1); });

}  // namespace
}  // namespace trovik::e2e
