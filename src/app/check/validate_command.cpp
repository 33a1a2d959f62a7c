/*
 * Runs stage validation as the validate command and packs its findings, verdict and elapsed
 * seconds into one StageVerdict.
 */
#include <chrono>

#include "app/check/local_commands.h"
#include "app/check/stage_validation.h"

namespace trovik::check {

StageVerdict RunValidate(const CheckContext&, const StageRef& stage) {
  const auto start = std::chrono::steady_clock::now();
  StageVerdict v;
  v.command = "validate";
  v.index = stage.index;
  v.file = stage.contentPath;
  const StageValidation validation = ValidateStage(stage);
  v.findings = validation.findings;
  // An unreadable stage gets its own verdict whatever its findings say; otherwise the findings
  // decide.
  v.verdict = validation.unreadable ? Verdict::Unreadable : VerdictFromFindings(v.findings);
  v.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return v;
}

}  // namespace trovik::check
