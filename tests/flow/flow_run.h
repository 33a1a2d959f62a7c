// Whole-game runs of trovik-headless on the bundled sample game (two stages),
// as a player launches it: the end-to-end runner, without a stage pack.
#pragma once

#include <string>
#include <vector>

#include "e2e/e2e_run.h"

namespace trovik::flow {

using e2e::json;
using e2e::Output;

// A launch on the bundled content only.
inline e2e::Launch Bundled(const std::filesystem::path& saveDir = {}, std::vector<std::string> extraArgs = {}) {
  e2e::Launch l;
  l.roots.clear();
  l.saveDir = saveDir;
  l.extraArgs = std::move(extraArgs);
  return l;
}

inline constexpr const char* kOfflineLine = "I ___Offline...Recconecting";

}  // namespace trovik::flow
