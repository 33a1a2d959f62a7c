// trovik-headless: the game without a window, driven by a script.
#include <iostream>

#include "app/runner/runner_options.h"
#include "app/runner/runner_session.h"

int main(int argc, char** argv) {
  std::string error, help;
  auto options = trovik::runner::ParseRunnerOptions(argc, argv, error, help);
  if (!options) {
    if (!help.empty()) {
      std::cout << help;
      return 0;
    }
    std::cerr << "trovik-headless: " << error << "\n";
    return 2;
  }
  return trovik::runner::RunHeadless(*options, std::cout, std::cerr);
}
