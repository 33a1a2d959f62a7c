// Read-only views of a parsed JSON value with one interface for two parsers:
// nlohmann::json (records the store has already parsed) and simdjson's DOM
// tape (stage files read straight from their text, several times faster to parse).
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
  // A value does not know where it lies in its document: whoever walks the
  // document keeps the path.
  static constexpr bool kKnowsItsPath = false;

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
  template <const auto& Keys, size_t N = std::remove_cvref_t<decltype(Keys)>::size()>
  Gathered<N> Gather() const {
    Gathered<N> found;
    for (size_t i = 0; i < N; ++i) {
      const auto it = json_->find(Keys.key(i));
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

// A value of a document simdjson's DOM parser has parsed, read straight from
// the parser's tape in simdjson's documented tape layout: one 64-bit word per
// value (its kind in the top byte), a second word holding a number's bits, an
// array or object word holding the index just past its closing word and its
// element count, and a string word the offset of its length and bytes in the
// string buffer. The DOM's own accessors return their results through memory
// and are not inlined, which made them most of the cost of decoding a stage.
class SimdJsonView {
 public:
  // The tape and string buffer of one parsed document.
  struct Document {
    const std::uint64_t* tape = nullptr;
    const std::uint8_t* strings = nullptr;
  };
  // The root value of the document `parser` parsed last (it follows the root word).
  static Document DocumentOf(const simdjson::dom::parser& parser) {
    return {parser.doc.tape.get(), parser.doc.string_buf.get()};
  }
  static SimdJsonView Root(const Document& document) { return SimdJsonView(document, document.tape + 1); }

  // A value's place in its document can be found again from the tape, so the
  // path need not be kept while the document is walked.
  static constexpr bool kKnowsItsPath = true;
  // Calls `key(name)` or `index(i)` for each step of the path from the root
  // down to this value: the member or element whose extent holds it, level by
  // level. Only for error lines, so it may walk whole lists.
  template <class OnKey, class OnIndex>
  void EachStepFromRoot(OnKey&& key, OnIndex&& index) const {
    for (const std::uint64_t* at = document_->tape + 1; at != word_;) {
      const char kind = static_cast<char>(*at >> 56);
      if (kind != '{' && kind != '[') return;
      const std::uint64_t* inner = nullptr;
      size_t i = 0;
      for (const std::uint64_t *member = at + 1, *end = document_->tape + static_cast<std::uint32_t>(*at) - 1;
           member < end; ++i) {
        const std::uint64_t* value = kind == '{' ? member + 1 : member;
        const std::uint64_t* next = After(value);
        if (word_ >= value && word_ < next) {
          inner = value;
          if (kind == '{') key(StringAt(member));
          else index(i);
          break;
        }
        member = next;
      }
      if (!inner) return;
      at = inner;
    }
  }

  bool IsNull() const { return Kind() == 'n'; }
  bool IsObject() const { return Kind() == '{'; }
  bool IsArray() const { return Kind() == '['; }
  bool IsString() const { return Kind() == '"'; }
  bool IsBool() const { return Kind() == 't' || Kind() == 'f'; }
  bool IsNumber() const { return IsInteger() || Kind() == 'd'; }
  bool IsUnsigned() const { return Kind() == 'u' || (Kind() == 'l' && Payload<std::int64_t>() >= 0); }
  bool IsInteger() const { return Kind() == 'l' || Kind() == 'u'; }

  std::uint64_t Unsigned() const { return Payload<std::uint64_t>(); }
  std::int64_t Signed() const { return Payload<std::int64_t>(); }
  double Double() const {
    switch (Kind()) {
      case 'l': return static_cast<double>(Payload<std::int64_t>());
      case 'u': return static_cast<double>(Payload<std::uint64_t>());
      default: return Payload<double>();
    }
  }
  bool Bool() const { return Kind() == 't'; }
  std::string_view String() const { return StringAt(word_); }
  // Written through nlohmann so that error lines read the same for both views.
  std::string NumberText() const {
    switch (Kind()) {
      case 'l': return nlohmann::json(Payload<std::int64_t>()).dump();
      case 'u': return nlohmann::json(Payload<std::uint64_t>()).dump();
      default: return nlohmann::json(Double()).dump();
    }
  }

  std::optional<SimdJsonView> Find(std::string_view key) const {
    std::optional<SimdJsonView> found;
    for (const std::uint64_t *at = word_ + 1, *end = Close(); at < end; at = After(at + 1))
      if (StringAt(at) == key) found = SimdJsonView(*document_, at + 1);
    return found;
  }
  // The members found, by key index. Only a bit per key is cleared up front:
  // records are gathered for every object of a stage.
  template <size_t N>
  class Gathered {
   public:
    std::optional<SimdJsonView> operator[](size_t i) const {
      if (!(present_ >> i & 1)) return std::nullopt;
      return SimdJsonView(*document_, values_[i]);
    }

   private:
    friend class SimdJsonView;
    explicit Gathered(const Document& document) : document_(&document) {}
    static_assert(N <= 64);
    const Document* document_;
    std::array<const std::uint64_t*, N> values_;  // where present_ has the bit
    std::uint64_t present_ = 0;
  };
  // One pass over the members: each key is matched with one hash and one
  // comparison, and a later duplicate replaces an earlier one.
  template <const auto& Keys, size_t N = std::remove_cvref_t<decltype(Keys)>::size()>
  [[gnu::always_inline]] Gathered<N> Gather() const {
    Gathered<N> found(*document_);
    for (const std::uint64_t *at = word_ + 1, *end = Close(); at < end; at = After(at + 1)) {
      if (const size_t i = Keys.IndexOf(StringAt(at)); i < N) {
        found.values_[i] = at + 1;
        found.present_ |= std::uint64_t{1} << i;
      }
    }
    return found;
  }
  bool FitsInt64(std::int64_t& out) const {
    // simdjson keeps only integers beyond the signed range as unsigned.
    if (Kind() != 'l') return false;
    out = Payload<std::int64_t>();
    return true;
  }
  bool AsNumber(double& out) const {
    switch (Kind()) {
      case 'l': out = static_cast<double>(Payload<std::int64_t>()); return true;
      case 'u': out = static_cast<double>(Payload<std::uint64_t>()); return true;
      case 'd': out = Payload<double>(); return true;
      default: return false;
    }
  }
  [[gnu::always_inline]] size_t Size() const {
    // The tape keeps a count only up to its saturated value; beyond, it is counted.
    if (const size_t count = *word_ >> 32 & kCountMask; count < kCountMask) [[likely]] return count;
    return CountElements();
  }
  // Calls `visit(index, element)` for each array element in order.
  template <class F>
  void EachElement(F&& visit) const {
    size_t i = 0;
    for (const std::uint64_t *at = word_ + 1, *end = Close(); at < end; at = After(at))
      visit(i++, SimdJsonView(*document_, at));
  }

 private:
  static constexpr std::uint64_t kCountMask = 0xFFFFFF;
  static constexpr std::uint64_t kValueMask = 0x00FFFFFFFFFFFFFF;

  SimdJsonView(const Document& document, const std::uint64_t* word) : word_(word), document_(&document) {}

  [[gnu::noinline]] size_t CountElements() const {
    size_t count = 0;
    for (const std::uint64_t *at = word_ + 1, *end = Close(); at < end; at = After(at)) ++count;
    return count;
  }

  [[gnu::always_inline]] char Kind() const { return static_cast<char>(*word_ >> 56); }
  // A number's bits are in the word after its own.
  template <class T>
  [[gnu::always_inline]] T Payload() const {
    static_assert(sizeof(T) == sizeof(std::uint64_t));
    T value;
    std::memcpy(&value, word_ + 1, sizeof value);
    return value;
  }
  // An array's or object's closing word.
  [[gnu::always_inline]] const std::uint64_t* Close() const {
    return document_->tape + static_cast<std::uint32_t>(*word_) - 1;
  }
  // The value after the one at `at`.
  [[gnu::always_inline]] const std::uint64_t* After(const std::uint64_t* at) const {
    const std::uint64_t word = *at;
    switch (static_cast<char>(word >> 56)) {
      case '[':
      case '{': return document_->tape + static_cast<std::uint32_t>(word);
      case 'l':
      case 'u':
      case 'd': return at + 2;
      default: return at + 1;
    }
  }
  [[gnu::always_inline]] std::string_view StringAt(const std::uint64_t* at) const {
    const std::uint8_t* text = document_->strings + (*at & kValueMask);
    std::uint32_t length;
    std::memcpy(&length, text, sizeof length);
    return {reinterpret_cast<const char*>(text + sizeof length), length};
  }

  const std::uint64_t* word_;  // the value's word on the tape
  const Document* document_;
};

}  // namespace TrovikEditor
