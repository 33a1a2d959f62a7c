// Read-only views of a parsed JSON value with one interface for two parsers:
// nlohmann::json (records the store has already parsed) and simdjson's DOM
// (stage files read straight from their text, several times faster to parse).
//
// Both answer the number kinds the way nlohmann does: a non-negative integer
// is unsigned, a negative one signed, anything with a fraction or exponent is
// a float. A member looked up by key is the last one of that name, as nlohmann
// keeps the last of duplicate keys.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>
#include <simdjson.h>

namespace TrovikEditor {

// The keys one kind of record reads, with a hash chosen at compile time that
// gives every key a slot of its own, so that finding which key (if any) a
// member's name is costs one hash and one comparison.
template <size_t N>
class RecordKeys {
 public:
  consteval explicit RecordKeys(std::array<std::string_view, N> keys) : keys_(keys) {
    static_assert(N < kSlots / 2);
    for (const std::string_view key : keys_)
      if (key.size() < 3) throw "record keys have at least three characters";
    for (unsigned a = 1; a < kSlots; ++a)
      for (unsigned b = 1; b < kSlots; ++b)
        if (TryHash(a, b)) return;
    throw "no hash separates these keys";
  }
  static constexpr size_t size() { return N; }
  constexpr std::string_view key(size_t i) const { return keys_[i]; }
  // The index of `name` among the keys, or N.
  constexpr size_t IndexOf(std::string_view name) const {
    if (name.size() < 3) return N;
    const size_t i = slots_[Hash(name)];
    return i < N && SameText(keys_[i], name) ? i : N;
  }
  // The index of one of the keys, without comparing the text.
  constexpr size_t IndexOfKey(std::string_view key) const { return slots_[Hash(key)]; }

 private:
  static constexpr size_t kSlots = 64;
  // Keys are short: comparing them a word at a time in place beats a call to
  // memcmp. The last word overlaps the one before it rather than reading past
  // the end.
  static constexpr bool SameText(std::string_view key, std::string_view name) {
    const size_t n = key.size();
    if (n != name.size()) return false;
    if (std::is_constant_evaluated() || n < 4) return key == name;
    if (n < 8) return Word<std::uint32_t>(key, 0) == Word<std::uint32_t>(name, 0) &&
                      Word<std::uint32_t>(key, n - 4) == Word<std::uint32_t>(name, n - 4);
    for (size_t i = 0; i + 8 < n; i += 8)
      if (Word<std::uint64_t>(key, i) != Word<std::uint64_t>(name, i)) return false;
    return Word<std::uint64_t>(key, n - 8) == Word<std::uint64_t>(name, n - 8);
  }
  template <class W>
  static W Word(std::string_view text, size_t at) {
    W w;
    std::memcpy(&w, text.data() + at, sizeof w);
    return w;
  }
  // Size, second, third and last characters: the keys of one record differ there.
  constexpr size_t Hash(std::string_view name) const {
    const auto at = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(name[i])); };
    return (name.size() * a_ + at(1) * b_ + at(2) * 7 + at(name.size() - 1)) & (kSlots - 1);
  }
  constexpr bool TryHash(unsigned a, unsigned b) {
    a_ = a;
    b_ = b;
    slots_.fill(static_cast<unsigned char>(N));
    for (size_t i = 0; i < N; ++i) {
      unsigned char& slot = slots_[Hash(keys_[i])];
      if (slot != N) return false;
      slot = static_cast<unsigned char>(i);
    }
    return true;
  }

  std::array<std::string_view, N> keys_;
  std::array<unsigned char, kSlots> slots_{};
  size_t a_ = 1, b_ = 1;
};

class NlohmannJsonView {
 public:
  explicit NlohmannJsonView(const nlohmann::json& json) : json_(&json) {}

  bool IsNull() const { return json_->is_null(); }
  bool IsObject() const { return json_->is_object(); }
  bool IsArray() const { return json_->is_array(); }
  bool IsString() const { return json_->is_string(); }
  bool IsBool() const { return json_->is_boolean(); }
  bool IsNumber() const { return json_->is_number(); }
  bool IsUnsigned() const { return json_->is_number_unsigned(); }
  bool IsInteger() const { return json_->is_number_integer(); }

  std::uint64_t Unsigned() const { return json_->get<std::uint64_t>(); }
  std::int64_t Signed() const { return json_->get<std::int64_t>(); }
  double Double() const { return json_->get<double>(); }
  bool Bool() const { return json_->get<bool>(); }
  std::string_view String() const { return json_->get_ref<const std::string&>(); }
  // The number as nlohmann writes it, for error lines.
  std::string NumberText() const { return json_->dump(); }

  std::optional<NlohmannJsonView> Find(std::string_view key) const {
    const auto it = json_->find(key);
    if (it == json_->end()) return std::nullopt;
    return NlohmannJsonView(*it);
  }
  // The members under each of `keys`, by key index.
  template <size_t N>
  class Gathered {
   public:
    std::optional<NlohmannJsonView> operator[](size_t i) const {
      if (!values_[i]) return std::nullopt;
      return NlohmannJsonView(*values_[i]);
    }

