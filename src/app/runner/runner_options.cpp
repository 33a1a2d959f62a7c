/*
 * Turns argv into a RunnerOptions, or into none with a message. CLI11 collects the options first,
 * some of them as plain text, and the texts are then converted and checked in order: SDK options,
 * screen size, safe area, start scene, content roots. The first failure returns none, so one
 * message is reported and the partly filled options are dropped. The screen size must be settled
 * before the safe area, because the insets are checked against it.
 */
#include "app/runner/runner_options.h"

#include <cmath>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/runner/option_checks.h"

namespace trovik::runner {

std::filesystem::path DefaultContentRoot() { return TROVIK_DEFAULT_CONTENT; }

namespace {

// Splits at the first separator and requires stof to consume both halves whole. "720x1280" splits
// at index 3 and gives 720 and 1280, while "720x1280px" fails because 4 of the 6 characters after
// the separator are used. An empty half or a value out of float range makes stof throw, which also
// ends in false. On failure a and b may already have been overwritten.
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
  // These stay empty when the option is not given, which leaves the default screen size and zero
  // insets in place.
  std::string screen, safeArea, saveDir;
  SdkOptionTexts sdkTexts;
  app.add_option("--content", content, "content root (repeatable; searched in order; default: bundled sample)");
  app.add_option("--save-dir", saveDir, "private data directory (default: a fresh temporary directory)");
  app.add_option("--lang", o.language, "system language code: ja, en, ko, zh-Hans, zh-Hant or any other");
  app.add_option("--script", o.script, "script file, or - for standard input");
  app.add_option("--screen", screen, "screen size in pixels, WIDTHxHEIGHT (default 720x1280)");
  app.add_option("--safe-area", safeArea, "safe-area insets in pixels: LEFT,RIGHT,TOP,BOTTOM");
  app.add_flag("--offline", o.offline, "start without internet reachability");
  app.add_option("--platform", o.platform, "platform reported to the game: headless, android, ios, linux")
      ->check(CLI::IsMember({"headless", "android", "ios", "linux"}));
  // Takes no value and has to set two places: the run's own option and the texts that
  // ReadSdkOptions checks below.
  app.add_option("--release",
                 [&o, &sdkTexts](const CLI::results_t&) {
                   o.developmentBuild = false;
                   sdkTexts.release = true;
                   return true;
                 },
                 "report a release build instead of a development build")
      ->expected(0);
  app.add_option("--seed", o.seed, "seed of the random generator");
  app.add_option("--start", o.start,
                 "where the run begins: boot (the start-up scene, default) or a scene name "
                 "(Title, Opening, Load, Select, Game, Ending, LastStageOpening, LastStageOpening2, Ending2)");
  AddSdkOptions(app, sdkTexts);
  if (!ParseCommandLine(app, argc, argv, error, help)) return std::nullopt;
  // The checkers return their message, and an empty string means the input was accepted.
  error = ReadSdkOptions(sdkTexts, o.sdk);
  if (!error.empty()) return std::nullopt;
  for (auto& c : content) o.contentRoots.emplace_back(c);
  o.saveDir = saveDir;
  // Written as "not greater than zero" so that a NaN size is refused too;
  // an infinite size is no screen either.
  if (!screen.empty() && (!ParsePair(screen, 'x', o.screenWidth, o.screenHeight) || !(o.screenWidth > 0) ||
                          !(o.screenHeight > 0) || !std::isfinite(o.screenWidth) ||
                          !std::isfinite(o.screenHeight))) {
    error = fmt::format("--screen: expected WIDTHxHEIGHT with positive numbers, got \"{}\"", screen);
    return std::nullopt;
  }
  if (!safeArea.empty()) {
    const auto insets = ParseSafeAreaInsets(safeArea, o.screenWidth, o.screenHeight);
    if (!insets) {
      error = fmt::format("--safe-area: expected four non-negative insets LEFT,RIGHT,TOP,BOTTOM inside the screen, "
                          "got \"{}\"",
                          safeArea);
      return std::nullopt;
    }
    o.safeLeft = insets->left;
    o.safeRight = insets->right;
    o.safeTop = insets->top;
    o.safeBottom = insets->bottom;
  }
  error = CheckStartScene(o.start);
  if (!error.empty()) return std::nullopt;
  error = CheckContentRoots(o.contentRoots);
  if (!error.empty()) return std::nullopt;
  return o;
}

}  // namespace trovik::runner
