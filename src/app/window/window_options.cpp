/*
 * Turns the command line into a checked WindowOptions. CLI11 writes plain values straight into the
 * result, while texts that need checking or converting go to locals first and are moved over after
 * parsing. The checks run one after another and the first failure ends the parse with its message,
 * so a caller gets either a complete set of options or none. The environment is consulted here for
 * the data directory; the display test takes its values as arguments.
 */
#include "app/window/window_options.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/runner/option_checks.h"

namespace trovik::window {

namespace fs = std::filesystem;

namespace {

// The bounds for --safe-area, whose insets are given in canvas units whatever the window's size.
constexpr float kCanvasWidth = 720, kCanvasHeight = 1280;

// The largest window or off-screen picture side. Larger (or endless) sizes
// cannot become a pixel count, a window or a frame buffer.
constexpr float kMaxSide = 16384;

// The %c catches trailing text: "360x640" converts two values and passes, "360x640px" converts
// three and fails. The sides may be written even when the result is false, so they must not be
// used then.
bool ParseSize(const std::string& text, float& w, float& h) {
  char extra;
  auto fits = [](float v) { return v >= 1 && v <= kMaxSide; };  // false for NaN
  return std::sscanf(text.c_str(), "%fx%f%c", &w, &h, &extra) == 2 && fits(w) && fits(h);
}

}  // namespace

// A relative $XDG_DATA_HOME is passed over like an unset one. Null and empty arguments are both
// taken as unset, so getenv results can be passed straight in. With "/data" the result is
// "/data/trovik"; with "data" and the home "/home/u" it is "/home/u/.local/share/trovik".
fs::path DefaultSaveDir(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / "trovik";
  // The user database is asked only when $HOME gives nothing.
  std::string h = home && *home ? home : "";
  if (h.empty())
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) h = pw->pw_dir;
  if (h.empty()) return {};
  return fs::path(h) / ".local" / "share" / "trovik";
}

// A variable that is set but empty does not count as a display.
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
  std::vector<std::string> content, backButtons, confirmButtons;
  std::string saveDir, safeArea, windowSize, screenshot, font;
  bool offline = false, online = false, release = false;
  unsigned seed = 0;
  runner::SdkOptionTexts sdkTexts;
  app.add_option("--content", content, "content root (repeatable; searched in order; default: bundled sample)");
  app.add_option("--save-dir", saveDir, "private data directory (default: $XDG_DATA_HOME/trovik or ~/.local/share/trovik)");
  app.add_option("--lang", o.language, "system language code: ja, en, ko, zh-Hans, zh-Hant or any other "
                                       "(default: from LANGUAGE, LC_ALL, LC_MESSAGES, LANG)");
  app.add_option("--safe-area", safeArea, "simulated safe-area insets LEFT,RIGHT,TOP,BOTTOM on the 720x1280 canvas");
  // The pointer is kept so that --online can exclude this flag; giving both is a parse error, so
  // the two assignments near the end cannot both apply.
  auto* offOpt = app.add_flag("--offline", offline, "report no internet reachability");
  app.add_flag("--online", online, "report internet reachability (default: from the routing table)")->excludes(offOpt);
  app.add_flag("--release", release, "report a release build instead of a development build");
  runner::AddSdkOptions(app, sdkTexts);
  auto* seedOpt = app.add_option("--seed", seed, "seed of the random generator");
  app.add_option("--font", font, "font file for text (default: found through fontconfig per language)");
  app.add_option("--font-index", o.fontIndex, "face inside a font collection given with --font (default 0)");
  app.add_option("--window", windowSize, "window size WIDTHxHEIGHT (default: 85% of the screen height; "
                                         "off-screen: 720x1280)");
  app.add_flag("--fullscreen", o.fullscreen, "start in full screen (F11 toggles)");
  app.add_flag("--software", o.softwareRenderer, "draw without the graphics card");
  app.add_option("--back-button", backButtons, "name of a back button that Escape taps (repeatable; default "
                                               "BackButton, then CloseButton)");
  app.add_option("--confirm-button", confirmButtons, "name of a button that Enter or Space taps, the front-most "
                                                     "shown one (repeatable; default NextButton, CloseButton)");
  app.add_flag("--exit-after-first-frame", o.exitAfterFirstFrame, "quit once the first frame is shown (timing)");
  // The options that make sense only off-screen name this one in needs(), so giving --frames,
  // --script or --start without --screenshot is refused.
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
  if (!runner::ParseCommandLine(app, argc, argv, error, help)) return std::nullopt;
  // The SDK options depend on the kind of build, so the flag is copied after parsing and before
  // they are read.
  sdkTexts.release = release;
  error = runner::ReadSdkOptions(sdkTexts, o.sdk);
  if (!error.empty()) return std::nullopt;
  o.contentRoots.assign(content.begin(), content.end());
  // The check functions return their complaint as text, and an empty text means that the value
  // passed.
  error = runner::CheckContentRoots(o.contentRoots);
  if (!error.empty()) return std::nullopt;
  // The default is worked out only when --save-dir is absent, so a missing home directory does no
  // harm when the option is given.
  o.saveDir = saveDir.empty() ? DefaultSaveDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")) : fs::path(saveDir);
  if (o.saveDir.empty()) {
    error = "--save-dir: no home directory is known; give the data directory";
    return std::nullopt;
  }
  if (!safeArea.empty()) {
    const auto insets = runner::ParseSafeAreaInsets(safeArea, kCanvasWidth, kCanvasHeight);
    if (!insets) {
      error = fmt::format("--safe-area: expected four non-negative insets LEFT,RIGHT,TOP,BOTTOM inside the "
                          "720x1280 canvas, got \"{}\"",
                          safeArea);
      return std::nullopt;
    }
    o.safeArea = {insets->left, insets->right, insets->top, insets->bottom};
  }
  // Without --window both sides stay 0, which later code takes as "choose a size".
  if (!windowSize.empty() && !ParseSize(windowSize, o.windowWidth, o.windowHeight)) {
    error = fmt::format("--window: expected WIDTHxHEIGHT with positive numbers up to 16384, got \"{}\"", windowSize);
    return std::nullopt;
  }
  error = runner::CheckStartScene(o.start);
  if (!error.empty()) return std::nullopt;
  // With neither flag the option stays empty, which is different from false: the machine is then
  // probed.
  if (offline) o.online = false;
  if (online) o.online = true;
  o.developmentBuild = !release;
  // The count tells whether --seed was given; the value cannot, because 0 is a seed like any
  // other.
  if (seedOpt->count() > 0) o.seed = seed;
  o.font = font;
  // Names given on the command line replace the default list instead of adding to it:
  // "--back-button Exit" leaves Exit alone in the list.
  if (!backButtons.empty()) o.backButtons = backButtons;
  if (!confirmButtons.empty()) o.confirmButtons = confirmButtons;
  // A non-empty path here is what makes offscreen() true.
  o.screenshot = screenshot;
  return o;
}

}  // namespace trovik::window
