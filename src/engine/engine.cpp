#include "engine/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <optional>

namespace trovik {

namespace {
Engine* g_current = nullptr;

template <class F>
void ForEachNode(Node& n, F&& f) {
  f(n);
  for (size_t i = 0; i < n.childCount(); ++i) ForEachNode(*n.child(i), f);
}
}  // namespace

Engine::Engine(EngineConfig config, EngineServices services)
    : config_(std::move(config)), services_(std::move(services)), resources_(config_.contentRoots),
      random_(config_.randomSeed) {
  settings_ = std::make_unique<SettingsStore>(services_.device->persistentDataPath() / "settings.json");
  activeScene_.name = "";
  g_current = this;
}

Engine::~Engine() {
  for (auto& r : activeScene_.roots) TearDownTree(*r);
  for (auto& r : persistent_) TearDownTree(*r);
  activeScene_.roots.clear();
  persistent_.clear();
  // Trees kept outside the world outlive the engine: they no longer have one.
  for (Node* n : namedNodes_.TakeAll()) n->engine_ = nullptr;
  if (g_current == this) g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

// --- lifecycle of components -------------------------------------------------

void Engine::Attach(Node& node) {
  TreeChanged();
  ForEachNode(node, [this](Node& n) { n.setEngine(this); });
  if (node.activeInHierarchy()) EnableTree(node);
}

// Wakes and enables the components of every node in the subtree that is shown.
// Components on hidden nodes wake when their node is first shown.
void Engine::EnableTree(Node& node) {
  if (!node.activeSelf()) return;
  // Handlers may change the tree; walk a snapshot of live references.
  std::vector<Ref<Component>> comps;
  ForEachNode(node, [&](Node& n) {
    if (!n.activeInHierarchy()) return;
    for (auto& c : n.components()) comps.push_back(c->ref<Component>());
  });
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c || !c->node_->activeInHierarchy()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && !c->enabledCalled_ && r.get() && c->node_->activeInHierarchy()) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
  }
}

void Engine::DisableTree(Node& node) {
  std::vector<Ref<Component>> comps;
  ForEachNode(node, [&](Node& n) {
    for (auto& c : n.components())
      if (c->enabledCalled_) comps.push_back(c->ref<Component>());
  });
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c || !c->enabledCalled_) continue;
    c->enabledCalled_ = false;
    c->OnDisable();
  }
}

void Engine::OnNodeActiveChanged(Node& node, bool wasActiveInHierarchy) {
  TreeChanged();  // the node's own flag changed: the walk reads it
  const bool now = node.activeInHierarchy();
  if (now == wasActiveInHierarchy) return;
  ++activityChanges_;
  if (now)
    EnableTree(node);
  else
    DisableTree(node);
}

void Engine::OnComponentAdded(Component& c) {
  TreeChanged();
  if (!c.node_->activeInHierarchy()) return;
  Ref<Component> r = c.ref<Component>();
  c.awoken_ = true;
  c.Awake();
  if (r && c.enabled_ && !c.enabledCalled_ && c.node_->activeInHierarchy()) {
    c.enabledCalled_ = true;
    c.OnEnable();
  }
}

void Engine::OnComponentEnabledChanged(Component& c) {
  ++activityChanges_;
  TreeChanged();
  if (!c.node_->activeInHierarchy()) return;
  if (c.enabled_) {
    Ref<Component> r = c.ref<Component>();
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
    }
    if (r && c.enabled_ && !c.enabledCalled_) {
      c.enabledCalled_ = true;
      c.OnEnable();
    }
  } else if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

// OnDisable for what was enabled, then OnDestroy for every component that woke,
// then the lives end so routines, tweens and references see the node gone.
void Engine::TearDownTree(Node& node) {
  ++teardowns_;
  TreeChanged();
  DisableTree(node);
  std::vector<Ref<Component>> comps;
  ForEachNode(node, [&](Node& n) {
    for (auto& c : n.components())
      if (c->awoken_) comps.push_back(c->ref<Component>());
  });
  for (auto& r : comps)
    if (Component* c = r.get()) c->OnDestroy();
  ForEachNode(node, [&](Node& n) {
    for (auto& c : n.components()) {
      scheduler_.StopAll(c->life_);
      c->life_.End();
    }
    n.life_.End();
  });
}

void Engine::TearDown(std::unique_ptr<Node> node) {
  if (!node) return;
  TearDownTree(*node);
  node.reset();
}

// --- scenes and roots --------------------------------------------------------

bool Engine::LoadScene(int buildIndex) {
  if (!sceneSource_ || buildIndex < 0 || buildIndex >= sceneSource_->sceneCount()) {
    debug::LogError(fmt::format("Scene with build index {} is not in the build list", buildIndex));
    return false;
  }
  pendingScene_ = buildIndex;
  return true;
}

