// The SDK layer's script commands: answering the consent dialog on screen.
#include "app/runner/runner_session.h"

namespace trovik::runner {

namespace {

// The table admits one or two arguments for all forms, so the exact count is checked here per
// word: "accept" with a second argument and "choose" without one both get the usage message.
bool ValidateConsent(const ScriptLine& l, std::string& e) {
  const std::string& what = l.args[0];
  if ((what == "accept" || what == "reject") && l.args.size() == 1) return true;
  if (what == "choose" && l.args.size() == 2) {
    std::map<int, bool> answers;
    e = ParseConsentAnswers(l.args[1], answers);
    return e.empty();
  }
  e = "usage: consent accept|reject, or consent choose ID=yes|no[,ID=yes|no]...";
  return false;
}

bool RunConsent(RunnerSession& s, const ScriptLine& l, std::string& e) {
  auto& sdks = s.testSdks();
  const std::string& what = l.args[0];
  bool answered = false;
  if (what == "accept") {
    answered = sdks.AcceptAllConsent();
  } else if (what == "reject") {
    answered = sdks.RejectAllConsent();
  } else {
    std::map<int, bool> answers;
    // The returned message can be ignored because ValidateConsent accepted this same text before
    // the run.
    ParseConsentAnswers(l.args[1], answers);
    answered = sdks.ChooseConsent(answers);
  }
  if (!answered) {
    e = "no consent dialog is shown";
    return false;
  }
  // The dialog's answer reaches the game through the SDK's callback.
  s.StepFrames(1);
  return true;
}

// A release build is refused here and not in the validator, which has no session to ask. Such a
// script passes the check and stops when it reaches this line.
bool RunDebug(RunnerSession& s, const ScriptLine& l, std::string& e) {
  DebugPanel* panel = s.debugPanel();
  if (!panel) {
    e = "the debug options panel exists in development builds only (no --release)";
    return false;
  }
  // The validator admits just "open" and "close", so the other branch means "close".
  if (l.args[0] == "open")
    panel->Open();
  else
    panel->Close();
  s.StepFrames(1);
  return true;
}

}  // namespace

void AddSdkCommands(CommandTable& table) {
  table.Add({"debug", 1, 1, "debug open|close",
             [](const ScriptLine& l, std::string& e) {
               if (l.args[0] == "open" || l.args[0] == "close") return true;
               e = "the argument is open or close (the debug options panel)";
               return false;
             },
             RunDebug});
  // The run function reads args[1] for "choose", relying on the validator to have required it.
  table.Add({"consent", 1, 2, "consent accept|reject | consent choose ID=yes|no[,ID=yes|no]...", ValidateConsent,
             RunConsent});
}

}  // namespace trovik::runner
