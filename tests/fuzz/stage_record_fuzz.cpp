// The stage record decoder through the store's parsed nlohmann record
// (LoadParsedLevelDataRecord: the way a file simdjson refuses is read).
// A record that decodes must encode to a record that decodes to the same.
#include "fuzz_support.h"
#include "stage/level_data_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace TrovikEditor;
  trovik::fuzz::QuietLog();
  trovik::fuzz::WriteContent("LevelDatas/Fuzz.json", data, size);
  trovik::ResourceStore& store = trovik::fuzz::Store();
  const auto level = LoadParsedLevelDataRecord(store, "LevelDatas/Fuzz.json");
  if (!level) return 0;
  const nlohmann::json encoded = EncodeLevelData(*level);
  const auto again = DecodeLevelData(encoded, store, "LevelDatas/Fuzz.json");
  if (!again) trovik::fuzz::Fail("an encoded record is refused: " + encoded.dump());
  // Compared as text: a NaN is unequal to itself as a number.
  if (EncodeLevelData(*again).dump() != encoded.dump())
    trovik::fuzz::Fail("a record changes through encoding: " + encoded.dump());
  return 0;
}
