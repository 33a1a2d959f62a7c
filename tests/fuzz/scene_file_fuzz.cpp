// Scene files: a record under Scenes/ built into node trees with the game's
// registered components, as a scene load builds it (nodes stay detached).
#include "engine/scene_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  trovik::Engine& engine = trovik::fuzz::SharedEngine();
  trovik::fuzz::WriteContent("Scenes/Fuzz.json", data, size);
  trovik::Scene scene;
  const bool built = trovik::BuildSceneFromFile(engine, "Scenes/Fuzz.json", scene);
  if (!built && !scene.roots.empty()) trovik::fuzz::Fail("a refused scene keeps nodes");
  return 0;
}
