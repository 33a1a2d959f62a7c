/*
 * Checks one stage record in passes that each work on the result of the one before. The resource
 * pass looks at the raw JSON and hands back a patched copy, the decoder turns that copy into a
 * level, and the rules run on the level's index and reach. All of them append to one findings
 * list, whose order therefore tells which pass spoke. A record that cannot be read or decoded ends
 * the work early, with the findings gathered so far.
 */
#include "app/check/stage_validation.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "app/check/log_capture.h"
#include "app/check/record_resources.h"
#include "app/check/stage_index.h"
#include "app/check/stage_reach.h"
#include "app/check/stage_ref.h"
#include "app/check/stage_rules.h"
#include "engine/resources.h"
#include "shell/localize_resource.h"
#include "stage/level_data_json.h"

namespace trovik::check {

namespace {

// A decoder line reads `Stage "<file>": <field path>: <what is wrong>`.
Finding FindingOfDecoderLine(const std::string& file, const std::string& line) {
  Finding f{Severity::Error, file, "", line};
  const std::string prefix = fmt::format("Stage \"{}\": ", file);
  if (line.rfind(prefix, 0) != 0) return f;
  const std::string rest = line.substr(prefix.size());
  const size_t colon = rest.find(": ");
  // A space before the colon means the text is a sentence, not a field path. "steps[0].x: bad
  // value" splits into path and message, while "cannot decode: bad value" stays whole with an
  // empty path.
  if (colon == std::string::npos || rest.find(' ') < colon) {
    f.message = rest;
    return f;
  }
  f.path = rest.substr(0, colon);
  f.message = rest.substr(colon + 2);
  return f;
}

// The languages the game has resources for.
std::vector<int> LanguagesInUse(ResourceStore& store) {
  // Missing or malformed game data gives an empty list, and a resource that does not load is
  // skipped. Targets are kept once each, in ascending order.
  std::vector<int> out;
  const RecordHandle gameData = store.Exists(kGameDataPath) ? store.LoadRecord(kGameDataPath) : nullptr;
  if (!gameData || !gameData->json.is_object()) return out;
  const auto list = gameData->json.find("localizeResources");
  if (list == gameData->json.end() || !list->is_array()) return out;
  for (const auto& path : *list) {
    if (!path.is_string()) continue;
    const auto resource = TrovikEditor::LoadLocalizeResource(store, path.get<std::string>());
    if (!resource) continue;
    const int target = static_cast<int>(resource->localizeTarget);
    if (std::find(out.begin(), out.end(), target) == out.end()) out.push_back(target);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Walks the scene depth first through "roots" and "children". A node without a name still has its
// children visited, and names used twice collapse in the set.
void CollectNodeNames(const nlohmann::json& node, std::set<std::string>& out) {
  if (!node.is_object()) return;
  if (const auto name = node.find("name"); name != node.end() && name->is_string()) out.insert(name->get<std::string>());
  for (const char* key : {"roots", "children"})
    if (const auto list = node.find(key); list != node.end() && list->is_array())
      for (const auto& child : *list) CollectNodeNames(child, out);
}

// Nodes of the Game scene that a branch's scene-wide lookup could find as well.
std::set<std::string> GameSceneNodeNames(ResourceStore& store) {
  std::set<std::string> out{"Player"};
  constexpr const char* kGameScene = "Scenes/Game.json";
  if (!store.Exists(kGameScene)) return out;
  if (const RecordHandle scene = store.LoadRecord(kGameScene)) CollectNodeNames(scene->json, out);
  return out;
}

}  // namespace

namespace {

StageValidation Validate(const StageRef& stage) {
  StageValidation out;
  ResourceStore store(stage.roots);
  // Must exist before the record is loaded, since a failed load is explained by the first error
  // line captured here.
  LogCapture capture;
  const std::string& file = stage.contentPath;
  if (file.empty() || !ResourceStore::IsSafePath(file) || !store.Exists(file)) {
    out.unreadable = true;
    out.findings.push_back({Severity::Error, file, "", file.empty() ? "the stage list has an empty entry here" : "no such stage record in the content roots"});
    return out;
  }
  const RecordHandle record = store.LoadRecord(file);
  if (!record) {
    out.unreadable = true;
    const auto errors = capture.Errors();
    out.findings.push_back({Severity::Error, file, "", errors.empty() ? "the record cannot be read" : errors.front()});
    return out;
  }
  const nlohmann::json patched = CheckRecordResources(record->json, store, file, out.findings);
  // Drops what loading and the resource pass logged, so the loop below turns only the decoder's
  // lines into findings.
  capture.Clear();
  out.level = TrovikEditor::DecodeLevelData(patched, store, file);
  for (const auto& line : capture.Errors()) {
    // Sound lines are the resource pass's already.
    if (line.find("; it stays silent") != std::string::npos || line.find("the sound stays silent") != std::string::npos) continue;
    out.findings.push_back(FindingOfDecoderLine(file, line));
  }
  // A failed decode is not marked unreadable: the findings carry the reason and the level stays
  // empty.
  if (!out.level) return out;
  const StageIndex index(*out.level);
  const StageReach reach = ComputeReach(index);
  RuleContext context{file, &store, LanguagesInUse(store), GameSceneNodeNames(store)};
  // Marks where the rules' findings begin; errors before this index come from the resource pass or
  // the decoder.
  const size_t resourceFindings = out.findings.size();
  CheckStageRules(index, reach, context, out.findings);
  // A reference the resource pass emptied is not reported again as empty.
  std::set<std::string> emptied;
  for (size_t i = 0; i < resourceFindings; ++i)
    if (out.findings[i].severity == Severity::Error) emptied.insert(out.findings[i].path);
  // Only warnings go. An error at the same path stays, whichever pass reported it.
  std::erase_if(out.findings, [&](const Finding& f) { return f.severity == Severity::Warning && emptied.count(f.path); });
  return out;
}

}  // namespace

// Sorting here rather than inside Validate covers its early returns too.
StageValidation ValidateStage(const StageRef& stage) {
  StageValidation out = Validate(stage);
  // Errors first; within each, in the order the record was read.
  std::stable_sort(out.findings.begin(), out.findings.end(), [](const Finding& a, const Finding& b) {
    return a.severity == Severity::Error && b.severity != Severity::Error;
  });
  return out;
}

}  // namespace trovik::check
