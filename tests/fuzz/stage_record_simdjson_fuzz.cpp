// The stage record decoder as stages are loaded (LoadLevelDataRecord: the
// file parsed with simdjson, nlohmann when simdjson refuses it). The record
// and the error lines must be those of the nlohmann path for the same text.
#include <vector>

#include "engine/log.h"
#include "fuzz_support.h"
#include "stage/level_data_json.h"

namespace {

std::string Lines() {
  std::string text;
  for (const auto& line : trovik::Log::Get().Lines()) text += line.text + "\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace TrovikEditor;
  trovik::Log& log = trovik::Log::Get();
  // The lines are compared, so they are kept for this one input.
  log.SetKeepLines(true);
  trovik::fuzz::WriteContent("LevelDatas/Fuzz.json", data, size);

  log.Clear();
  const auto level = LoadLevelDataRecord(trovik::fuzz::Store(), "LevelDatas/Fuzz.json");
  const std::string lines = Lines();

  log.Clear();
  const auto parsed = LoadParsedLevelDataRecord(trovik::fuzz::Store(), "LevelDatas/Fuzz.json");
  const std::string parsedLines = Lines();
  log.Clear();

  if (level.has_value() != parsed.has_value())
    trovik::fuzz::Fail(std::string("simdjson ") + (level ? "takes" : "refuses") + " a record nlohmann " +
                       (parsed ? "takes" : "refuses") + "\nsimdjson:\n" + lines + "nlohmann:\n" + parsedLines);
  if (level && EncodeLevelData(*level).dump() != EncodeLevelData(*parsed).dump())
    trovik::fuzz::Fail("the two paths decode different records:\n" + EncodeLevelData(*level).dump() + "\n" +
                       EncodeLevelData(*parsed).dump());
  if (lines != parsedLines)
    trovik::fuzz::Fail("the two paths write different lines\nsimdjson:\n" + lines + "nlohmann:\n" + parsedLines);
  return 0;
}
