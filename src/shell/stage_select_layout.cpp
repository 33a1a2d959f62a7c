/*
 * Computes where a stage button stands from its number alone, and reads and writes the layout's
 * four distances as JSON. A number is split into a page, which shifts x by whole canvas widths,
 * and a place on that page, which picks the row; odd or even picks the column.
 */
#include "shell/stage_select_layout.h"

#include <utility>

namespace TrovikEditor {

int StageSelectLayout::PageOf(int number) {
  // Floor division, so a negative number never lands on page 0.
  const int q = number / kButtonsPerPage;
  // C++ division rounds toward zero: -1 gives quotient 0 and remainder -1, so one is taken off and
  // the page is -1.
  return (number % kButtonsPerPage < 0) ? q - 1 : q;
}

float StageSelectLayout::GetButtonXPosition(int number) const {
  // Compared with 0 and not 1, because -3 % 2 is -1 and would otherwise count as even.
  const float column = (number % 2 != 0) ? xOffSet : -xOffSet;
  return column + static_cast<float>(PageOf(number)) * xCanvasOffset;
}

float StageSelectLayout::GetButtonYPosition(int number) const {
  int place = number % kButtonsPerPage;
  // Wraps a negative remainder to the end of the page: -1 becomes the last place.
  if (place < 0) place += kButtonsPerPage;
  // Two places share a row: 0 and 1 are offset by +yOffSet, 2 and 3 stay at yOriginal, the rest
  // get -yOffSet.
  if (place <= 1) return yOriginal + yOffSet;
  if (place <= 3) return yOriginal;
  return yOriginal - yOffSet;
}

trovik::Vec3 StageSelectLayout::GetButtonPosition(int number) const {
  return {GetButtonXPosition(number), GetButtonYPosition(number), 0};
}

}  // namespace TrovikEditor

namespace trovik {

namespace {

using Members = std::pair<const char*, float TrovikEditor::StageSelectLayout::*>;
// Read and Write both go through this table, so a float added here is handled by both.
constexpr Members kMembers[] = {
    {"xOffSet", &TrovikEditor::StageSelectLayout::xOffSet},
    {"xCanvasOffset", &TrovikEditor::StageSelectLayout::xCanvasOffset},
    {"yOffSet", &TrovikEditor::StageSelectLayout::yOffSet},
    {"yOriginal", &TrovikEditor::StageSelectLayout::yOriginal},
};

}  // namespace

bool FieldCodec<TrovikEditor::StageSelectLayout>::Read(const nlohmann::json& json,
                                                       TrovikEditor::StageSelectLayout& out, FieldContext& context,
                                                       const std::string& where) {
  if (!json.is_object()) {
    context.Error(where, ExpectedMessage("StageSelectLayout (an object)", json));
    return false;
  }
  // Read into a copy: one bad member leaves the whole record as it was.
  TrovikEditor::StageSelectLayout read = out;
  bool ok = true;
  // Walks only the members present in the JSON; absent ones keep the values copied from `out`.
  for (const auto& [key, value] : json.items()) {
    bool known = false;
    for (const auto& [name, member] : kMembers) {
      if (key != name) continue;
      known = true;
      // Read stands left of && so that it still runs after an earlier failure; swapped, the
      // members after the first bad one would go unchecked.
      ok = FieldCodec<float>::Read(value, read.*member, context, where + "." + key) && ok;
    }
    if (!known) {
      context.Error(where + "." + key, "not a member of StageSelectLayout");
      ok = false;
    }
  }
  if (ok) out = read;
  return ok;
}

nlohmann::json FieldCodec<TrovikEditor::StageSelectLayout>::Write(const TrovikEditor::StageSelectLayout& value) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [name, member] : kMembers) j[name] = value.*member;
  return j;
}

}  // namespace trovik
