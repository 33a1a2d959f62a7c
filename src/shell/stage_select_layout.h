// Where a stage button sits in the stage-select container: two columns and
// three rows per page, pages side by side. All values are in the container's
// local units (y grows upwards); the defaults fit a 720-wide canvas.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/field_codec.h"
#include "engine/math.h"

namespace TrovikEditor {

struct StageSelectLayout {
  static constexpr int kButtonsPerPage = 6;

  float xOffSet = 140;        // horizontal distance of a column from the page centre
  float xCanvasOffset = 720;  // width of one page
  float yOffSet = 232;        // vertical distance between rows
  float yOriginal = 17;       // vertical position of the middle row

  // Even numbers on the left column, odd on the right, shifted by their page.
  float GetButtonXPosition(int number) const;
  // Rows by the place on the page: 0 and 1 top, 2 and 3 middle, 4 and 5 bottom.
  float GetButtonYPosition(int number) const;
  trovik::Vec3 GetButtonPosition(int number) const;

  // The zero-based page of a stage index.
  static int PageOf(int number);

  friend bool operator==(const StageSelectLayout&, const StageSelectLayout&) = default;
};

}  // namespace TrovikEditor

namespace trovik {

// Authored as an object with any of the four members; members left out keep
// their defaults.
template <>
struct FieldCodec<TrovikEditor::StageSelectLayout> {
  static constexpr bool kSupported = true;
  static std::string TypeName() { return "StageSelectLayout"; }
  static bool Read(const nlohmann::json& json, TrovikEditor::StageSelectLayout& out, FieldContext& context,
                   const std::string& where);
  static nlohmann::json Write(const TrovikEditor::StageSelectLayout& value);
};

}  // namespace trovik
