// The window's remembered placement: written at quit, read at the next launch,
// and checked against the screens present then so that a window is never
// opened larger than the screen or where it cannot be reached.
#include <ostream>
#include <gtest/gtest.h>

#include "app/window/window_placement.h"
#include "support/engine_fixture.h"

namespace trovik::window {
namespace {

// Checks the remembered placement without opening a window: fixed rectangles stand in for the
// screens and a settings file in a temporary directory for the saved state. The table cases put
// one rectangle at a time through CheckPlacement, which answers for size and position separately.
// The store tests follow a placement through WriteWindowPlacement, Save and ReadWindowPlacement.
// The last test covers ChooseOpeningPlacement, which weighs the command line against the
// remembered place and the present screens.
const ScreenRect kLaptop{0, 0, 1366, 740};      // usable area under a task bar
// Spans x 1366 to 3286 and y -200 to 880, so a negative y can be a valid place here though it lies
// above the laptop screen.
const ScreenRect kRightMonitor{1366, -200, 1920, 1080};

// One remembered rectangle and which halves of it should survive. In the table a dropped size
// always comes with a dropped position, while a position can be dropped alone.
struct CheckCase {
  const char* what;
  ScreenRect remembered;
  bool sizeKept;
  bool positionKept;
};
// Test listings show the case by name rather than as bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }

class CheckPlacementTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckPlacementTest, KeepsOnlyWhatStillHolds) {
  const CheckCase& c = GetParam();
  const CheckedPlacement checked = CheckPlacement(c.remembered, {kLaptop, kRightMonitor});
  ASSERT_EQ(checked.size.has_value(), c.sizeKept);
  ASSERT_EQ(checked.position.has_value(), c.positionKept);
  if (checked.size) {
    EXPECT_EQ(checked.size->width, c.remembered.width);
    EXPECT_EQ(checked.size->height, c.remembered.height);
  }
  if (checked.position) {
    EXPECT_EQ(checked.position->x, c.remembered.x);
    EXPECT_EQ(checked.position->y, c.remembered.y);
  }
}

// The limits are pinned from both sides. A size equal to the screen's 1366 by 740 is kept. At x
// -380 a 400 wide window shows only 20 columns and loses its position; at -300 it shows 100 and
// keeps it. At y 730 only 10 rows remain above the laptop's bottom edge at 740. In the last case y
// + height is 2147483700, past the 32-bit signed maximum of 2147483647, so a plain int sum would
// overflow.
INSTANTIATE_TEST_SUITE_P(
    Screens, CheckPlacementTest,
    ::testing::Values(CheckCase{"on the laptop", {100, 20, 400, 700}, true, true},
                      CheckCase{"on the second monitor", {2000, -150, 540, 960}, true, true},
                      CheckCase{"as large as the screen", {0, 0, 1366, 740}, true, true},
                      CheckCase{"taller than any screen", {100, 0, 600, 1200}, false, false},
                      CheckCase{"wider than any screen", {0, 0, 2000, 700}, false, false},
                      CheckCase{"below the minimum", {100, 100, 100, 200}, false, false},
                      CheckCase{"negative size", {100, 100, -400, -700}, false, false},
                      CheckCase{"on a monitor since unplugged", {4000, 100, 400, 700}, true, false},
                      CheckCase{"above the top edge", {100, -300, 400, 700}, true, false},
                      CheckCase{"left of every screen", {-380, 100, 400, 700}, true, false},
                      CheckCase{"grip just on screen", {-300, 100, 400, 700}, true, true},
                      CheckCase{"top edge at the bottom", {100, 730, 400, 700}, true, false},
                      CheckCase{"near the integer limit", {2147483000, 2147483000, 400, 700}, true, false}),
    [](const ::testing::TestParamInfo<CheckCase>& info) {
      // GoogleTest accepts only letters, digits and underscores here, and names must be unique
      // within the suite, so two descriptions may not differ in punctuation alone.
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(CheckPlacement, NoScreensKeepsNothing) {
  const CheckedPlacement checked = CheckPlacement({0, 0, 400, 700}, {});
  EXPECT_FALSE(checked.size);
  EXPECT_FALSE(checked.position);
}

TEST(WindowPlacementStore, RoundTripsAndKeepsTheLastWindowedPlaceWhenFullScreen) {
  test::TempDir dir;
  const auto file = dir.path() / "settings.json";
  {
    SettingsStore store(file);
    EXPECT_FALSE(ReadWindowPlacement(store).windowed);
    WriteWindowPlacement(store, {ScreenRect{10, 20, 450, 800}, false});
    // Quitting while full screen: the windowed place to come back to stays.
    WriteWindowPlacement(store, {std::nullopt, true});
    ASSERT_TRUE(store.Save());
  }
  // A second store on the same path, so the values below come from the saved file and not from the
  // first store's memory.
  const SettingsStore store(file);
  const WindowPlacement read = ReadWindowPlacement(store);
  EXPECT_TRUE(read.fullscreen);
  ASSERT_TRUE(read.windowed);
  EXPECT_EQ(read.windowed->x, 10);
  EXPECT_EQ(read.windowed->y, 20);
  EXPECT_EQ(read.windowed->width, 450);
  EXPECT_EQ(read.windowed->height, 800);
}

TEST(WindowPlacementStore, APartialOrMistypedRecordIsNotRead) {
  test::TempDir dir;
  SettingsStore store(dir.path() / "settings.json");
  store.SetInt("WindowX", 10);
  store.SetInt("WindowY", 20);
  store.SetInt("WindowWidth", 450);
  // With WindowHeight absent there is no windowed place at all. Once the key exists with the wrong
  // type, a place is read, and CheckPlacement is what turns it down.
  EXPECT_FALSE(ReadWindowPlacement(store).windowed);
  store.SetString("WindowHeight", "800");  // a string reads as the default 0: below the minimum
  const WindowPlacement read = ReadWindowPlacement(store);
  ASSERT_TRUE(read.windowed);
  EXPECT_FALSE(CheckPlacement(*read.windowed, {kLaptop}).size);
}

TEST(ChooseOpeningPlacement, TheCommandLineSizeWinsOverWhatIsRemembered) {
  const WindowPlacement remembered{ScreenRect{100, 20, 400, 700}, true};
  // The remembered state is full screen, yet an asked-for size opens windowed unless full screen
  // is asked for too, as the second argument does below.
  const OpeningPlacement asked = ChooseOpeningPlacement(true, false, remembered, {kLaptop});
  EXPECT_FALSE(asked.size);
  EXPECT_FALSE(asked.position);
  EXPECT_FALSE(asked.fullscreen);
  EXPECT_TRUE(ChooseOpeningPlacement(true, true, remembered, {kLaptop}).fullscreen);

  const OpeningPlacement restored = ChooseOpeningPlacement(false, false, remembered, {kLaptop});
  ASSERT_TRUE(restored.size && restored.position);
  EXPECT_EQ(restored.size->width, 400);
  EXPECT_EQ(restored.position->x, 100);
  EXPECT_TRUE(restored.fullscreen);

  // A remembered place off the screens now: the default, centred.
  const OpeningPlacement dropped =
      ChooseOpeningPlacement(false, false, {ScreenRect{100, 20, 1400, 2500}, false}, {kLaptop});
  // The corner at 100, 20 is on the laptop screen; the size fails, 1400 being over 1366, and the
  // position goes with it.
  EXPECT_FALSE(dropped.size);
  EXPECT_FALSE(dropped.position);
  EXPECT_FALSE(dropped.fullscreen);
}

}  // namespace
}  // namespace trovik::window
