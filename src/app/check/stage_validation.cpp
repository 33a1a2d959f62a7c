#include "app/check/stage_validation.h"

#include "app/check/log_capture.h"
#include "engine/resources.h"
#include "stage/level_data_json.h"

namespace trovik::check {

StageValidation ValidateStage(const StageRef& stage) {
  StageValidation out;
  ResourceStore store(stage.roots);
  LogCapture capture;
  out.level = TrovikEditor::LoadLevelDataRecord(store, stage.contentPath);
  for (const auto& line : capture.Errors()) out.findings.push_back({Severity::Error, stage.contentPath, "", line});
  if (!out.level && !store.Exists(stage.contentPath)) out.unreadable = true;
  return out;
}

}  // namespace trovik::check
