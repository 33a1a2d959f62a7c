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

#include <cstddef>
#include <cstdint>
#include <utility>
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

  // The table of only the nodes `keep` says yes to (each asked once), with
  // the masks above them: its All is this table's All with the others left
  // out, at any point, for a caller that wants a few kinds of node among many.
  template <class Keep>
  HitTable Only(Keep&& keep) const;

  // The table of only the entries that may hold a canvas point p with
  // lo <= p <= hi (both coordinates), into `out` (its storage reused): its
  // Front and All are this table's at every such point, for a caller that
  // tries many points in one small place. Kept where rounding leaves doubt.
  void Within(Vec2 lo, Vec2 hi, HitTable& out) const;
  // No point is under any node of the table.
  bool empty() const { return entries_.empty(); }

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
  // Into `kept`, the entries `keep` says yes to (each asked once, masks
  // too), and the masks above them that hold some: a mask refused takes
  // its whole subtree with it.
  template <class KeepEntry>
  void Filter(KeepEntry&& keep, HitTable& kept) const;

  std::vector<Entry> entries_;
};

template <class KeepEntry>
void HitTable::Filter(KeepEntry&& keep, HitTable& kept) const {
  kept.entries_.clear();
  // Masks still open, as indices into `kept`, with where each ends here.
  std::vector<std::pair<std::size_t, std::uint32_t>> open;
  auto closeUpTo = [&](std::size_t i) {
    while (!open.empty() && open.back().second <= i) {
      const std::size_t m = open.back().first;
      open.pop_back();
      if (kept.entries_.size() == m + 1)
        kept.entries_.pop_back();  // nothing kept inside: a miss or a hit there skips nothing
      else
        kept.entries_[m].maskEnd = static_cast<std::uint32_t>(kept.entries_.size());
    }
  };
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    closeUpTo(i);
    const Entry& e = entries_[i];
    if (!keep(e)) {
      if (e.maskEnd) i = e.maskEnd - 1;  // on at the mask's end
      continue;
    }
    if (e.maskEnd) open.emplace_back(kept.entries_.size(), e.maskEnd);
    kept.entries_.push_back(e);
  }
  closeUpTo(entries_.size());
}

template <class Keep>
HitTable HitTable::Only(Keep&& keep) const {
  HitTable kept;
  kept.entries_.reserve(entries_.size());
  Filter([&](const Entry& e) { return e.maskEnd || keep(static_cast<const Node*>(e.node)); }, kept);
  return kept;
}

}  // namespace trovik
