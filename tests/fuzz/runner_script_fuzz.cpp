// The headless runner's script reader: a whole script split and checked
// against the runner's command table, and the frame counts of the waits it
// accepts worked out as the wait command does.
#include "app/runner/runner_session.h"
#include "app/runner/script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trovik::runner;
  static const CommandTable commands = ScriptCommands();
  std::string error;
  const auto lines = ParseScript(trovik::fuzz::Text(data, size), commands, error);
  if (!lines) {
    if (error.rfind("script line ", 0) != 0) trovik::fuzz::Fail("a refusal that names no line: " + error);
    return 0;
  }
  for (const ScriptLine& line : *lines) {
    if (line.command == "wait") {
      double seconds = 0;
      if (!ParseSeconds(line.args.at(0), seconds)) trovik::fuzz::Fail("an accepted wait has no seconds");
      if (WaitFrames(seconds) < 0) trovik::fuzz::Fail("a wait runs a negative number of frames");
    }
  }
  return 0;
}
