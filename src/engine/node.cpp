#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/engine.h"

namespace trovik {

Node::Node(std::string name) : name_(std::move(name)) {}

// Children and components go with the node. Lifecycle notifications (OnDisable,
// OnDestroy) are the engine's job before it lets a tree go; a tree that never
// entered the world just frees its memory.
Node::~Node() {
  if (engine_) engine_->UnindexNode(*this);
  life_.End();
  for (auto& c : components_) c->life_.End();
  components_.clear();
  children_.clear();
}

// --- placement and layout ---------------------------------------------------

Vec2 Node::ParentSize() const {
  if (parent_) return parent_->size();
  if (engine_) return engine_->canvasSize();
  return {0, 0};
}

Rect Node::rectInParent() const {
  const Vec2 ps = ParentSize();
  // Parent space has its origin at the parent's centre.
  const float left = (anchorMin_.x - 0.5f) * ps.x + offsetMin_.x;
  const float bottom = (anchorMin_.y - 0.5f) * ps.y + offsetMin_.y;
  const float right = (anchorMax_.x - 0.5f) * ps.x + offsetMax_.x;
  const float top = (anchorMax_.y - 0.5f) * ps.y + offsetMax_.y;
  return {left, bottom, right - left, top - bottom};
}

Rect Node::localRect() const {
  const Vec2 s = size();
  return {-s.x / 2, -s.y / 2, s.x, s.y};
}

Vec2 Node::size() const {
  if (anchorMin_ == anchorMax_) return offsetMax_ - offsetMin_;
  const Rect r = rectInParent();
  return {r.width, r.height};
}

Vec3 Node::localPosition() const {
  if (anchorMin_ == Vec2{0.5f, 0.5f} && anchorMax_ == anchorMin_) {
    return {(offsetMin_.x + offsetMax_.x) / 2, (offsetMin_.y + offsetMax_.y) / 2, localZ_};
  }
  const Vec2 c = rectInParent().center();
  return {c.x, c.y, localZ_};
}

void Node::setLocalPosition(Vec3 p) {
  const Vec3 cur = localPosition();
  const Vec2 d{p.x - cur.x, p.y - cur.y};
  offsetMin_ = offsetMin_ + d;
  offsetMax_ = offsetMax_ + d;
  localZ_ = p.z;
  HitBoundsChanged();
}

void Node::setLocalX(float x) {
  const Vec3 cur = localPosition();
  setLocalPosition(Vec3{x, cur.y, cur.z});
}

void Node::setSize(Vec2 s) {
  const Vec2 cur = size();
  const Vec2 half{(s.x - cur.x) / 2, (s.y - cur.y) / 2};
  const Vec2 oldMin = offsetMin_, oldMax = offsetMax_;
  offsetMin_ = offsetMin_ - half;
  offsetMax_ = offsetMax_ + half;
  // Pictures are swapped every frame, mostly for ones of the same size: then
  // no box changes and the children are not visited.
  if (offsetMin_ != oldMin || offsetMax_ != oldMax) LayoutChanged();
}

void Node::setAnchors(Vec2 min, Vec2 max) {
  const bool changed = anchorMin_ != min || anchorMax_ != max;
  anchorMin_ = min;
  anchorMax_ = max;
  if (parent_ && !Centred()) parent_->mayHaveAnchoredChildren_ = true;
  if (changed) LayoutChanged();
}

void Node::setOffsets(Vec2 min, Vec2 max) {
  const bool changed = offsetMin_ != min || offsetMax_ != max;
  offsetMin_ = min;
  offsetMax_ = max;
  if (changed) LayoutChanged();
}

// --- visibility ---------------------------------------------------------------

void Node::SetActive(bool active) {
  if (active_ == active) return;
  const bool was = shown_;
  active_ = active;
  HitBoundsChanged();
  RefreshShown();
  NotifyActiveChanged(was);
}

void Node::RefreshShown() {
  const bool now = active_ && (!parent_ || parent_->shown_);
  if (now == shown_) return;  // the subtree below depends on this node only through shown_
  shown_ = now;
  for (auto& c : children_) c->RefreshShown();
}

void Node::NotifyActiveChanged(bool wasActive) {
  if (engine_) engine_->OnNodeActiveChanged(*this, wasActive);
}

// --- hierarchy ----------------------------------------------------------------

Node& Node::AddChild(std::string name) {
  auto child = std::make_unique<Node>(std::move(name));
  Node& ref = *child;
  ref.parent_ = this;
  ref.RefreshShown();
  children_.push_back(std::move(child));
  HitBoundsChanged();
  if (engine_) engine_->Attach(ref);
  return ref;
}

bool Node::SetParent(Node* newParent) {
  if (!newParent || !parent_) return false;
  for (Node* n = newParent; n; n = n->parent_)
    if (n == this) return false;
  if (newParent == parent_) {
    SetAsLastSibling();
    return true;
  }
  const bool was = activeInHierarchy();
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  if (engine_) engine_->TreeChanged();
  parent_->HitBoundsChanged();
  parent_ = newParent;
  RefreshShown();
  newParent->children_.push_back(std::move(self));
  if (!Centred()) newParent->mayHaveAnchoredChildren_ = true;
  LayoutChanged();  // placed in the new parent's space, after its size
  if (!engine_ && newParent->engine_) {
    newParent->engine_->Attach(*this);
  } else if (engine_ && was != activeInHierarchy()) {
    NotifyActiveChanged(was);
  }
  return true;
}

int Node::siblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  const int from = siblingIndex();
  const int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
  if (from == to) return;
  std::unique_ptr<Node> self = std::move(s[from]);
  s.erase(s.begin() + from);
  s.insert(s.begin() + to, std::move(self));
  if (engine_) engine_->TreeChanged();
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

void Node::MoveChildrenToEnd(const std::vector<Node*>& order) {
  // The last place of each given child in `order` (a node given twice goes by
  // its last place, as the calls in turn would put it).
  std::unordered_map<const Node*, size_t> rank;
  rank.reserve(order.size());
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] && order[i]->parent_ == this) rank[order[i]] = i;
  if (rank.empty()) return;
  // The others keep their order in front, then the given ones in order.
  std::vector<std::unique_ptr<Node>> front, back(order.size());
  front.reserve(children_.size());
  for (auto& c : children_) {
    const auto it = rank.find(c.get());
    if (it == rank.end())
      front.push_back(std::move(c));
    else
      back[it->second] = std::move(c);
  }
  for (auto& c : back)
    if (c) front.push_back(std::move(c));
  children_ = std::move(front);
  if (engine_) engine_->TreeChanged();
}

