#include "app/window/window_options.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "shell/scene_id.h"

namespace trovik::window {

namespace fs = std::filesystem;

namespace {

constexpr float kCanvasWidth = 720, kCanvasHeight = 1280;

bool ParseSize(const std::string& text, float& w, float& h) {
  char extra;
  return std::sscanf(text.c_str(), "%fx%f%c", &w, &h, &extra) == 2 && w >= 1 && h >= 1;
}

}  // namespace

fs::path DefaultSaveDir(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / "trovik";
  std::string h = home && *home ? home : "";
  if (h.empty())
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) h = pw->pw_dir;
  if (h.empty()) return {};
  return fs::path(h) / ".local" / "share" / "trovik";
}

bool HasDisplay(const char* display, const char* wayland, const char* driver) {
  auto set = [](const char* v) { return v && *v; };
  return set(display) || set(wayland) || set(driver);
}

std::string NoDisplayMessage() {
  return "trovik: no display found (DISPLAY and WAYLAND_DISPLAY are not set), so the game window cannot open.\n"
         "Run it from a desktop session to play. To render the game without a display, use the off-screen mode:\n"
         "  trovik --screenshot shot.png [--frames N] [--script FILE]\n"
         "which plays N frames (and the script, in the headless runner's language) and writes the picture.\n";
}

std::optional<WindowOptions> ParseWindowOptions(int argc, char** argv, std::string& error, std::string& help) {
  WindowOptions o;
  CLI::App app{"trovik: the game in a window (or off-screen with --screenshot)"};
  std::vector<std::string> content, backButtons;
  std::string saveDir, safeArea, windowSize, screenshot, font;
  bool offline = false, online = false, release = false;
  unsigned seed = 0;
  app.add_option("--content", content, "content root (repeatable; searched in order; default: bundled sample)");
  app.add_option("--save-dir", saveDir, "private data directory (default: $XDG_DATA_HOME/trovik or ~/.local/share/trovik)");
  app.add_option("--lang", o.language, "system language code: ja, en, ko, zh-Hans, zh-Hant or any other "
                                       "(default: from LANGUAGE, LC_ALL, LC_MESSAGES, LANG)");
  app.add_option("--safe-area", safeArea, "simulated safe-area insets LEFT,RIGHT,TOP,BOTTOM on the 720x1280 canvas");
  auto* offOpt = app.add_flag("--offline", offline, "report no internet reachability");
  app.add_flag("--online", online, "report internet reachability (default: from the routing table)")->excludes(offOpt);
  app.add_flag("--release", release, "report a release build instead of a development build");
  auto* seedOpt = app.add_option("--seed", seed, "seed of the random generator");
  app.add_option("--font", font, "font file for text (default: found through fontconfig per language)");
  app.add_option("--font-index", o.fontIndex, "face inside a font collection given with --font (default 0)");
  app.add_option("--window", windowSize, "window size WIDTHxHEIGHT (default: 85% of the screen height; "
                                         "off-screen: 720x1280)");
  app.add_flag("--fullscreen", o.fullscreen, "start in full screen (F11 toggles)");
  app.add_flag("--software", o.softwareRenderer, "draw without the graphics card");
  app.add_option("--back-button", backButtons, "name of a back button that Escape taps (repeatable; default "
                                               "BackButton, then CloseButton)");
  app.add_flag("--exit-after-first-frame", o.exitAfterFirstFrame, "quit once the first frame is shown (timing)");
  auto* shotOpt = app.add_option("--screenshot", screenshot, "off-screen mode: render without a display, write "
                                                             "this PNG and exit");
  app.add_option("--frames", o.frames, "off-screen mode: frames to play after the launch and script (default 1)")
      ->needs(shotOpt)
      ->check(CLI::NonNegativeNumber);
  app.add_option("--script", o.script, "off-screen mode: headless runner script to play first (file or -)")
      ->needs(shotOpt);
  app.add_option("--start", o.start, "off-screen mode: where the run begins, as trovik-headless --start: boot "
                                     "(default) or a scene name")
      ->needs(shotOpt);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    help = app.help();
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return std::nullopt;
  }
  for (auto& c : content) {
    std::error_code ec;
    if (!fs::is_directory(c, ec)) {
      error = fmt::format("--content: \"{}\" is not a directory", c);
      return std::nullopt;
    }
    o.contentRoots.emplace_back(c);
  }
  o.saveDir = saveDir.empty() ? DefaultSaveDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")) : fs::path(saveDir);
  if (o.saveDir.empty()) {
    error = "--save-dir: no home directory is known; give the data directory";
    return std::nullopt;
  }
  if (!safeArea.empty()) {
    float v[4];
    char extra;
    if (std::sscanf(safeArea.c_str(), "%f,%f,%f,%f%c", &v[0], &v[1], &v[2], &v[3], &extra) != 4 || v[0] < 0 ||
        v[1] < 0 || v[2] < 0 || v[3] < 0 || v[0] + v[1] >= kCanvasWidth || v[2] + v[3] >= kCanvasHeight) {
      error = fmt::format("--safe-area: expected four non-negative insets LEFT,RIGHT,TOP,BOTTOM inside the "
                          "720x1280 canvas, got \"{}\"",
                          safeArea);
      return std::nullopt;
    }
    o.safeArea = {v[0], v[1], v[2], v[3]};
  }
  if (!windowSize.empty() && !ParseSize(windowSize, o.windowWidth, o.windowHeight)) {
    error = fmt::format("--window: expected WIDTHxHEIGHT with positive numbers, got \"{}\"", windowSize);
    return std::nullopt;
  }
  if (o.start != "boot" && !TrovikEditor::SceneIDFromName(o.start)) {
    error = fmt::format("--start: expected boot or a scene name (Title, Opening, Load, Select, Game, Ending, "
                        "LastStageOpening, LastStageOpening2, Ending2), got \"{}\"",
                        o.start);
    return std::nullopt;
  }
  if (offline) o.online = false;
  if (online) o.online = true;
  o.developmentBuild = !release;
  if (seedOpt->count() > 0) o.seed = seed;
  o.font = font;
  if (!backButtons.empty()) o.backButtons = backButtons;
  o.screenshot = screenshot;
  return o;
}

}  // namespace trovik::window
