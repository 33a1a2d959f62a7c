// trovik-check: validates, solves, proves or explains stages.
// Exit status: 0 valid / solved / proved; 1 errors, no clear, or dead ends;
// 2 bad usage or unreadable input; 3 a budget ran out (not proved).
#include <iostream>

#include "app/check/check_options.h"
#include "app/check/check_print.h"
#include "app/check/search_session.h"
#include "app/check/stage_ref.h"
#include "app/runner/runner_options.h"

int main(int argc, char** argv) {
  using namespace trovik::check;
  std::string error, help;
  auto options = ParseCheckOptions(argc, argv, error, help);
  if (!options) {
    if (!help.empty()) {
      std::cout << help;
      return 0;
    }
    std::cerr << "trovik-check: " << error << "\n";
    return 2;
  }
  if (options->context.contentRoots.empty())
    options->context.contentRoots.push_back(trovik::runner::DefaultContentRoot());
  const auto stages = ResolveStages(options->stages, options->context.contentRoots, error);
  if (!stages) {
    std::cerr << "trovik-check: " << error << "\n";
    return 2;
  }
  // One game for every stage searched in this run.
  options->context.sessions = std::make_shared<SessionCache>();
  std::vector<StageVerdict> verdicts;
  for (const auto& stage : *stages) {
    verdicts.push_back(options->command->run(options->context, stage));
    const auto& v = verdicts.back();
    std::cout << (options->context.json ? FormatJsonLine(v) : FormatHuman(v)) << std::flush;
  }
  return CombinedExitCode(verdicts);
}
