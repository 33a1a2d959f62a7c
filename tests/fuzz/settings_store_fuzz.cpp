// The settings file: loaded at start-up, read by key and type (the window's
// remembered placement checked against the screens), written back. What one
// store writes, the next one reads.
#include "app/window/window_placement.h"
#include "engine/settings_store.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  trovik::fuzz::QuietLog();
  const auto file = trovik::fuzz::WriteFile(trovik::fuzz::ScratchDir() / "settings" / "settings.json", data, size);
  {
    trovik::SettingsStore store(file);
    // The keys the game reads, as every type.
    for (const char* key : {"TotalRevenue", "Window", "", "x"}) {
      (void)store.GetInt(key, 7);
      (void)store.GetFloat(key, 0.5f);
      (void)store.GetString(key, "default");
      (void)store.HasKey(key);
    }
    using namespace trovik::window;
    const WindowPlacement placement = ReadWindowPlacement(store);
    const std::vector<ScreenRect> screens = {{0, 0, 1920, 1080}, {1920, -200, 1280, 1024}, {-2560, 0, 2560, 1440}};
    (void)ChooseOpeningPlacement(false, false, placement, screens);
    (void)ChooseOpeningPlacement(true, false, placement, screens);
    store.SetInt("fuzz.int", 42);
    store.SetFloat("fuzz.float", 0.25f);
    store.SetString("fuzz.string", "\"\\\n");
    if (!store.Save()) trovik::fuzz::Fail("a store cannot be saved");
  }
  trovik::SettingsStore again(file);
  if (again.GetInt("fuzz.int") != 42 || again.GetFloat("fuzz.float") != 0.25f ||
      again.GetString("fuzz.string") != "\"\\\n")
    trovik::fuzz::Fail("a saved store does not read back");
  trovik::fuzz::RemoveScratch("settings");
  return 0;
}
