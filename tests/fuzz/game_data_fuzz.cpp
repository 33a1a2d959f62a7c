// The game data (GameData.json): sounds, language resources and the stage
// list, each named file loaded from the bundled content behind it.
#include "fuzz_support.h"
#include "shell/game_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace TrovikEditor;
  trovik::fuzz::QuietLog();
  trovik::fuzz::WriteContent("GameData.json", data, size);
  const auto game = GameData::Load(trovik::fuzz::Store(), "GameData.json");
  if (!game) trovik::fuzz::Fail("no game data");
  if (game->levelDatas.size() != game->levelDataPaths.size())
    trovik::fuzz::Fail("stage list and path list differ in length");
  for (const LocalizeTarget target : {LocalizeTarget::日本, LocalizeTarget::米国, LocalizeTarget::韓国})
    (void)game->GetLocalizeResource(target);
  return 0;
}
