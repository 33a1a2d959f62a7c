// Command-line pieces the headless runner and the game window share: the
// parse itself, the content roots, the safe-area insets and the start scene.
// Each check returns the message for standard error, empty when all is well.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace trovik::runner {

// Runs `app` over argv. False on --help (with `help` filled) and on a bad
// command line (with `error` filled); true when the options are ready to use.
bool ParseCommandLine(CLI::App& app, int argc, char** argv, std::string& error, std::string& help);

// Every content root must be a directory.
std::string CheckContentRoots(const std::vector<std::filesystem::path>& roots);

struct Insets {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// "LEFT,RIGHT,TOP,BOTTOM": four non-negative numbers and nothing after them,
// leaving some of a width x height area between each opposite pair. None
// otherwise; the caller words the message for its own area.
std::optional<Insets> ParseSafeAreaInsets(const std::string& text, float width, float height);

// Where a run begins: "boot" or a scene name.
std::string CheckStartScene(const std::string& start);

}  // namespace trovik::runner
