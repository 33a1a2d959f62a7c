#include "app/runner/option_checks.h"

#include <cstdio>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "shell/scene_id.h"

namespace trovik::runner {

bool ParseCommandLine(CLI::App& app, int argc, char** argv, std::string& error, std::string& help) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    help = app.help();
    return false;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return false;
  }
  return true;
}

std::string CheckContentRoots(const std::vector<std::filesystem::path>& roots) {
  for (const auto& root : roots) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return fmt::format("--content: \"{}\" is not a directory", root.string());
  }
  return {};
}

std::optional<Insets> ParseSafeAreaInsets(const std::string& text, float width, float height) {
  Insets in;
  char extra;
  if (std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &in.left, &in.right, &in.top, &in.bottom, &extra) != 4)
    return std::nullopt;
  // Written as "at least zero" so that a "nan" the scan accepts fails too.
  const auto atLeastZero = [](float v) { return v >= 0; };
  if (!atLeastZero(in.left) || !atLeastZero(in.right) || !atLeastZero(in.top) || !atLeastZero(in.bottom))
    return std::nullopt;
  if (in.left + in.right >= width || in.top + in.bottom >= height) return std::nullopt;
  return in;
}

std::string CheckStartScene(const std::string& start) {
  if (start == "boot" || TrovikEditor::SceneIDFromName(start)) return {};
  return fmt::format("--start: expected boot or a scene name (Title, Opening, Load, Select, Game, Ending, "
                     "LastStageOpening, LastStageOpening2, Ending2), got \"{}\"",
                     start);
}

}  // namespace trovik::runner
