#include "app/runner/runner_session.h"
#include "engine/app_events.h"

namespace trovik::runner {

namespace {

// The rest of the application lifecycle, next to `pause` and `resume`.
void AddLifecycleCommands(CommandTable& table) {
  table.Add({"focus", 1, 1, "focus on|off",
             [](const ScriptLine& l, std::string& e) {
               if (l.args[0] == "on" || l.args[0] == "off") return true;
               e = "the argument is on (the app gains focus) or off (it loses it)";
               return false;
             },
             [](RunnerSession&, const ScriptLine& l, std::string&) {
               AppEvents::Get().OnApplicationFocus(l.args[0] == "on");
               return true;
             }});
  // Reports that the app is about to quit; the run itself goes on.
  table.Add({"quit", 0, 0, "quit", nullptr, [](RunnerSession&, const ScriptLine&, std::string&) {
               AppEvents::Get().OnApplicationQuit();
               return true;
             }});
}

}  // namespace

void AddShellCommands(CommandTable& table) { AddLifecycleCommands(table); }

}  // namespace trovik::runner
