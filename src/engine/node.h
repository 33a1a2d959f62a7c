// The display node: one element of the UI tree.
//
// A node is a rectangle placed by its centre relative to its parent's centre
// (y up), with a local scale (negative x mirrors), a z rotation in degrees and an
// optional image or text label. Later siblings are drawn over earlier ones and
// children over their parent. A node owns its children and its components;
// destroying a node destroys its subtree with everything attached to it.
//
// Layout follows anchored rectangles: the node's edges are given by anchors (in
// fractions of the parent's rectangle) plus offsets of its lower-left and
// upper-right corners. With both anchors at the parent's centre (the default)
// the offsets are simply the node's half size around its local position.
//
// Sections: placement and layout / visibility / hierarchy / image, text, mask /
// components / transforms.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/life.h"
#include "engine/math.h"
#include "engine/resources.h"

namespace trovik {

class Component;
class Engine;

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct Image {
  SpriteHandle sprite;  // may be empty: the rectangle is drawn as plain colour
  Color color = Color::White();
  bool enabled = true;
};

struct TextLabel {
  std::string text;
  FontHandle font;
  float fontSize = 32;
  Color color = {0, 0, 0, 1};
  TextAlignment alignment = TextAlignment::MiddleCenter;
  float lineSpacing = 1.0f;
  bool enabled = true;
};

class Node {
 public:
  explicit Node(std::string name = "Node");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name);
  Ref<Node> ref() { return Ref<Node>(this, life_); }
  const Life& life() const { return life_; }

  // --- placement and layout -------------------------------------------------
  Vec3 localPosition() const;
  void setLocalPosition(Vec3 p);
  void setLocalPosition(Vec2 p) { setLocalPosition(Vec3{p.x, p.y, localZ_}); }
  void setLocalX(float x);
  Vec3 localScale() const { return scale_; }
  void setLocalScale(Vec3 s) {
    scale_ = s;
    HitBoundsChanged();
  }
  float rotation() const { return rotationZ_; }  // degrees, counter-clockwise
  void setRotation(float degrees) {
    rotationZ_ = degrees;
    HitBoundsChanged();
  }
  Vec2 size() const;                             // current width and height
  void setSize(Vec2 size);                       // keeps the centre in place
  float width() const { return size().x; }
  float height() const { return size().y; }

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 offsetMin() const { return offsetMin_; }
  Vec2 offsetMax() const { return offsetMax_; }
  // Setting anchors keeps the offsets; the rectangle follows the new anchors.
  void setAnchors(Vec2 min, Vec2 max);
  void setOffsets(Vec2 min, Vec2 max);
  // The node's rectangle in its parent's space (origin at the parent's centre),
  // before this node's own scale and rotation.
  Rect rectInParent() const;
  // The node's own rectangle in local space: centred on the origin.
  Rect localRect() const;

  // --- visibility -------------------------------------------------------------
  bool activeSelf() const { return active_; }
  // This node and every ancestor active; kept up to date as nodes are shown,
  // hidden and moved, so asking costs nothing.
  bool activeInHierarchy() const { return shown_; }
  void SetActive(bool active);

  // --- hierarchy --------------------------------------------------------------
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Node* child(size_t i) const { return children_[i].get(); }
  Node& AddChild(std::string name);
  // Moves this node under a new parent (as the last child), keeping its local
  // values. A null parent is refused; so is a parent inside this node's subtree.
  bool SetParent(Node* newParent);
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Moves these children of this node behind the others, in the given order:
  // the same as SetAsLastSibling on each in turn, in one pass over the
  // children. Nodes that are not children of this node are passed over.
  void MoveChildrenToEnd(const std::vector<Node*>& order);
  // Destroys this node and its subtree now. Must not be called on a root the
  // engine owns; use Engine::Destroy for that.
  void Destroy();
  // The direct child with this name (first in order), or null.
  Node* FindChild(std::string_view name) const;
  // A descendant by path of names "A/B/C" relative to this node, or null.
  Node* FindPath(std::string_view path) const;
  Node* root();
  // Names from the root down to this node, joined with "/".
  std::string Path() const;