   private:
    friend class NlohmannJsonView;
    std::array<const nlohmann::json*, N> values_{};
  };
  template <size_t N>
  Gathered<N> Gather(const RecordKeys<N>& keys) const {
    Gathered<N> found;
    for (size_t i = 0; i < N; ++i) {
      const auto it = json_->find(keys.key(i));
      if (it != json_->end()) found.values_[i] = &*it;
    }
    return found;
  }
  // The integer, when the value is one that fits 64 signed bits.
  bool FitsInt64(std::int64_t& out) const {
    if (json_->is_number_unsigned()) {
      const auto value = json_->get<std::uint64_t>();
      if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
      out = static_cast<std::int64_t>(value);
      return true;
    }
    if (!json_->is_number_integer()) return false;
    out = json_->get<std::int64_t>();
    return true;
  }
  // The number, when the value is one.
  bool AsNumber(double& out) const {
    if (!json_->is_number()) return false;
    out = json_->get<double>();
    return true;
  }
  size_t Size() const { return json_->size(); }
  // Calls `visit(index, element)` for each array element in order.
  template <class F>
  void EachElement(F&& visit) const {
    size_t i = 0;
    for (const auto& element : *json_) visit(i++, NlohmannJsonView(element));
  }

 private:
  const nlohmann::json* json_;
};

class SimdJsonView {
 public:
  explicit SimdJsonView(simdjson::dom::element element) : element_(element) {}

  bool IsNull() const { return Type() == Kind::NULL_VALUE; }
  bool IsObject() const { return Type() == Kind::OBJECT; }
  bool IsArray() const { return Type() == Kind::ARRAY; }
  bool IsString() const { return Type() == Kind::STRING; }
  bool IsBool() const { return Type() == Kind::BOOL; }
  bool IsNumber() const { return IsInteger() || Type() == Kind::DOUBLE; }
  bool IsUnsigned() const {
    return Type() == Kind::UINT64 || (Type() == Kind::INT64 && element_.get_int64().value_unsafe() >= 0);
  }
  bool IsInteger() const { return Type() == Kind::INT64 || Type() == Kind::UINT64; }

  std::uint64_t Unsigned() const {
    if (Type() == Kind::UINT64) return element_.get_uint64().value_unsafe();
    return static_cast<std::uint64_t>(element_.get_int64().value_unsafe());
  }
  std::int64_t Signed() const {
    if (Type() == Kind::UINT64) return static_cast<std::int64_t>(element_.get_uint64().value_unsafe());
    return element_.get_int64().value_unsafe();
  }
  double Double() const {
    switch (Type()) {
      case Kind::INT64: return static_cast<double>(element_.get_int64().value_unsafe());
      case Kind::UINT64: return static_cast<double>(element_.get_uint64().value_unsafe());
      default: return element_.get_double().value_unsafe();
    }
  }
  bool Bool() const { return element_.get_bool().value_unsafe(); }
  std::string_view String() const { return element_.get_string().value_unsafe(); }
  // Written through nlohmann so that error lines read the same for both views.
  std::string NumberText() const {
    switch (Type()) {
      case Kind::INT64: return nlohmann::json(element_.get_int64().value_unsafe()).dump();
      case Kind::UINT64: return nlohmann::json(element_.get_uint64().value_unsafe()).dump();
      default: return nlohmann::json(Double()).dump();
    }
  }

  std::optional<SimdJsonView> Find(std::string_view key) const {
    // Locals, not temporaries: a range-for over a member of a temporary result
    // would outlive it.
    return FindIn(element_.get_object().value_unsafe(), key);
  }
  static std::optional<SimdJsonView> FindIn(simdjson::dom::object object, std::string_view key) {
    std::optional<SimdJsonView> found;
    for (const auto field : object)
      if (field.key == key) found = SimdJsonView(field.value);
    return found;
  }
  // The members found, by key index. Only a bit per key is cleared up front:
  // records are gathered for every object of a stage.
  template <size_t N>
  class Gathered {
   public:
    Gathered() {}
    std::optional<SimdJsonView> operator[](size_t i) const {
      if (!(present_ >> i & 1)) return std::nullopt;
      return SimdJsonView(values_[i].element);
    }

   private:
    friend class SimdJsonView;
    void Set(size_t i, simdjson::dom::element value) {
      ::new (&values_[i].element) simdjson::dom::element(value);
      present_ |= std::uint64_t{1} << i;
    }
    union Slot {
      Slot() {}
      simdjson::dom::element element;
    };
    static_assert(N <= 64 && std::is_trivially_copyable_v<simdjson::dom::element> &&
                  std::is_trivially_destructible_v<simdjson::dom::element>);
    std::array<Slot, N> values_;
    std::uint64_t present_ = 0;
  };
  // One pass over the members: each key is matched with one hash and one
  // comparison, and a later duplicate replaces an earlier one.
  template <size_t N>
  Gathered<N> Gather(const RecordKeys<N>& keys) const {
    Gathered<N> found;
    const simdjson::dom::object object = element_.get_object().value_unsafe();
    for (const auto field : object)
      if (const size_t i = keys.IndexOf(field.key); i < N) found.Set(i, field.value);
    return found;
  }
  bool FitsInt64(std::int64_t& out) const {
    // simdjson keeps only integers beyond the signed range as unsigned.
    if (Type() != Kind::INT64) return false;
    out = element_.get_int64().value_unsafe();
    return true;
  }
  bool AsNumber(double& out) const {
    switch (Type()) {
      case Kind::INT64: out = static_cast<double>(element_.get_int64().value_unsafe()); return true;
      case Kind::UINT64: out = static_cast<double>(element_.get_uint64().value_unsafe()); return true;
      case Kind::DOUBLE: out = element_.get_double().value_unsafe(); return true;
      default: return false;
    }
  }
  size_t Size() const {
    const simdjson::dom::array array = element_.get_array().value_unsafe();
    return array.size();
  }
  template <class F>
  void EachElement(F&& visit) const {
    const simdjson::dom::array array = element_.get_array().value_unsafe();
    size_t i = 0;
    for (const simdjson::dom::element element : array) visit(i++, SimdJsonView(element));
  }

 private:
  using Kind = simdjson::dom::element_type;
  Kind Type() const { return element_.type(); }

  simdjson::dom::element element_;
};

}  // namespace TrovikEditor
