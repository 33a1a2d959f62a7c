// Command-line options of the game window (`trovik`).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/option_checks.h"
#include "backends/sdl/frame_renderer.h"

namespace trovik::window {

struct WindowOptions {
  std::vector<std::filesystem::path> contentRoots;  // empty: the bundled sample content
  std::filesystem::path saveDir;                    // resolved: never empty after parsing
  std::string language;                             // empty: from the locale variables
  sdl::SafeAreaInsets safeArea;                     // reference-canvas units
  std::optional<bool> online;                       // none: probe the machine
  bool developmentBuild = true;
  // The test SDK providers, as the headless runner's.
  runner::SdkLaunchOptions sdk;
  std::optional<unsigned> seed;                     // none: time-based (fixed in the off-screen mode)
  std::filesystem::path font;                       // preferred font file; empty: fontconfig
  int fontIndex = 0;
  float windowWidth = 0, windowHeight = 0;          // 0: automatic (window) / 720x1280 (off-screen)
  bool fullscreen = false;
  bool softwareRenderer = false;
  std::vector<std::string> backButtons{"BackButton", "CloseButton"};
  // The buttons that move the game's windows on: a cleared stage's next, and
  // the close (OK) button of the item, menu, hint and review windows.
  std::vector<std::string> confirmButtons{"NextButton", "CloseButton"};
  bool exitAfterFirstFrame = false;

  // The off-screen mode: no window; a script, some frames, one picture.
  std::filesystem::path screenshot;  // empty: open the window
  std::string script;                // file, "-" for standard input
  long frames = 1;
  std::string start = "boot";        // as the headless runner's --start

  bool offscreen() const { return !screenshot.empty(); }
};

// Parses argv. Returns none with `error` set on bad arguments, or with `help`
// set for --help.
std::optional<WindowOptions> ParseWindowOptions(int argc, char** argv, std::string& error, std::string& help);

// The app's data directory by the XDG rules: $XDG_DATA_HOME/trovik when that is
// an absolute path, else $HOME/.local/share/trovik. Empty when neither is known.
std::filesystem::path DefaultSaveDir(const char* xdgDataHome, const char* home);

// Whether a window can be opened: a display server is named, or SDL's video
// driver is chosen explicitly.
bool HasDisplay(const char* display, const char* waylandDisplay, const char* sdlVideoDriver);

// What to tell a player who started the window where there is no display.
std::string NoDisplayMessage();

}  // namespace trovik::window
