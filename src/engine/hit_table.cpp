#include "engine/hit_table.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/node.h"

namespace trovik {

// The walk of the hit test (see HitCollect in engine.cpp) without a point:
// the same transforms, composed in the same order, so that each point later
// goes through the very same float arithmetic. Roots front to back, children
// last to first, a node after its children; a mask before its subtree, which
// is only reached from inside its rectangle. A transform without an inverse
// is never hit, and a mask without one hides its whole subtree.
void HitTable::Add(Node& n, const Affine2D& parentToCanvas) {
  if (!n.activeSelf()) return;
  // A subtree whose hit box is empty holds no node with a rectangle a point
  // can be in (the hit test never walks into it either): nothing of it would
  // ever be answered, a mask in it included.
  if (const Node::HitBox& box = n.hitBounds(); box.minX > box.maxX || box.minY > box.maxY) return;
  const Affine2D m = parentToCanvas * n.LocalToParent();
  Affine2D inv;
  const bool invertible = (n.isMask() || n.acceptsPointer()) && m.Inverse(inv);
  if (n.isMask() && !invertible) return;
  const size_t mask = entries_.size();
  if (n.isMask()) entries_.push_back({inv, n.localRect(), &n, 0});
  for (size_t i = n.childCount(); i-- > 0;) Add(*n.child(i), m);
  if (n.acceptsPointer() && invertible) entries_.push_back({inv, n.localRect(), &n, 0});
  if (n.isMask()) entries_[mask].maskEnd = static_cast<std::uint32_t>(entries_.size());
}

HitTable HitTable::Take(const Engine& engine) {
  HitTable table;
  // Enough for most scenes' nodes that take pointers: one block, not a
  // block for each doubling.
  table.entries_.reserve(64);
  const Vec2 size = engine.canvasSize();
  const Affine2D canvas = Affine2D::Translate({size.x / 2, size.y / 2});
  const std::vector<Node*> roots = engine.RootsInDrawOrder();
  for (size_t i = roots.size(); i-- > 0;) table.Add(*roots[i], canvas);
  return table;
}

Node* HitTable::Front(Vec2 canvasPoint) const {
  const size_t count = entries_.size();
  for (size_t i = 0; i < count;) {
    const Entry& e = entries_[i];
    if (e.Contains(canvasPoint)) {
      if (!e.maskEnd) return e.node;
      ++i;
    } else {
      i = e.maskEnd ? e.maskEnd : i + 1;
    }
  }
  return nullptr;
}

void HitTable::All(Vec2 canvasPoint, std::vector<Node*>& out) const {
  out.clear();
  const size_t count = entries_.size();
  for (size_t i = 0; i < count;) {
    const Entry& e = entries_[i];
    if (e.Contains(canvasPoint)) {
      if (!e.maskEnd) out.push_back(e.node);
      ++i;
    } else {
      i = e.maskEnd ? e.maskEnd : i + 1;
    }
  }
}

namespace {

// Whether a canvas point between lo and hi may map into [localLo, localHi]
// under one row (a, c, t) of a transform, as Apply computes it: that local
// coordinate is linear in the point, so over the box it runs between its
// values at the corners, and Apply's rounding errs by a few units in the last
// place of its terms' magnitude, far less than the slack allowed for it. Yes
// where anything is not finite.
bool RowMayReach(float a, float c, float t, Vec2 lo, Vec2 hi, float localLo, float localHi) {
  const float a0 = a * lo.x, a1 = a * hi.x, c0 = c * lo.y, c1 = c * hi.y;
  const float least = std::min(a0, a1) + std::min(c0, c1) + t;
  const float most = std::max(a0, a1) + std::max(c0, c1) + t;
  const float size = std::max(std::fabs(a0), std::fabs(a1)) + std::max(std::fabs(c0), std::fabs(c1)) + std::fabs(t);
  const float slack = 1e-3f * size + 1e-30f;
  if (!std::isfinite(least) || !std::isfinite(most) || !std::isfinite(slack)) return true;
  return !(most + slack < localLo || least - slack > localHi);
}

}  // namespace

void HitTable::Within(Vec2 lo, Vec2 hi, HitTable& out) const {
  Filter(
      [&](const Entry& e) {
        const Affine2D& m = e.toLocal;
        const Rect& r = e.rect;
        // The very bounds Rect::Contains compares with.
        return RowMayReach(m.a, m.c, m.tx, lo, hi, r.x, r.x + r.width) &&
               RowMayReach(m.b, m.d, m.ty, lo, hi, r.y, r.y + r.height);
      },
      out);
}

std::vector<Node*> HitTable::All(Vec2 canvasPoint) const {
  std::vector<Node*> out;
  All(canvasPoint, out);
  return out;
}

}  // namespace trovik
