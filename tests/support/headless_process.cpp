#include "support/headless_process.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/engine_fixture.h"

namespace trovik::test {

HeadlessRun RunHeadless(const std::string& args, const std::string& script) {
  TempDir tmp;
  const auto scriptFile = tmp.path() / "script.txt";
  const auto errFile = tmp.path() / "stderr.txt";
  std::ofstream(scriptFile) << script;
  const std::string cmd = std::string("'") + TROVIK_HEADLESS_BIN + "' " + args + " --script '" +
                          scriptFile.string() + "' 2>'" + errFile.string() + "'";
  HeadlessRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[8192];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream e(errFile);
  std::stringstream es;
  es << e.rdbuf();
  r.err = es.str();
  return r;
}

}  // namespace trovik::test
