// Moving an unusable private-data file out of the way without ever replacing
// a copy kept earlier.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace trovik {

struct FileAside {
  enum class Outcome { Kept, NoFreeName, Failed };
  Outcome outcome = Outcome::Failed;
  std::filesystem::path keptAs;  // when Kept
  std::string error;             // when Failed: why the move failed
};

// Renames `file` to `file` + suffixFor(n) for the first n in 1..limit whose
// name is free. An existing file is never replaced, even by one made meanwhile
// by another process. When every name is taken, or the move fails, `file`
// stays where it is.
FileAside KeepFileAside(const std::filesystem::path& file, const std::function<std::string(int)>& suffixFor,
                        int limit);

}  // namespace trovik
