// The start-up scene's one component: runs the SDK start-up sequence once per
// launch (connectivity, initialisers, consent, SDK start, facade binding,
// post-initialisation callbacks), keeps the scene up for at least
// _minLoadTime, then loads the next scene in build order.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/life.h"
#include "engine/routine.h"

namespace Veltmor::SDKManagement::Runtime {

class SDKLoadSceneManager : public trovik::Component {
 public:
  // Run once, in order, after every SDK is up and before the first game
  // scene. Entries added after they have begun to run are dropped.
  static std::vector<std::function<void()>> OnInitializedSDK;

  // The start-up scene's manager while that scene is up, else null.
  static SDKLoadSceneManager* Instance() { return instance_.get(); }

  void Awake() override;
  void Start() override;
  void Update(float deltaTime) override;
  void OnDestroy() override;

  float loadTime() const { return _loadTime; }
  bool finished() const { return finished_; }

  static constexpr float _minLoadTime = 3.0f;

 private:
  trovik::Routine Sequence();

  static inline trovik::Ref<SDKLoadSceneManager> instance_;
  float _loadTime = 0;
  bool finished_ = false;
};

}  // namespace Veltmor::SDKManagement::Runtime
