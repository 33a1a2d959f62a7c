#include "engine/name_index.h"

#include <functional>

#include "engine/node.h"

namespace trovik {

size_t NameIndex::Hash(std::string_view name) { return std::hash<std::string_view>{}(name); }

void NameIndex::Add(Node& node) {
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  const size_t hash = Hash(node.name_);
  node.nameHash_ = hash;
  node.prevSameName_ = nullptr;
  node.listed_ = true;
  for (size_t at = Home(hash);; at = (at + 1) & (slots_.size() - 1)) {
    Slot& slot = slots_[at];
    if (!slot.head) {
      slot = {hash, &node};
      node.nextSameName_ = nullptr;
      ++used_;
      return;
    }
    if (slot.hash == hash && slot.head->name_ == node.name_) {
      node.nextSameName_ = slot.head;
      slot.head->prevSameName_ = &node;
      slot.head = &node;
      return;
    }
  }
}

void NameIndex::Remove(Node& node) {
  if (!node.listed_) return;
  node.listed_ = false;
  Node* next = node.nextSameName_;
  Node* prev = node.prevSameName_;
  node.prevSameName_ = node.nextSameName_ = nullptr;
  if (next) next->prevSameName_ = prev;
  if (prev) {
    prev->nextSameName_ = next;
    return;
  }
  // The head of its list: find its slot by the hash kept at Add.
  for (size_t at = Home(node.nameHash_);; at = (at + 1) & (slots_.size() - 1)) {
    Slot& slot = slots_[at];
    if (slot.head == &node) {
      if (next)
        slot.head = next;
      else
        Free(at);
      return;
    }
  }
}

Node* NameIndex::First(std::string_view name) const {
  if (slots_.empty()) return nullptr;
  const size_t hash = Hash(name);
  for (size_t at = Home(hash);; at = (at + 1) & (slots_.size() - 1)) {
    const Slot& slot = slots_[at];
    if (!slot.head) return nullptr;
    if (slot.hash == hash && slot.head->name_ == name) return slot.head;
  }
}

std::vector<Node*> NameIndex::TakeAll() {
  std::vector<Node*> all;
  for (const Slot& slot : slots_) {
    for (Node* n = slot.head; n;) {
      Node* next = n->nextSameName_;
      n->listed_ = false;
      n->prevSameName_ = n->nextSameName_ = nullptr;
      all.push_back(n);
      n = next;
    }
  }
  slots_.clear();
  used_ = 0;
  return all;
}

void NameIndex::Grow() {
  std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
  old.swap(slots_);
  for (const Slot& slot : old)
    if (slot.head) Place(slot);
}

void NameIndex::Place(Slot slot) {
  size_t at = Home(slot.hash);
  while (slots_[at].head) at = (at + 1) & (slots_.size() - 1);
  slots_[at] = slot;
}

// Empties a slot and moves later slots of the same run back into the gap, so
// that every name stays reachable from its home slot without markers.
void NameIndex::Free(size_t at) {
  const size_t mask = slots_.size() - 1;
  slots_[at] = {};
  --used_;
  for (size_t next = (at + 1) & mask; slots_[next].head; next = (next + 1) & mask) {
    const size_t home = Home(slots_[next].hash);
    // The slot may move to the gap unless its home lies after the gap, up to it.
    const bool homeInGapToNext = at <= next ? (home > at && home <= next) : (home > at || home <= next);
    if (homeInGapToNext) continue;
    slots_[at] = slots_[next];
    slots_[next] = {};
    at = next;
  }
}

}  // namespace trovik
