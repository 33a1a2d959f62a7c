// Liveness tokens and checked references.
//
// Objects that others may refer to beyond their lifetime (nodes, components,
// routine owners) carry a Life. A Ref<T> holds a plain pointer plus a weak view of
// that life, so a stale reference reads as null instead of dangling.
#pragma once

#include <memory>

namespace trovik {

class Life {
 public:
  Life() : token_(std::make_shared<char>(0)) {}
  // A life already over, for an object nothing may refer to (a copy of
  // values kept aside): making it allocates nothing.
  struct Over {};
  explicit Life(Over) {}
  Life(const Life&) : Life() {}  // a copy is a new object with a life of its own
  Life& operator=(const Life&) { return *this; }
  std::weak_ptr<void> Watch() const { return token_; }
  // Ends the life early (the owner is being torn down).
  void End() { token_.reset(); }
  bool Alive() const { return token_ != nullptr; }

 private:
  std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target, const Life& life) : ptr_(target), life_(target ? life.Watch() : std::weak_ptr<void>{}) {}
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool expired() const { return get() == nullptr; }
  void reset() { *this = Ref{}; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::weak_ptr<void> life_;
};

}  // namespace trovik
