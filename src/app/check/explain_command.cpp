/*
 * Validates a stage and, if that yields a level, describes it as a puzzle graph: reach is computed
 * from the index, the graph from both, and its text goes into the verdict. With an SVG path in the
 * context the graph is drawn as well. Without a level the verdict carries the findings but no
 * graph text.
 */
#include <chrono>
#include <filesystem>

#include "app/check/local_commands.h"
#include "app/check/puzzle_graph.h"
#include "app/check/stage_validation.h"

namespace trovik::check {

namespace {

// A directory gets one picture per stage, named after its record.
std::string SvgFileFor(const std::filesystem::path& svg, const StageRef& stage) {
  // The error code keeps is_directory from throwing; a path that can't be examined is taken as a
  // file name.
  std::error_code ec;
  if (!std::filesystem::is_directory(svg, ec)) return svg.string();
  return (svg / std::filesystem::path(stage.contentPath).filename().replace_extension(".svg")).string();
}

}  // namespace

StageVerdict RunExplain(const CheckContext& context, const StageRef& stage) {
  const auto start = std::chrono::steady_clock::now();
  StageVerdict v;
  v.command = "explain";
  v.index = stage.index;
  v.file = stage.contentPath;
  const StageValidation validation = ValidateStage(stage);
  v.findings = validation.findings;
  v.verdict = validation.unreadable ? Verdict::Unreadable : VerdictFromFindings(v.findings);
  if (validation.level) {
    const StageIndex index(*validation.level);
    const PuzzleGraph graph = BuildPuzzleGraph(index, ComputeReach(index));
    v.text = graph.text;
    if (context.svgFile) {
      const std::string file = SvgFileFor(*context.svgFile, stage);
      if (const std::string problem = DrawSvg(graph.dot, file); !problem.empty()) {
        v.findings.push_back({Severity::Error, stage.contentPath, "", problem});
        // A failed drawing overrides whatever verdict validation gave, but the graph text stays.
        v.verdict = Verdict::Unreadable;
      } else {
        v.text += "drawn: " + file + "\n";
      }
    }
  }
  v.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return v;
}

}  // namespace trovik::check
