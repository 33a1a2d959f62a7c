// Runs the trovik-headless executable as another tool would: a fresh process
// with a script file, its standard output and error stream read back.
#pragma once

#include <string>

namespace trovik::test {

struct HeadlessRun {
  int status = -1;  // the exit status; -1 when the process did not start or end normally
  std::string out;
  std::string err;
};

// `args` go on the command line as they are (the caller quotes them for the
// shell); the script is written to a file and passed with --script.
HeadlessRun RunHeadless(const std::string& args, const std::string& script);

}  // namespace trovik::test
