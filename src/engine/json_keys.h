// Reading an authored JSON object by its known keys in one pass, and JSON
// paths ("roots[0].children[2]") written without a format per step: shared
// by the scene builder and the field codecs, which read thousands of small
// objects per scene.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace trovik {

template <size_t N>
using KeyNames = std::array<std::string_view, N>;

// An object's values for a list of keys, found in one pass over its items:
// keys[i] is the value of names[i], or null when the object leaves it out.
template <size_t N>
class Keys {
 public:
  Keys(const nlohmann::json& object, const KeyNames<N>& names) : object_(object), names_(names) {
    for (auto it = object.begin(); it != object.end(); ++it) {
      const auto found = std::find(names.begin(), names.end(), it.key());
      if (found == names.end())
        anyUnknown_ = true;
      else
        values_[static_cast<size_t>(found - names.begin())] = &it.value();
    }
  }

  const nlohmann::json* operator[](size_t key) const { return values_[key]; }
  std::string_view name(size_t key) const { return names_[key]; }
  // Calls `f` with each key of the object that is not in the list, in the
  // object's order.
  template <class F>
  void ForEachUnknown(F&& f) const {
    if (!anyUnknown_) return;
    for (auto it = object_.begin(); it != object_.end(); ++it)
      if (std::find(names_.begin(), names_.end(), it.key()) == names_.end()) f(it.key());
  }

 private:
  const nlohmann::json& object_;
  const KeyNames<N>& names_;
  std::array<const nlohmann::json*, N> values_{};
  bool anyUnknown_ = false;
};

// Appends "[index]" to a JSON path.
inline void AppendIndex(std::string& path, size_t index) {
  char digits[24];
  const char* end = std::to_chars(std::begin(digits), std::end(digits), index).ptr;
  path += '[';
  path.append(digits, static_cast<size_t>(end - digits));
  path += ']';
}

}  // namespace trovik
