// The scene build list (Scenes/BuildSettings.json) read by FileSceneSource:
// the listed names looked up, each scene's name read from its file.
#include "engine/file_scene_source.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  trovik::Engine& engine = trovik::fuzz::SharedEngine();
  trovik::fuzz::WriteContent("Scenes/BuildSettings.json", data, size);
  trovik::FileSceneSource source(engine);
  const int count = source.sceneCount();
  if (count < 0 || (!source.ok() && count != 0)) trovik::fuzz::Fail("a build list that was not read has scenes");
  for (int i = -1; i <= count; ++i) {
    const std::string name = source.sceneName(i);
    (void)source.scenePath(i);
    if (i >= 0 && i < count && source.FindScene(name) > i) trovik::fuzz::Fail("a scene name is found after its index");
  }
  (void)source.FindScene("Title");
  return 0;
}
