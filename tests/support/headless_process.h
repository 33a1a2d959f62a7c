// Runs a project executable as another tool would: a fresh process through
// the shell, its standard output and error stream read back.
#pragma once

#include <string>

namespace trovik::test {

struct ProcessRun {
  int status = -1;  // the exit status; -1 when the process did not start or end normally
  std::string out;
  std::string err;
};
using HeadlessRun = ProcessRun;

// Runs `command` through the shell (the caller quotes its arguments) and reads
// its standard output; its standard error too, into `err`, unless
// `captureErrors` is false because the command redirects it itself.
ProcessRun RunCommand(const std::string& command, bool captureErrors = true);

// trovik-headless with `args` as they are; the script is written to a file
// and passed with --script.
HeadlessRun RunHeadless(const std::string& args, const std::string& script);

}  // namespace trovik::test
