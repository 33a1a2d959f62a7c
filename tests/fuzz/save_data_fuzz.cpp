// The progress file: the record read from its text, and the file read as the
// game reads it at launch (DataManager::LoadSaveData, which sets an unreadable
// file aside). A record read back from what it writes is the same record.
#include "fuzz_support.h"
#include "shell/data_manager.h"
#include "shell/save_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace TrovikEditor;
  trovik::Engine& engine = trovik::fuzz::SharedEngine();
  const std::string text = trovik::fuzz::Text(data, size);
  std::string why;
  if (const auto record = SaveData::FromJson(text, &why)) {
    const auto again = SaveData::FromJson(record->ToJson());
    if (!again || !(*again == *record)) trovik::fuzz::Fail("a record changes through its file: " + record->ToJson());
  }

  // The progress file lives in a directory of its own under the data
  // directory, emptied after each input (set-aside copies included).
  DataManager manager(engine, "progress/SaveData");
  trovik::fuzz::WriteFile(manager._saveDataPath(), data, size);
  SaveData loaded;
  manager.LoadSaveData(loaded);
  trovik::fuzz::RemoveScratch("data/progress");
  return 0;
}
