// The build list of scene files: scenes addressed by build index and built from
// their files with the scene loader (scene_file.h).
//
// The build list is a content record:
//   { "scenes": ["Scenes/SdkLoad.json", "Scenes/Title.json", ...] }
// The position in the list is the build index. A scene's name is the "name" of
// its file, or the file's stem when the file has none or cannot be read.
// Each listed scene keeps its own SceneRecordBuilder, so building a scene
// again runs the plan its first build left (scene_file.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component_registry.h"
#include "engine/scene.h"
#include "engine/scene_file.h"

namespace trovik {

class Engine;

class FileSceneSource : public SceneSource {
 public:
  static constexpr const char* kDefaultBuildList = "Scenes/BuildSettings.json";

  // Reads the build list and every listed scene's name through the engine's
  // resource store. A build list that cannot be used leaves no scenes (with an
  // error line); an entry that is not a path keeps its index and fails to build.
  // A scene file that cannot be read here is reported once and not read again:
  // building it fails with one more line saying so.
  explicit FileSceneSource(Engine& engine, const std::string& buildListPath = kDefaultBuildList,
                           ComponentRegistry& registry = ComponentRegistry::Global());

  // Whether the build list itself was read.
  bool ok() const { return ok_; }
  int sceneCount() const override { return static_cast<int>(scenes_.size()); }
  std::string sceneName(int buildIndex) const override;
  // The content path of a scene file, or "" for an index outside the list.
  std::string scenePath(int buildIndex) const;
  // The build index of the first scene with this name, or -1.
  int FindScene(std::string_view name) const;

  bool Build(Engine& engine, int buildIndex, Scene& scene) override;

 private:
  struct Entry {
    std::string path;
    std::string name;
    bool unreadable = false;  // reported when the list was read
    // Keeps the scene's build plan between builds.
    std::unique_ptr<SceneRecordBuilder> builder;
  };
  ComponentRegistry& registry_;
  std::vector<Entry> scenes_;
  bool ok_ = false;
};

}  // namespace trovik