bool Engine::LoadSceneNow(int buildIndex) {
  if (!LoadScene(buildIndex)) return false;
  pendingScene_ = -1;
  PerformSceneLoad(buildIndex);
  return true;
}

void Engine::PerformSceneLoad(int buildIndex) {
  // Objects of the old scene that were scheduled for destruction go with it.
  toDestroy_.clear();
  std::vector<std::unique_ptr<Node>> old;
  old.swap(activeScene_.roots);
  for (auto& r : old) TearDown(std::move(r));

  activeScene_.name = sceneSource_->sceneName(buildIndex);
  activeScene_.buildIndex = buildIndex;
  Scene built;
  built.name = activeScene_.name;
  built.buildIndex = buildIndex;
  if (!sceneSource_->Build(*this, buildIndex, built)) built.roots.clear();
  // Roots are taken in one by one so each is attached (and its components awake)
  // only once it is part of the scene.
  for (auto& r : built.roots) {
    Node& ref = *r;
    activeScene_.roots.push_back(std::move(r));
    Attach(ref);
  }
  std::erase_if(sceneListeners_, [](const SceneListener& l) { return l.owner.expired(); });
  auto listeners = sceneListeners_;
  for (auto& l : listeners)
    if (!l.owner.expired()) l.fn(activeScene_);
}

void Engine::AddSceneLoadedListener(const Life& owner, std::function<void(const Scene&)> listener) {
  sceneListeners_.push_back({owner.Watch(), std::move(listener)});
}

Node& Engine::CreateRoot(std::string name) {
  auto root = std::make_unique<Node>(std::move(name));
  root->setSize(config_.canvasSize);
  Node& ref = *root;
  activeScene_.roots.push_back(std::move(root));
  Attach(ref);
  return ref;
}

void Engine::DontDestroyOnLoad(Node& root) {
  auto it = std::find_if(activeScene_.roots.begin(), activeScene_.roots.end(),
                         [&](auto& r) { return r.get() == &root; });
  if (it == activeScene_.roots.end()) {
    const bool alreadyPersistent = std::any_of(persistent_.begin(), persistent_.end(),
                                               [&](auto& r) { return r.get() == &root; });
    if (!alreadyPersistent)
      debug::LogWarning(fmt::format("DontDestroyOnLoad only works for root nodes: {}", root.Path()));
    return;
  }
  persistent_.push_back(std::move(*it));
  activeScene_.roots.erase(it);
  TreeChanged();
}

void Engine::Destroy(Node& node) {
  if (std::find(toDestroy_.begin(), toDestroy_.end(), &node) == toDestroy_.end()) toDestroy_.push_back(&node);
}

void Engine::FlushDestroyed() {
  while (!toDestroy_.empty()) {
    std::vector<Node*> batch;
    batch.swap(toDestroy_);
    // A node may sit inside another node of the batch: take outer nodes only once.
    std::vector<Ref<Node>> refs;
    for (Node* n : batch) refs.push_back(n->ref());
    for (auto& r : refs) {
      Node* n = r.get();
      if (!n) continue;
      std::unique_ptr<Node> owned;
      if (Node* p = n->parent_) {
        auto& s = p->children_;
        auto it = std::find_if(s.begin(), s.end(), [n](auto& c) { return c.get() == n; });
        owned = std::move(*it);
        s.erase(it);
        p->HitBoundsChanged();
      } else {
        for (auto* list : {&activeScene_.roots, &persistent_}) {
          auto it = std::find_if(list->begin(), list->end(), [n](auto& c) { return c.get() == n; });
          if (it != list->end()) {
            owned = std::move(*it);
            list->erase(it);
            break;
          }
        }
      }
      TearDown(std::move(owned));
    }
  }
}

const std::vector<Node*>& Engine::SortedRoots() const {
  if (sortedRootsVersion_ == treeVersion_) {
    assert(([&] {
      std::vector<Node*> fresh;
      for (auto& r : activeScene_.roots) fresh.push_back(r.get());
      for (auto& r : persistent_) fresh.push_back(r.get());
      std::stable_sort(fresh.begin(), fresh.end(), [](Node* a, Node* b) { return a->sortOrder() < b->sortOrder(); });
      return fresh == sortedRoots_;
    }()) && "the roots or a sort order changed without a new tree version");
    return sortedRoots_;
  }
  auto& roots = sortedRoots_;
  roots.clear();
  for (auto& r : activeScene_.roots) roots.push_back(r.get());
  for (auto& r : persistent_) roots.push_back(r.get());
  std::stable_sort(roots.begin(), roots.end(), [](Node* a, Node* b) { return a->sortOrder() < b->sortOrder(); });
  sortedRootsVersion_ = treeVersion_;
  return roots;
}

void Engine::IndexNode(Node& node) { namedNodes_.Add(node); }

