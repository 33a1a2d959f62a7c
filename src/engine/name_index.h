// The nodes of a world by name, so that a look-up by name does not walk the
// scene. Each name's nodes form a list threaded through the nodes themselves
// (newest first); the table holds one slot per name in one flat array (open
// addressing with linear probing), small enough to stay in the cache while a
// large stage is built, and a node joins or leaves without an allocation.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace trovik {

class Node;

class NameIndex {
 public:
  NameIndex() = default;
  NameIndex(const NameIndex&) = delete;
  NameIndex& operator=(const NameIndex&) = delete;

  // The node must not be listed already; its name must not change while listed.
  void Add(Node& node);
  // Does nothing for a node that is not listed.
  void Remove(Node& node);
  // The first node of the name's list (follow Node::nextSameName_), or null.
  Node* First(std::string_view name) const;
  // Takes every node off its list; returns them.
  std::vector<Node*> TakeAll();

  static size_t Hash(std::string_view name);

 private:
  struct Slot {
    size_t hash = 0;
    Node* head = nullptr;  // null: free
  };
  size_t Home(size_t hash) const { return hash & (slots_.size() - 1); }
  void Grow();
  void Place(Slot slot);
  void Free(size_t at);

  std::vector<Slot> slots_;  // a power of two in size, at most half full
  size_t used_ = 0;
};

}  // namespace trovik
