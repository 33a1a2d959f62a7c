// A loaded scene and the source that knows how to build scenes by build index.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"

namespace trovik {

class Engine;

struct Scene {
  std::string name;
  int buildIndex = -1;
  std::vector<std::unique_ptr<Node>> roots;
};

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual int sceneCount() const = 0;
  virtual std::string sceneName(int buildIndex) const = 0;
  // Builds the scene's node trees (detached: the engine attaches them, which wakes
  // and enables their components). False, with error lines, when the scene's
  // content is unusable; the engine then keeps an empty scene of that name.
  virtual bool Build(Engine& engine, int buildIndex, Scene& scene) = 0;
};

}  // namespace trovik