void Node::Destroy() {
  if (engine_) {
    engine_->Destroy(*this);
    return;
  }
  if (!parent_) return;  // a detached root is owned by whoever made it
  auto& s = parent_->children_;
  auto it = std::find_if(s.begin(), s.end(), [this](auto& c) { return c.get() == this; });
  if (it == s.end()) return;
  parent_->HitBoundsChanged();
  s.erase(it);  // deletes this
}

Node* Node::FindChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

Node* Node::FindPath(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty() && cur) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    cur = cur->FindChild(head);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(cur);
}

Node* Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

std::string Node::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

// --- image, text, components -------------------------------------------------------

Image& Node::EnsureImage() {
  if (!image_) image_.emplace();
  return *image_;
}

TextLabel& Node::EnsureText() {
  if (!text_) text_.emplace();
  return *text_;
}

Component& Node::AddComponent(std::unique_ptr<Component> component) {
  component->node_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  if (engine_) engine_->OnComponentAdded(ref);
  return ref;
}

Engine* Node::engine() const { return engine_; }

void Node::setSortOrder(int order) {
  if (order == sortOrder_) return;
  sortOrder_ = order;
  if (engine_) engine_->TreeChanged();
}

void Node::setEngine(Engine* engine) {
  if (engine_ == engine) return;
  if (engine_) engine_->UnindexNode(*this);
  engine_ = engine;
  if (engine_) engine_->IndexNode(*this);
  if (!parent_) LayoutChanged();  // a root is placed in the canvas
}

void Node::setName(std::string name) {
  if (engine_) engine_->UnindexNode(*this);
  name_ = std::move(name);
  if (engine_) engine_->IndexNode(*this);
}

// --- transforms ---------------------------------------------------------------

Affine2D Node::LocalToParent() const {
  const Vec3 p = localPosition();
  // Most nodes are not rotated: skip the sine and cosine (hit tests and draws
  // walk every node); the product is the same.
  if (rotationZ_ == 0) return {scale_.x, 0, 0, scale_.y, p.x, p.y};
  return Affine2D::Translate({p.x, p.y}) * Affine2D::RotateDegrees(rotationZ_) * Affine2D::Scale(scale_.x, scale_.y);
}

Affine2D Node::LocalToCanvas() const {
  Affine2D m = LocalToParent();
  for (const Node* n = parent_; n; n = n->parent_) m = n->LocalToParent() * m;
  // A root's space is the canvas with its origin moved to the canvas centre.
  const Node* top = this;
  while (top->parent_) top = top->parent_;
  const Vec2 cs = top->engine_ ? top->engine_->canvasSize() : Vec2{0, 0};
  return Affine2D::Translate({cs.x / 2, cs.y / 2}) * m;
}