void Engine::UnindexNode(Node& node) { namedNodes_.Remove(node); }

Engine::RootRank Engine::RankOfRoot(const Node& root) const {
  // RootsInDrawOrder is a stable sort by sort order of the scene's roots
  // followed by the persistent ones.
  for (size_t i = 0; i < activeScene_.roots.size(); ++i)
    if (activeScene_.roots[i].get() == &root) return {root.sortOrder(), static_cast<int>(i)};
  for (size_t i = 0; i < persistent_.size(); ++i)
    if (persistent_[i].get() == &root)
      return {root.sortOrder(), static_cast<int>(activeScene_.roots.size() + i)};
  return {};
}

namespace {

int DepthOf(const Node* n) {
  int depth = 0;
  for (; n->parent(); n = n->parent()) ++depth;
  return depth;
}

// Whether `a` is drawn after `b` in one root's tree: after its ancestors,
// and after everything under an earlier sibling of an ancestor.
bool DrawnAfterInTree(const Node* a, const Node* b) {
  int da = DepthOf(a), db = DepthOf(b);
  const Node* x = a;
  const Node* y = b;
  while (da > db) x = x->parent(), --da;
  while (db > da) y = y->parent(), --db;
  if (x == y) return a != x;  // one is the other's ancestor: the deeper one is drawn after
  while (x->parent() != y->parent()) x = x->parent(), y = y->parent();
  for (const auto& c : x->parent()->children()) {
    if (c.get() == x) return false;
    if (c.get() == y) return true;
  }
  return false;
}

}  // namespace

// The front-most match, as a walk from front to back (later roots, later
// siblings and children before parents) would meet it first: of the shown
// nodes with the name, the one drawn last. Nodes are found through the name
// index, so the scene is not walked.
Node* Engine::FindVisible(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  const std::string_view head = nameOrPath.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
  const Node* best = nullptr;
  Node* bestTarget = nullptr;
  RootRank bestRank;
  for (Node* n = namedNodes_.First(head); n; n = n->nextSameName_) {
    if (!n->activeInHierarchy()) continue;
    Node* target = rest.empty() ? n : n->FindPath(rest);
    if (!target || !target->activeInHierarchy()) continue;
    const Node* top = n;
    while (top->parent()) top = top->parent();
    const RootRank rank = RankOfRoot(*top);
    if (rank.index < 0) continue;  // not in the world (a tree on its way out)
    bool front = !best;
    if (best) {
      if (rank.index != bestRank.index)
        front = rank.sortOrder != bestRank.sortOrder ? rank.sortOrder > bestRank.sortOrder : rank.index > bestRank.index;
      else
        front = DrawnAfterInTree(n, best);
    }
    if (front) {
      best = n;
      bestTarget = target;
      bestRank = rank;
    }
  }
  return bestTarget;
}

// --- hit testing ------------------------------------------------------------

namespace {

// Whether a point taken into this transform's space is near enough to exact to
// be compared with the hit boxes (see Node::hitBounds).
bool PreciseInverse(const Affine2D& m) {
  const float norm = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
  return std::isfinite(norm) && norm > 0 && std::fabs(m.Determinant()) >= 1e-3f * norm;
}

// What the walk below hands its finds to: every node, or only the first.
struct AllHits {
  std::vector<Node*>& out;
  bool done() const { return false; }
  void Add(Node* n) { out.push_back(n); }
};
struct FrontHit {
  Node* front = nullptr;
  bool done() const { return front != nullptr; }
  void Add(Node* n) { front = n; }
};

// Outside a mask nothing below is hit, so that subtree is not walked; the
// point is only taken into a node's space where the answer is used (a mask,
// a node that takes pointers, or children to choose from). A subtree whose
// hit box misses the point (`inParent`: the point in the parent's space, when
// that is known precisely enough) holds nothing that could be hit, so it is
// passed over: the nodes found, and their order, are those of the full walk.
// With FrontHit the walk ends at the first node found: the walk goes front
// to back, so that is the front-most.
//
// Whether a node is walked at all (shown, and its box not missed) is asked
// by its parent's loop, before the call: most children of a node are passed
// over, and the point's slack is the same for all of them.
bool MayHit(const Node& n, const std::optional<Vec2>& inParent, float slack) {
  if (!n.activeSelf()) return false;
  return !inParent || n.hitBounds().MayContain(*inParent, slack);
}

float SlackAt(const std::optional<Vec2>& q) { return q ? 1e-3f * (std::fabs(q->x) + std::fabs(q->y)) : 0.0f; }

template <class Hits>
void HitCollect(Node& n, const Affine2D& parentToCanvas, Vec2 p, Hits& hits) {
  const Affine2D m = parentToCanvas * n.LocalToParent();
  bool inRect = false;
  std::optional<Vec2> inSelf;
  if (n.isMask() || n.acceptsPointer() || n.childCount() > 0) {
    Affine2D inv;
    if (m.Inverse(inv)) {
      const Vec2 q = inv.Apply(p);
      inRect = n.localRect().Contains(q);
      if (PreciseInverse(m) && std::isfinite(q.x) && std::isfinite(q.y)) inSelf = q;
    }
  }
  if (!n.isMask() || inRect) {
    const float slack = SlackAt(inSelf);
    for (size_t i = n.childCount(); i-- > 0;) {
      Node& child = *n.child(i);
      if (!MayHit(child, inSelf, slack)) continue;
      HitCollect(child, m, p, hits);
      if (hits.done()) return;
    }
  }
  if (n.acceptsPointer() && inRect) hits.Add(&n);
}

template <class Hits>
void Collect(const Engine& engine, const std::vector<Node*>& roots, Vec2 canvasPoint, Hits& hits) {
  const Vec2 size = engine.canvasSize();
  const Affine2D canvas = Affine2D::Translate({size.x / 2, size.y / 2});
  std::optional<Vec2> inCanvas;
  if (Affine2D inv; canvas.Inverse(inv)) inCanvas = inv.Apply(canvasPoint);
  const float slack = SlackAt(inCanvas);
  for (size_t i = roots.size(); i-- > 0;) {
    if (!MayHit(*roots[i], inCanvas, slack)) continue;
    HitCollect(*roots[i], canvas, canvasPoint, hits);
    if (hits.done()) break;
  }
}

}  // namespace

