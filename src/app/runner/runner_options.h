// Command-line options of the headless runner.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/option_checks.h"

namespace trovik::runner {

struct RunnerOptions {
  std::vector<std::filesystem::path> contentRoots;  // empty: the bundled sample content
  std::filesystem::path saveDir;                    // empty: a fresh temporary directory
  std::string language = "en";                      // ja, en, ko, zh-Hans, zh-Hant, or any other code
  std::string script;                               // file, "-" for standard input, empty for none
  float screenWidth = 720;
  float screenHeight = 1280;
  // Safe-area insets in screen pixels: left, right, top, bottom.
  float safeLeft = 0, safeRight = 0, safeTop = 0, safeBottom = 0;
  bool offline = false;
  std::string platform = "headless";  // headless, android, ios, linux
  bool developmentBuild = true;
  unsigned seed = 0x7105u;
  // Where the run begins: "boot" (build index 0, the start-up scene, as a
  // launch does) or a scene name of SceneID, loaded directly after the SDK
  // start-up has been completed at once (consent from `sdk`, facades bound).
  std::string start = "boot";
  // The test SDK providers: consent region, stored answers, ad fill, faults.
  SdkLaunchOptions sdk;
  // Log lines and SDK calls printed as they happen. A caller that discards
  // the output (the stage checker) leaves them unformatted.
  bool echoLogAndSdkCalls = true;
};

// Parses argv. On bad arguments returns none and fills `error` with a message
// for standard error; on --help fills `help` and returns none.
std::optional<RunnerOptions> ParseRunnerOptions(int argc, char** argv, std::string& error, std::string& help);

std::filesystem::path DefaultContentRoot();

}  // namespace trovik::runner
