// The dump's sound effects on a long run: a bounded list of the latest ones
// and a count of them all, so a dump does not grow with the run.
#include "e2e/e2e_run.h"

namespace trovik::e2e {
namespace {

TEST(DumpEffects, ListTheLatestSixtyFourAndCountEveryOne) {
  SaveDir save;
  // The workshop's chime plays a sound a tap; the fade window plays none.
  std::string script = "stage 0\nframes 2\ndump\n";
  for (int i = 0; i < 70; ++i) script += "tap Chime\n";
  script += "dump\ntap Chime\ndump\n";
  auto r = Play(script, save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  ASSERT_EQ(r.states.size(), 3u);
  EXPECT_EQ(r.State(0)["audio"]["effects"], json::array());
  EXPECT_EQ(r.State(0)["audio"]["effectsCount"], 0);
  const json& after70 = r.State(1)["audio"];
  EXPECT_EQ(after70["effectsCount"], 70);
  ASSERT_EQ(after70["effects"].size(), 64u);
  for (const auto& clip : after70["effects"]) EXPECT_EQ(clip, "Sounds/chime.wav");
  // One more: the oldest drops off, the count goes on.
  EXPECT_EQ(r.State(2)["audio"]["effectsCount"], 71);
  EXPECT_EQ(r.State(2)["audio"]["effects"].size(), 64u);
}

}  // namespace
}  // namespace trovik::e2e
