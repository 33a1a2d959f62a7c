// Read-only views of a parsed JSON value with one interface for two parsers:
// nlohmann::json (records the store has already parsed) and simdjson's DOM
// (stage files read straight from their text, several times faster to parse).
//
// Both answer the number kinds the way nlohmann does: a non-negative integer
// is unsigned, a negative one signed, anything with a fraction or exponent is
// a float. A member looked up by key is the last one of that name, as nlohmann
// keeps the last of duplicate keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>
#include <simdjson.h>

namespace TrovikEditor {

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
  // The members of an object for several look-ups; nlohmann's own map serves.
  const NlohmannJsonView& Fields() const { return *this; }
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
  class FieldTable;
  FieldTable Fields() const;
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

// The members of one object gathered once, so that the several look-ups of a
// record's keys scan a small array instead of walking the parse tape each time.
class SimdJsonView::FieldTable {
 public:
  explicit FieldTable(simdjson::dom::object object) : object_(object) {
    for (const auto field : object) {
      if (count_ == kInline) {
        overflow_ = true;  // a large object is searched in place
        return;
      }
      entries_[count_++] = {field.key, field.value};
    }
  }
  std::optional<SimdJsonView> Find(std::string_view key) const {
    if (overflow_) return FindIn(object_, key);
    // From the end: the last of duplicate keys counts.
    for (size_t i = count_; i-- > 0;)
      if (SameKey(entries_[i].key, key)) return SimdJsonView(entries_[i].value);
    return std::nullopt;
  }

 private:
  // Most keys of a record differ in length or last letter, which settles them
  // without a call to compare the bytes.
  static bool SameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || (a.back() == b.back() && a == b));
  }

  struct Entry {
    std::string_view key;
    simdjson::dom::element value;
  };
  static constexpr size_t kInline = 16;

  simdjson::dom::object object_;
  Entry entries_[kInline];
  size_t count_ = 0;
  bool overflow_ = false;
};

inline SimdJsonView::FieldTable SimdJsonView::Fields() const {
  return FieldTable(element_.get_object().value_unsafe());
}

}  // namespace TrovikEditor
