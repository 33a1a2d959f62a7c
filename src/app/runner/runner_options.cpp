#include "app/runner/runner_options.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "shell/scene_id.h"

namespace trovik::runner {

std::filesystem::path DefaultContentRoot() { return TROVIK_DEFAULT_CONTENT; }

namespace {

bool ParsePair(const std::string& text, char sep, float& a, float& b) {
  const size_t at = text.find(sep);
  if (at == std::string::npos) return false;
  try {
    size_t used = 0;
    a = std::stof(text.substr(0, at), &used);
    if (used != at) return false;
    const std::string rest = text.substr(at + 1);
    b = std::stof(rest, &used);
    return used == rest.size();
  } catch (...) {
    return false;
  }
}

}  // namespace

std::optional<RunnerOptions> ParseRunnerOptions(int argc, char** argv, std::string& error, std::string& help) {
  RunnerOptions o;
  CLI::App app{"trovik-headless: runs the game without a window and plays a script against it"};
  std::vector<std::string> content;
  std::string screen, safeArea, saveDir;
  app.add_option("--content", content, "content root (repeatable; searched in order; default: bundled sample)");
  app.add_option("--save-dir", saveDir, "private data directory (default: a fresh temporary directory)");
  app.add_option("--lang", o.language, "system language code: ja, en, ko, zh-Hans, zh-Hant or any other");
  app.add_option("--script", o.script, "script file, or - for standard input");
  app.add_option("--screen", screen, "screen size in pixels, WIDTHxHEIGHT (default 720x1280)");
  app.add_option("--safe-area", safeArea, "safe-area insets in pixels: LEFT,RIGHT,TOP,BOTTOM");
  app.add_flag("--offline", o.offline, "start without internet reachability");
  app.add_option("--platform", o.platform, "platform reported to the game: headless, android, ios, linux")
      ->check(CLI::IsMember({"headless", "android", "ios", "linux"}));
  app.add_option("--release", [&o](const CLI::results_t&) { o.developmentBuild = false; return true; },
                 "report a release build instead of a development build")
      ->expected(0);
  app.add_option("--seed", o.seed, "seed of the random generator");
  app.add_option("--start", o.start,
                 "where the run begins: boot (the start-up scene, default) or a scene name "
                 "(Title, Opening, Load, Select, Game, Ending, LastStageOpening, LastStageOpening2, Ending2)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    help = app.help();
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return std::nullopt;
  }
  for (auto& c : content) o.contentRoots.emplace_back(c);
  o.saveDir = saveDir;
  if (!screen.empty() && (!ParsePair(screen, 'x', o.screenWidth, o.screenHeight) || o.screenWidth <= 0 ||
                          o.screenHeight <= 0)) {
    error = fmt::format("--screen: expected WIDTHxHEIGHT with positive numbers, got \"{}\"", screen);
    return std::nullopt;
  }
  if (!safeArea.empty()) {
    float v[4];
    char extra;
    if (std::sscanf(safeArea.c_str(), "%f,%f,%f,%f%c", &v[0], &v[1], &v[2], &v[3], &extra) != 4 || v[0] < 0 ||
        v[1] < 0 || v[2] < 0 || v[3] < 0 || v[0] + v[1] >= o.screenWidth || v[2] + v[3] >= o.screenHeight) {
      error = fmt::format("--safe-area: expected four non-negative insets LEFT,RIGHT,TOP,BOTTOM inside the screen, "
                          "got \"{}\"",
                          safeArea);
      return std::nullopt;
    }
    o.safeLeft = v[0];
    o.safeRight = v[1];
    o.safeTop = v[2];
    o.safeBottom = v[3];
  }
  if (o.start != "boot" && !TrovikEditor::SceneIDFromName(o.start)) {
    error = fmt::format("--start: expected boot or a scene name (Title, Opening, Load, Select, Game, Ending, "
                        "LastStageOpening, LastStageOpening2, Ending2), got \"{}\"",
                        o.start);
    return std::nullopt;
  }
  for (auto& root : o.contentRoots) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
      error = fmt::format("--content: \"{}\" is not a directory", root.string());
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace trovik::runner
