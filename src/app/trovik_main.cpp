// trovik: the game in a desktop window, or rendered off-screen with --screenshot.
#include <cstdlib>
#include <iostream>

#include "app/window/offscreen_run.h"
#include "app/window/window_options.h"
#include "app/window/window_run.h"
#include "engine/log.h"

int main(int argc, char** argv) {
  using namespace trovik;
  std::string error, help;
  auto options = window::ParseWindowOptions(argc, argv, error, help);
  if (!options) {
    if (!help.empty()) {
      std::cout << help;
      return 0;
    }
    std::cerr << "trovik: " << error << "\n";
    return 2;
  }
  if (options->offscreen()) return window::RunOffscreen(*options, std::cout, std::cerr);

  if (!window::HasDisplay(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("SDL_VIDEODRIVER"))) {
    std::cerr << window::NoDisplayMessage();
    return 1;
  }
  // A long play would keep every line in memory: print them instead.
  Log::Get().SetKeepLines(false);
  Log::Get().AddSink([](const LogLine& line) { std::cerr << LogLevelLetter(line.level) << ' ' << line.text << '\n'; });
  return window::RunWindow(*options);
}
