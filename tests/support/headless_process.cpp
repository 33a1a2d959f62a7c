/*
 * Runs a command line through popen, reading output from the pipe and errors from a temporary
 * file; headless runs first write their script to a file.
 */
#include "support/headless_process.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/engine_fixture.h"

namespace trovik::test {

ProcessRun RunCommand(const std::string& command, bool captureErrors) {
  TempDir tmp;
  const auto errFile = tmp.path() / "stderr.txt";
  const std::string cmd = captureErrors ? command + " 2>'" + errFile.string() + "'" : command;
  ProcessRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[8192];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int raw = pclose(p);
  // WEXITSTATUS has meaning only after a normal exit, hence the check.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (captureErrors) {
    std::ifstream e(errFile);
    std::stringstream es;
    es << e.rdbuf();
    r.err = es.str();
  }
  return r;
}

HeadlessRun RunHeadless(const std::string& args, const std::string& script) {
  TempDir tmp;
  const auto scriptFile = tmp.path() / "script.txt";
  // The unnamed stream is closed at the end of this statement, so the script is on disk before the
  // process starts.
  std::ofstream(scriptFile) << script;
  return RunCommand(std::string("'") + TROVIK_HEADLESS_BIN + "' " + args + " --script '" + scriptFile.string() + "'");
}

}  // namespace trovik::test
