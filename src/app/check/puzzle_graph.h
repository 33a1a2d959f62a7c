// explain: the puzzle dependency graph of a stage, from its record.
//
// Boxes are event lists (what the player does, or a branch's choice); ovals
// are what they depend on and what they bring about (an item held, an object
// shown, an object's state, the protagonist's state, the stage's ends). An
// arrow into a box is a need, an arrow out of it an effect; dashed red arrows
// take something away. Items never given or never used, objects never shown
// and lists that never run are drawn grey and named so.
#pragma once

#include <string>

#include "app/check/stage_index.h"
#include "app/check/stage_reach.h"

namespace trovik::check {

struct PuzzleGraph {
  std::string text;  // for people
  std::string dot;   // Graphviz source
};

PuzzleGraph BuildPuzzleGraph(const StageIndex& index, const StageReach& reach);

// Runs Graphviz's `dot` (found on PATH, given its arguments directly, no
// shell) to draw `dot` as SVG into `svgFile`. "" on success, else what failed.
std::string DrawSvg(const std::string& dot, const std::string& svgFile);

}  // namespace trovik::check
