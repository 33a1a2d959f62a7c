// The engine: services, scenes and the frame loop.
//
// One frame: pending scene load -> queued pointer input and its dispatch ->
// Start of new components -> Update -> routines whose wait is over -> tweens ->
// deferred destruction. A backend calls Step once per frame and then draws the
// roots in RootsInDrawOrder.
//
// Sections: services / time / scenes and roots / input / frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/name_index.h"
#include "engine/node.h"
#include "engine/pointer_dispatch.h"
#include "engine/pointer_input.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/service_registry.h"
#include "engine/settings_store.h"
#include "engine/tween.h"
#include "platform/audio.h"
#include "platform/device.h"

namespace trovik {

struct EngineServices {
  std::shared_ptr<platform::Device> device;
  std::shared_ptr<platform::Audio> audio;
  // Everything else a backend offers (store review, open link, outside SDKs).
  ServiceRegistry outside;
};

struct EngineConfig {
  std::vector<std::filesystem::path> contentRoots;
  // Reference canvas every scene is laid out on (portrait phone).
  Vec2 canvasSize{720, 1280};
  std::uint32_t randomSeed = 0x7105u;
};

class Engine {
 public:
  Engine(EngineConfig config, EngineServices services);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that is running; static facades of the game reach services through
  // it. Set by the constructor, cleared by the destructor.
  static Engine* Current();

  // --- services ---------------------------------------------------------------
  Log& log() { return Log::Get(); }
  ResourceStore& resources() { return resources_; }
  SettingsStore& settings() { return *settings_; }
  Scheduler& scheduler() { return scheduler_; }
  TweenRunner& tweens() { return tweens_; }
  Random& random() { return random_; }
  platform::Device& device() { return *services_.device; }
  platform::Audio& audio() { return *services_.audio; }
  const EngineServices& services() const { return services_; }
  // An outside service by interface, or null when the backend has none.
  template <class Interface>
  Interface* service() const {
    return services_.outside.Get<Interface>();
  }

  // --- time -------------------------------------------------------------------
  float deltaTime() const { return deltaTime_; }
  double time() const { return time_; }
  std::uint64_t frameCount() const { return frame_; }

  // --- scenes and roots -------------------------------------------------------
  Vec2 canvasSize() const { return config_.canvasSize; }
  // The build list and the builder of scene content.
  void setSceneSource(std::shared_ptr<SceneSource> source) { sceneSource_ = std::move(source); }
  SceneSource* sceneSource() const { return sceneSource_.get(); }
  // Single-scene load by build index: happens at the start of the next frame,
  // replacing the active scene except persistent objects. Returns false (with an
  // error line) for an index outside the build list.
  bool LoadScene(int buildIndex);
  // Loads at once (start-up, tests); same rules otherwise.
  bool LoadSceneNow(int buildIndex);
  const Scene& activeScene() const { return activeScene_; }
  // Requested but not yet loaded, or -1.
  int pendingSceneIndex() const { return pendingScene_; }
  // Forgets the load requested, as if it never was (a tool putting a scene
  // back to an earlier moment, see SceneSnapshot).
  void CancelPendingLoad() { pendingScene_ = -1; }
  // Called after every scene load, once the new scene's objects are awake.
  void AddSceneLoadedListener(const Life& owner, std::function<void(const Scene&)> listener);

  // A new root node (a canvas the size of the reference canvas) in the active scene.
  Node& CreateRoot(std::string name);
  // Moves a root of the active scene to the persistent set that survives loads.
  void DontDestroyOnLoad(Node& root);
  // Destroys a node and its subtree at the end of the frame (at once for a node
  // that is not attached).
  void Destroy(Node& node);
  // The nodes waiting for the end of the frame to be destroyed; nothing has
  // been done to them yet, so forgetting them leaves them as they were.
  const std::vector<Node*>& nodesToDestroy() const { return toDestroy_; }
  void CancelPendingDestroys() { toDestroy_.clear(); }
  // Every root, persistent ones included, in drawing order.
  std::vector<Node*> RootsInDrawOrder() const { return SortedRoots(); }
  // First node shown in the hierarchy with this name, or a path "A/B" whose
  // first name may be any node's name. Searches roots from front to back.
  Node* FindVisible(std::string_view nameOrPath) const;
  // Takes a detached tree into the world: sets the engine on every node, wakes
  // and enables its components.
  void Attach(Node& node);

