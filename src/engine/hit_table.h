// What the hit test would answer at any point of a scene that stands still,
// taken in one walk: a caller about to test many points (the checker lists
// every tap and drop of a state) walks the tree once instead of once a point.
//
// The table holds, in the order the hit test meets them, the nodes that take
// pointers and the masks above them, each with its canvas-to-local transform
// and its rectangle. Front and All give exactly Engine::HitTest and
// Engine::HitTestAll for every point until the scene changes; after a change
// (of a transform, a size, a node shown or hidden, the tree) take it again.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace trovik {

class Engine;
class Node;

class HitTable {
 public:
  static HitTable Take(const Engine& engine);

  // The front-most node under a canvas point that takes pointers, or null.
  Node* Front(Vec2 canvasPoint) const;
  // Every such node, front-most first.
  std::vector<Node*> All(Vec2 canvasPoint) const;
  // The same into `out` (cleared first), for a caller that reuses one vector.
  void All(Vec2 canvasPoint, std::vector<Node*>& out) const;

 private:
  struct Entry {
    Affine2D toLocal;  // canvas to the node's local space
    Rect rect;         // the node's local rectangle
    Node* node;
    // A mask: the entries of its subtree end here; a point outside its
    // rectangle skips to it. Zero for a node that takes pointers.
    std::uint32_t maskEnd;
    bool Contains(Vec2 p) const { return rect.Contains(toLocal.Apply(p)); }
  };
  void Add(Node& n, const Affine2D& parentToCanvas);

  std::vector<Entry> entries_;
};

}  // namespace trovik
