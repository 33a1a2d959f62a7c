/*
 * Loads the build list once in the constructor and turns each element into an entry with a path, a
 * name and a builder. Lookups by index or name work on those entries alone, while Build reads the
 * entry's state to decide whether to fail at once or hand the path and the entry's own builder to
 * the scene loader.
 */
#include "engine/file_scene_source.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_file.h"

namespace trovik {

FileSceneSource::FileSceneSource(Engine& engine, const std::string& buildListPath, ComponentRegistry& registry)
    : registry_(registry) {
  const RecordHandle list = engine.resources().LoadRecord(buildListPath);
  if (!list) {
    debug::LogError(fmt::format("Build list \"{}\" cannot be read; no scenes", buildListPath));
    return;
  }
  const nlohmann::json& json = list->json;
  if (!json.is_object() || !json.contains("scenes") || !json["scenes"].is_array()) {
    debug::LogError(fmt::format("Build list \"{}\": expected {{\"scenes\": [scene paths]}}; no scenes", buildListPath));
    return;
  }
  // Set before the entries are looked at, so a bad entry or an unreadable scene does not clear it.
  ok_ = true;
  const nlohmann::json& scenes = json["scenes"];
  for (size_t i = 0; i < scenes.size(); ++i) {
    Entry entry;
    entry.builder = std::make_unique<SceneRecordBuilder>(registry_);
    if (scenes[i].is_string() && !scenes[i].get_ref<const std::string&>().empty()) {
      entry.path = scenes[i].get<std::string>();
      const RecordHandle scene = engine.resources().LoadRecord(entry.path);
      // For an unreadable "Scenes/Title.json" the name becomes "Title", so it can still be found
      // by name.
      entry.name = scene ? SceneNameOf(*scene) : std::filesystem::path(entry.path).stem().string();
      entry.unreadable = !scene;
    } else {
      debug::LogError(fmt::format("Build list \"{}\": scenes[{}]: expected a scene path, got {}", buildListPath, i,
                                  scenes[i].dump()));
    }
    // Bad entries are added too, with an empty path and name, so later ones keep their index: in
    // ["a.json", 5, "b.json"] the last is still 2.
    scenes_.push_back(std::move(entry));
  }
}

std::string FileSceneSource::sceneName(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= sceneCount()) return {};
  return scenes_[static_cast<size_t>(buildIndex)].name;
}

std::string FileSceneSource::scenePath(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= sceneCount()) return {};
  return scenes_[static_cast<size_t>(buildIndex)].path;
}

int FileSceneSource::FindScene(std::string_view name) const {
  // When names repeat, the lowest build index wins.
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool FileSceneSource::Build(Engine& engine, int buildIndex, Scene& scene) {
  const std::string path = scenePath(buildIndex);
  // An empty path covers both an index outside the list and an entry that was not a path. Past
  // this check the index is in range, so scenes_ is accessed directly below.
  if (path.empty()) {
    debug::LogError(fmt::format("Scene with build index {} has no scene file", buildIndex));
    return false;
  }
  if (scenes_[static_cast<size_t>(buildIndex)].unreadable) {
    debug::LogError(fmt::format("Scene \"{}\": the file cannot be read", path));
    scene.roots.clear();
    return false;
  }
  // Passing the entry's own builder lets a plan kept from an earlier build be used again.
  if (!BuildSceneFromFile(engine, path, scene, *scenes_[static_cast<size_t>(buildIndex)].builder)) return false;
  // The engine announced the scene under the build list's name.
  scene.name = scenes_[static_cast<size_t>(buildIndex)].name;
  return true;
}

}  // namespace trovik
