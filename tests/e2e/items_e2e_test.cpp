// Scripted runs of the inventory stage (index 1): the capacity rule, bar
// slots, combine and delete, branch order and ownership, the step guard, the
// window queue and delays.
#include "e2e/e2e_run.h"

namespace trovik::e2e {
namespace {

std::string Inventory(const std::string& steps) { return "stage 1\nframes 2\n" + steps; }

// Taps NAME and closes the item window it opens.
std::string TakeFrom(const std::string& name, int times = 1) {
  std::string s;
  for (int i = 0; i < times; ++i) s += "tap " + name + "\ntap GetItemWindow/CloseButton\nframes 30\n";
  return s;
}

std::vector<double> Slots(const json& state) {
  std::vector<double> xs;
  for (const auto& i : state["items"])
    if (i["held"] == true) xs.push_back(i["x"]);
  return xs;
}

const std::string kCapacity = "E これ以上持つことはできません";

TEST(InventoryRun, SixHeldItemsRefuseAGetListAsAWhole) {
  SaveDir save;
  auto r = Play(Inventory(TakeFrom("Dispenser", 5) + "dump\n" + TakeFrom("Dispenser") + "dump\n" +
                          "tap Dispenser\ntap Toolbox\ndump\n" + TakeFrom("Bypass") + "tap Gauge\ndump\n"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  // Five held: slots -272 to 272, and a get list is still accepted.
  EXPECT_EQ(Slots(r.State(0)), (std::vector<double>{-272, -136, 0, 136, 272}));
  EXPECT_EQ(Slots(r.State(1)), (std::vector<double>{-272, -136, 0, 136, 272, 408}));
  EXPECT_EQ(r.Count(kCapacity), 2u) << r.Dump();  // Dispenser and Toolbox, once each
  // The refused list's other steps did not run either.
  EXPECT_EQ(Object(r.State(2), "Overflow")["visible"], false);
  EXPECT_EQ(Object(r.State(2), "Dispenser")["state"], 6);
  EXPECT_EQ(Held(r.State(2)).size(), 6u);
  // A list whose get step comes from a branch passes the gate: seven held.
  EXPECT_EQ(Held(r.State(3)), (std::vector<std::string>{"Coin", "Gem", "Star", "Moon", "Sun", "Leaf", "Pearl"}));
  EXPECT_EQ(Item(r.State(3), "Pearl")["x"], 544);
  // The state branch sees Dispenser in state 6.
  EXPECT_EQ(Object(r.State(3), "Full")["visible"], true);
  EXPECT_EQ(Object(r.State(3), "NotFull")["visible"], false);
}

TEST(InventoryRun, BarKeepsAuthoredOrderAndClosesGaps) {
  SaveDir save;
  auto r = Play(Inventory("tap Toolbox\ntap GetItemWindow/CloseButton\nframes 30\ntap GetItemWindow/CloseButton\n"
                          "frames 30\n" +
                          TakeFrom("Dispenser", 2) + "dump\ntap Trash\nframes 2\ndump\n"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  // Gear and Spring came first, Coin and Gem later, yet the bar shows authored order.
  EXPECT_EQ(Held(r.State(0)), (std::vector<std::string>{"Coin", "Gem", "Gear", "Spring"}));
  EXPECT_EQ(Item(r.State(0), "Coin")["x"], -272);
  EXPECT_EQ(Item(r.State(0), "Spring")["x"], 136);
  // Deleting Coin moves the others left; the delete writes nothing.
  EXPECT_EQ(Held(r.State(1)), (std::vector<std::string>{"Gem", "Gear", "Spring"}));
  EXPECT_EQ(Item(r.State(1), "Gem")["x"], -272);
  EXPECT_EQ(Item(r.State(1), "Spring")["x"], 0);
}

TEST(InventoryRun, WindowQueueAndCombine) {
  SaveDir save;
  auto r = Play(Inventory(R"(
tap Toolbox
dump
tap GetItemWindow/CloseButton
frames 30
dump
tap GetItemWindow/CloseButton
frames 30
dump
tap Workbench
frames 2
dump
tap Workbench
)"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  // Two get steps: one window open, the second waiting.
  EXPECT_EQ(r.State(0)["activeWindow"], "GetItemWindow");
  EXPECT_EQ(r.State(0)["queuedWindows"], json::array({"GetItemWindow"}));
  EXPECT_EQ(r.State(1)["activeWindow"], "GetItemWindow");
  EXPECT_EQ(r.State(1)["queuedWindows"], json::array());
  EXPECT_EQ(r.State(2)["activeWindow"], nullptr);
  EXPECT_EQ(r.State(2)["audio"]["effects"], json::array({"Sounds/item.wav", "Sounds/item.wav"}));
  // Gear + Spring make Clock: ingredients hidden, the combined window, no sound.
  EXPECT_EQ(Held(r.State(3)), std::vector<std::string>{"Clock"});
  EXPECT_EQ(Item(r.State(3), "Clock")["x"], -272);
  EXPECT_EQ(r.State(3)["activeWindow"], "GetCombineItemWindow");
  EXPECT_EQ(r.State(3)["audio"]["effects"].size(), 2u);
  // Without the ingredients the second combine does nothing and writes nothing.
  EXPECT_EQ(r.Starting("E 合成アイテム").size(), 0u);
}

TEST(InventoryRun, CombineCountsEachHeldIngredientOnceAndTakesThemEvenWithoutAResult) {
  SaveDir save;
  auto r = Play(Inventory(TakeFrom("Dispenser") + "tap Twins\nframes 2\ndump\ntap Alchemy\nframes 2\ndump\n"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  // Coin named twice, held once: the count is 1, not 2, so nothing happens.
  EXPECT_EQ(Held(r.State(0)), std::vector<std::string>{"Coin"});
  EXPECT_EQ(r.State(0)["activeWindow"], nullptr);
  // The result is no item: the error line, and Coin is taken all the same.
  EXPECT_EQ(r.Count("E 合成アイテム Philosopher は存在しません"), 1u) << r.Dump();
  EXPECT_EQ(Held(r.State(1)), std::vector<std::string>{});
  EXPECT_EQ(r.State(1)["activeWindow"], nullptr);
}

TEST(InventoryRun, BranchListsRunAfterTheRestOfTheList) {
  SaveDir save;
  auto r = Play(Inventory("tap Chest\n" + TakeFrom("Dispenser") + "stage 1\nframes 2\n" + TakeFrom("Dispenser") +
                          "tap Chest\n"),
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  // Without Coin: [branch, spawn MarkA] then the "otherwise" list (MarkC).
  const size_t first = r.Find("I MarkAを生成しました");
  ASSERT_NE(first, std::string::npos) << r.Dump();
  EXPECT_EQ(r.lines.at(first + 1), "I MarkCを生成しました");
  // With Coin held (second scene): MarkA then MarkB.
  const size_t second = r.Find("I MarkAを生成しました", first + 1);
  ASSERT_NE(second, std::string::npos) << r.Dump();
  EXPECT_EQ(r.lines.at(second + 1), "I MarkBを生成しました");
  EXPECT_EQ(r.Count("I MarkCを生成しました"), 1u);
}

TEST(InventoryRun, LoopingBranchIsCutAfterOneHundredAndOneSteps) {
  SaveDir save;
  auto r = Play(Inventory("tap Loop\nframes 2\ndump\ntap Chest\n"), save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  // The tap list's branch, then 50 appended [spawn, branch] pairs: 101 steps.
  EXPECT_EQ(r.Count("I Loopを生成しました"), 50u);
  // The line's newline is written escaped.
  const std::string guard =
      "E なんらかの原因でイベントが100以上続いているため中断します\\n分岐でループしている可能性があります";
  EXPECT_EQ(r.Count(guard), 1u)
      << r.Dump();
  // The end action ran: the stage takes the next tap.
  EXPECT_EQ(r.State(0)["busy"], false);
  EXPECT_TRUE(r.Has("I MarkAを生成しました"));
}

TEST(InventoryRun, DelaysHoldTheStageBusy) {
  SaveDir save;
  // Timer: [delay 1.5, spawn Ring, delay 2].
  auto r = Play(Inventory("tap Timer\nwait 1\ntap Gauge\ndump\nwait 0.6\ndump\nwait 2\ndump\n"), save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(Object(r.State(0), "Ring")["visible"], false);
  EXPECT_EQ(r.State(0)["busy"], true);
  EXPECT_EQ(Object(r.State(0), "NotFull")["visible"], false);  // the tap during the wait started nothing
  EXPECT_EQ(Object(r.State(1), "Ring")["visible"], true);
  EXPECT_EQ(r.State(1)["busy"], true);  // the final delay still holds the stage
  EXPECT_EQ(r.State(2)["busy"], false);
}

}  // namespace
}  // namespace trovik::e2e