std::vector<Node*> Engine::HitTestAll(Vec2 canvasPoint) const {
  std::vector<Node*> out;
  AllHits hits{out};
  Collect(*this, SortedRoots(), canvasPoint, hits);
  return out;
}

Node* Engine::HitTest(Vec2 canvasPoint) const {
  // The very same point (bit for bit) in the very same tree: the walk would
  // give the same answer.
  const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  if (lastHit_.treeVersion == treeVersion_ && lastHit_.hitChanges == Node::hitChanges() &&
      same(lastHit_.point.x, canvasPoint.x) && same(lastHit_.point.y, canvasPoint.y))
    return lastHit_.front;
  FrontHit hit;
  Collect(*this, SortedRoots(), canvasPoint, hit);
  lastHit_ = {canvasPoint, treeVersion_, Node::hitChanges(), hit.front};
  return hit.front;
}

// --- frame ------------------------------------------------------------------

void Engine::CollectUpdates(Node& n) {
  if (!n.activeSelf()) return;
  for (auto& c : n.components()) {
    if (!c->enabled_) continue;
    if (!c->started_) startList_.push_back(c.get());
    if (c->updates_) updateList_.push_back(c.get());
  }
  for (auto& child : n.children_) CollectUpdates(*child);
}

void Engine::RunUpdates() {
  if (updateListVersion_ != treeVersion_) {
    updateList_.clear();
    startList_.clear();
    for (Node* r : SortedRoots()) CollectUpdates(*r);
    updateListVersion_ = treeVersion_;
  }
  const std::uint64_t teardowns = teardowns_;
  const std::uint64_t activity = activityChanges_;
  auto stillActive = [&](const Component* c) { return activityChanges_ == activity || c->isActiveAndEnabled(); };
  // Every new component starts before any component updates in this frame.
  // One skipped here was hidden or disabled during this frame, which changed
  // the tree: the next frame collects it again.
  for (Component* c : startList_) {
    if (teardowns_ != teardowns) return;
    if (c->started_ || !stillActive(c)) continue;
    c->started_ = true;
    c->Start();
  }
  startList_.clear();
  const float dt = deltaTime_;
  for (Component* c : updateList_) {
    if (teardowns_ != teardowns) return;
    if (!c->started_ || !stillActive(c)) continue;
    c->Update(dt);
  }
}

void Engine::Step(double deltaTime) {
  // Time is counted from the last change of frame length, so a fixed 1/60 s
  // clock gives exactly frame / 60 with no drift from repeated addition.
  if (deltaTime != lastDelta_) {
    timeBase_ = time_;
    frameBase_ = frame_;
    lastDelta_ = deltaTime;
  }
  ++frame_;
  deltaTime_ = static_cast<float>(deltaTime);
  time_ = timeBase_ + static_cast<double>(frame_ - frameBase_) * deltaTime;

  scheduler_.BeginFrame(time_, frame_);
  if (pendingScene_ >= 0) {
    const int index = pendingScene_;
    pendingScene_ = -1;
    PerformSceneLoad(index);
  }
  dispatcher_.Dispatch(*this, input_);
  RunUpdates();
  scheduler_.Tick(time_, frame_);
  tweens_.Tick(deltaTime_);
  if (!toDestroy_.empty()) FlushDestroyed();
}

}  // namespace trovik
