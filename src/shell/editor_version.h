// Version of the stage-authoring tool this game reads records from. Nothing at
// run time consults it: every stage record carries its own version.
#pragma once

namespace TrovikEditor {

struct EditorVersion {
  static constexpr const char* version = "1.0.5";
};

}  // namespace TrovikEditor