  // --- image, text, mask, input -----------------------------------------------
  std::optional<Image>& image() { return image_; }
  const std::optional<Image>& image() const { return image_; }
  Image& EnsureImage();
  std::optional<TextLabel>& text() { return text_; }
  const std::optional<TextLabel>& text() const { return text_; }
  TextLabel& EnsureText();
  // A mask clips the drawing (and hit testing) of its descendants to its picture.
  bool isMask() const { return mask_; }
  void setMask(bool mask) {
    mask_ = mask;
    ++hitChanges_;
  }
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void setShowMaskGraphic(bool show) { showMaskGraphic_ = show; }
  // Whether a pointer over this node's rectangle hits it.
  bool acceptsPointer() const { return acceptsPointer_; }
  void setAcceptsPointer(bool accepts) {
    acceptsPointer_ = accepts;
    HitBoundsChanged();
  }
  // Drawing order of root nodes (canvases): higher is drawn later.
  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order);

  // --- components ---------------------------------------------------------------
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  Component& AddComponent(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  // This node's, else the first found depth-first in its subtree (children in order).
  template <class T>
  T* GetComponentInChildren() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Engine* engine() const;
  void setEngine(Engine* engine);

  // --- transforms -------------------------------------------------------------
  // From this node's local space (origin at its centre) to its parent's space.
  Affine2D LocalToParent() const;
  // From this node's local space to canvas space.
  Affine2D LocalToCanvas() const;
  Vec2 CanvasToLocal(Vec2 canvasPoint, bool* ok = nullptr) const;
  Vec2 LocalToCanvasPoint(Vec2 localPoint) const { return LocalToCanvas().Apply(localPoint); }
  // Canvas position of the centre.
  Vec2 canvasPosition() const { return LocalToCanvasPoint({0, 0}); }
  // Moves the node so that its centre lands on a canvas point.
  void setCanvasPosition(Vec2 canvasPoint);

  // --- hit bounds -------------------------------------------------------------
  // An axis-aligned box in the parent's space (a root's: the canvas with its
  // origin at the centre) around every rectangle of this subtree that a pointer
  // can hit, padded well beyond rounding. Empty for an inactive node; unbounded
  // where a transform is too degenerate to bound safely. The hit test skips a
  // subtree whose box misses the point.
  struct HitBox {
    float minX, minY, maxX, maxY;
    static HitBox Empty();
    static HitBox Everywhere();
    // Whether `p` may lie inside, allowing `slack` more on every side.
    bool MayContain(Vec2 p, float slack) const {
      return p.x >= minX - slack && p.x <= maxX + slack && p.y >= minY - slack && p.y <= maxY + slack;
    }
  };
  // Remade on demand after a change in the subtree. Inline: the hit test
  // asks every child it passes over, and the box is nearly always current.
  const HitBox& hitBounds() const { return hitBoundsDirty_ ? RemakeHitBounds() : hitBounds_; }
  // Moves with every change of any node that the hit test reads (a
  // transform, a size, a flag, a child made or removed); with the engine's
  // treeVersion (children's order, roots) it says a hit test's answer still
  // holds.
  static std::uint64_t hitChanges() { return hitChanges_; }

  // Asks the processor to fetch what a change of picture and size reads, for
  // a caller about to change many nodes' pictures: the fetches then overlap
  // instead of each change waiting for its own.
  void PrefetchPictureAndBox() const {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(&hitBoundsDirty_, 1);
    __builtin_prefetch(&image_, 1);
#endif
  }

 private:
  friend class Engine;
  friend class NameIndex;
  friend class SceneSnapshot;
  void NotifyActiveChanged(bool wasActive);
  // Recomputes shown_ from the parent and passes a change down the subtree.
  void RefreshShown();
  Vec2 ParentSize() const;
  // The hit box of this node and of each ancestor needs remaking. Cheap when it
  // already does: a node's box is only current while its whole subtree's is.
  void HitBoundsChanged() {
    ++hitChanges_;
    if (!hitBoundsDirty_) MarkHitBoundsDirty();
  }
  void MarkHitBoundsDirty();
  const HitBox& RemakeHitBounds() const;
  // The same after a change of this node's size: descendants placed by
  // anchors (which follow the parent's size) need remaking too.
  void LayoutChanged();
  void MarkAnchoredDescendantsDirty();
  // Both anchors at the parent's centre: the parent's size does not matter.
  bool Centred() const;

  // Of every node, not one's own (see hitChanges): a snapshot leaves it be.
  inline static std::uint64_t hitChanges_ = 0;

  // A scene snapshot copies every value below that is not the node's place
  // in the tree (engine/scene_snapshot.cpp): a member added here is added
  // there too.
  std::string name_;
  Life life_;
  Engine* engine_ = nullptr;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool shown_ = true;       // active_ and every ancestor's active_
  // The engine's list of nodes with this name (see NameIndex).
  bool listed_ = false;
  // Near active_: the hit test reads these of each child it passes over.
  mutable bool hitBoundsDirty_ = true;
  // Set when a child gets anchors off the centre; cleared when a visit finds none.
  bool mayHaveAnchoredChildren_ = false;
  mutable HitBox hitBounds_{};
  // The box and the picture next to the flags above: a picture swap (sprite and
  // size) reads and writes these together.
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 offsetMin_{-50, -50};
  Vec2 offsetMax_{50, 50};
  std::optional<Image> image_;
  size_t nameHash_ = 0;
  Node* prevSameName_ = nullptr;
  Node* nextSameName_ = nullptr;
  float localZ_ = 0;
  Vec3 scale_{1, 1, 1};
  float rotationZ_ = 0;
  std::optional<TextLabel> text_;
  bool mask_ = false;
  bool showMaskGraphic_ = true;
  bool acceptsPointer_ = false;
  int sortOrder_ = 0;
};

}  // namespace trovik

#include "engine/component.h"

namespace trovik {

template <class T, class... Args>
T& Node::AddComponent(Args&&... args) {
  auto c = MakeComponent<T>(std::forward<Args>(args)...);
  T& ref = *c;
  AddComponent(std::move(c));
  return ref;
}

template <class T>
T* Node::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T* Node::GetComponentInParent() const {
  for (const Node* n = this; n; n = n->parent_)
    if (auto* t = n->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Node::GetComponentInChildren() const {
  if (auto* t = GetComponent<T>()) return t;
  for (const auto& child : children_)
    if (auto* t = child->GetComponentInChildren<T>()) return t;
  return nullptr;
}

}  // namespace trovik