Vec2 Node::CanvasToLocal(Vec2 canvasPoint, bool* ok) const {
  Affine2D inv;
  const bool invertible = LocalToCanvas().Inverse(inv);
  if (ok) *ok = invertible;
  return invertible ? inv.Apply(canvasPoint) : Vec2{};
}

void Node::setCanvasPosition(Vec2 canvasPoint) {
  if (!parent_) {
    const Vec2 cs = engine_ ? engine_->canvasSize() : Vec2{0, 0};
    setLocalPosition(Vec3{canvasPoint.x - cs.x / 2, canvasPoint.y - cs.y / 2, localZ_});
    return;
  }
  bool ok = false;
  const Vec2 inParent = parent_->CanvasToLocal(canvasPoint, &ok);
  if (ok) setLocalPosition(Vec3{inParent.x, inParent.y, localZ_});
}

// --- hit bounds -----------------------------------------------------------------

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Rounding in the hit test's products and inverses is many orders below this
// share of the coordinates involved.
constexpr float kHitBoundsPad = 1e-3f;

// A transform whose columns are far from equally long or far from independent
// loses too much precision in its inverse to bound its subtree safely.
bool WellConditioned(const Affine2D& m) {
  const float norm = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
  return std::isfinite(norm) && std::fabs(m.Determinant()) >= 1e-3f * norm && norm > 0;
}

}  // namespace

Node::HitBox Node::HitBox::Empty() { return {kInf, kInf, -kInf, -kInf}; }
Node::HitBox Node::HitBox::Everywhere() { return {-kInf, -kInf, kInf, kInf}; }

void Node::MarkHitBoundsDirty() {
  for (Node* n = this; n && !n->hitBoundsDirty_; n = n->parent_) n->hitBoundsDirty_ = true;
}

void Node::LayoutChanged() {
  HitBoundsChanged();
  MarkAnchoredDescendantsDirty();
}

bool Node::Centred() const { return anchorMin_ == Vec2{0.5f, 0.5f} && anchorMax_ == anchorMin_; }

void Node::MarkAnchoredDescendantsDirty() {
  // Most nodes have no anchored children: their children are not visited.
  if (!mayHaveAnchoredChildren_) return;
  bool any = false;
  for (auto& c : children_) {
    if (c->Centred()) continue;  // placed and sized by its offsets alone
    any = true;
    c->hitBoundsDirty_ = true;  // this node is already marked, and so are its ancestors
    c->MarkAnchoredDescendantsDirty();
  }
  mayHaveAnchoredChildren_ = any;
}

const Node::HitBox& Node::RemakeHitBounds() const {
  HitBox local = HitBox::Empty();
  if (active_) {
    if (acceptsPointer_) {
      const Rect r = localRect();
      local = {r.x, r.y, r.x + r.width, r.y + r.height};
    }
    for (const auto& c : children_) {
      const HitBox& b = c->hitBounds();
      local = {std::min(local.minX, b.minX), std::min(local.minY, b.minY), std::max(local.maxX, b.maxX),
               std::max(local.maxY, b.maxY)};
    }
  }
  HitBox box = HitBox::Empty();
  if (local.minX <= local.maxX && local.minY <= local.maxY) {
    const Affine2D m = LocalToParent();
    box = HitBox::Everywhere();
    if (WellConditioned(m) && std::isfinite(local.minX) && std::isfinite(local.minY) && std::isfinite(local.maxX) &&
        std::isfinite(local.maxY)) {
      const Vec2 corners[4] = {m.Apply({local.minX, local.minY}), m.Apply({local.maxX, local.minY}),
                               m.Apply({local.minX, local.maxY}), m.Apply({local.maxX, local.maxY})};
      HitBox b = HitBox::Empty();
      const float reach = std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.c) + std::fabs(m.d);
      float size = std::max({1.0f, std::fabs(m.tx), std::fabs(m.ty),
                             reach * std::max({std::fabs(local.minX), std::fabs(local.minY), std::fabs(local.maxX),
                                               std::fabs(local.maxY)})});
      for (const Vec2 p : corners) {
        b = {std::min(b.minX, p.x), std::min(b.minY, p.y), std::max(b.maxX, p.x), std::max(b.maxY, p.y)};
        size = std::max({size, std::fabs(p.x), std::fabs(p.y)});
      }
      const float pad = kHitBoundsPad * size;
      if (std::isfinite(size)) box = {b.minX - pad, b.minY - pad, b.maxX + pad, b.maxY + pad};
    }
  }
  hitBounds_ = box;
  hitBoundsDirty_ = false;
  return hitBounds_;
}

}  // namespace trovik