  // --- input ------------------------------------------------------------------
  PointerInput& input() { return input_; }
  // Every node shown and accepting pointers under a canvas point, front-most first.
  std::vector<Node*> HitTestAll(Vec2 canvasPoint) const;
  Node* HitTest(Vec2 canvasPoint) const;

  // --- frame ------------------------------------------------------------------
  // Advances one frame of `deltaTime` seconds.
  void Step(double deltaTime);
  // Moves whenever the shape of the tree changes: roots, children, their
  // order, a node shown or hidden, a component added, enabled or disabled.
  // What keeps its own view of which nodes are shown reads them again then.
  std::uint64_t treeVersion() const { return treeVersion_; }

 private:
  friend class Node;
  friend class Component;
  friend class SceneSnapshot;
  void PerformSceneLoad(int buildIndex);
  void WakeTree(Node& node);
  void EnableTree(Node& node);
  void DisableTree(Node& node);
  void TearDown(std::unique_ptr<Node> node);
  void TearDownTree(Node& node);
  void RunUpdates();
  void FlushDestroyed();
  void OnNodeActiveChanged(Node& node, bool wasActiveInHierarchy);
  void OnComponentAdded(Component& component);
  void OnComponentEnabledChanged(Component& component);
  // Something the frame's update list is made from changed: which roots and
  // in what order, a node's children or their order, a node's activity, a
  // component added or enabled or disabled.
  void TreeChanged() { ++treeVersion_; }
  // Every node that has this engine, by name, for FindVisible.
  void IndexNode(Node& node);
  void UnindexNode(Node& node);
  // The place of a root in drawing order as a sortable key, or none (-1 in
  // `index`) when the node is not one of the roots.
  struct RootRank {
    int sortOrder = 0;
    int index = -1;
  };
  RootRank RankOfRoot(const Node& root) const;
  void CollectUpdates(Node& node);
  // The roots in drawing order, sorted again only when the tree version moved
  // (every change of the roots or of a root's sort order moves it). The list
  // is only good until the next change of the tree.
  const std::vector<Node*>& SortedRoots() const;

  EngineConfig config_;
  EngineServices services_;
  ResourceStore resources_;
  std::unique_ptr<SettingsStore> settings_;
  Scheduler scheduler_;
  TweenRunner tweens_;
  Random random_;
  PointerInput input_;
  PointerDispatcher dispatcher_;
  std::shared_ptr<SceneSource> sceneSource_;
  Scene activeScene_;
  std::vector<std::unique_ptr<Node>> persistent_;
  std::vector<Node*> toDestroy_;
  struct SceneListener {
    std::weak_ptr<void> owner;
    std::function<void(const Scene&)> fn;
  };
  std::vector<SceneListener> sceneListeners_;
  // This frame's components to start and update. Plain pointers: nothing is
  // freed while they run (destruction waits for the frame's end), and a tear
  // down in the middle of them (counted below) ends the walk.
  std::vector<Component*> updateList_;
  // Of the collected components, the ones not started yet, in the same order:
  // usually none, so a frame does not visit every component twice.
  std::vector<Component*> startList_;
  // The list is walked from the tree again only when the tree changed.
  std::uint64_t treeVersion_ = 1;
  std::uint64_t updateListVersion_ = 0;
  std::uint64_t teardowns_ = 0;
  // Every collected component is active and enabled until one of these
  // changes: only then does the update loop look at each one's node again.
  std::uint64_t activityChanges_ = 0;
  // The last front-most hit, kept while nothing it depends on changed: a
  // tap's release asks again where its press asked.
  struct LastHit {
    Vec2 point;
    std::uint64_t treeVersion = 0;
    std::uint64_t hitChanges = 0;
    Node* front = nullptr;
  };
  mutable LastHit lastHit_;
  mutable std::vector<Node*> sortedRoots_;
  mutable std::uint64_t sortedRootsVersion_ = 0;
  NameIndex namedNodes_;  // every node that has this engine
  int pendingScene_ = -1;
  double lastDelta_ = -1;
  double timeBase_ = 0;
  std::uint64_t frameBase_ = 0;
  float deltaTime_ = 0;
  double time_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace trovik
