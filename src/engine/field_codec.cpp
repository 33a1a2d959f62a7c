/*
 * Converts JSON values to component members and back, with one Read and Write pair per member
 * type. Scalars check the JSON kind themselves, vectors and colours go through ReadNumbers, and
 * resource handles through ReadResource, so the message wording and the handling of empty values
 * stay the same across a group. References and action bindings are resolved against the scene
 * through FieldContext::FindNode and the component registry, so the nodes and components they name
 * must already exist when they are read. Action lists sit on top of the rest: their arguments
 * reuse the int and node codecs, and their element paths come from ElementPath.
 */
#include "engine/field_codec.h"

#include <climits>
#include <cstdint>

#include <fmt/format.h>

#include "engine/component_registry.h"
#include "engine/json_keys.h"

namespace trovik {

using nlohmann::json;

// Returns `path` itself, so the result is good only until the next call with the same buffer. For
// nested lists each level needs its own buffer, because the outer one is the `list` of the inner:
// "a[1]" then gives "a[1][0]".
const std::string& ElementPath(const std::string& list, size_t index, std::string& path) {
  path.assign(list);
  AppendIndex(path, index);
  return path;
}

// Objects and arrays are named by kind only, since their dump could be huge. Other values are
// shown as JSON text, so a string appears with its quotes.
std::string ExpectedMessage(std::string_view expected, const json& got) {
  std::string shown;
  if (got.is_object()) {
    shown = "an object";
  } else if (got.is_array()) {
    shown = "an array";
  } else {
    shown = got.dump();
    // A dump of 41 or more characters is cut to 37 plus the three dots, so at most 40 are shown.
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
  }
  return fmt::format("expected {}, got {}", expected, shown);
}

namespace {

// The is_string test has to come before get_ref, which throws when the value holds another type.
bool IsEmptyReference(const json& j) { return j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty()); }

// Reads `count` numbers (between minCount and the size of `out`) from an array.
bool ReadNumbers(const json& j, float* out, size_t minCount, size_t maxCount, std::string_view typeName,
                 FieldContext& context, const std::string& where) {
  // The size is checked against `maxCount` before anything is written, which keeps the copy below
  // inside `out`. Every element is also checked first, so a bad one leaves `out` untouched.
  bool ok = j.is_array() && j.size() >= minCount && j.size() <= maxCount;
  for (size_t i = 0; ok && i < j.size(); ++i) ok = j[i].is_number();
  if (!ok) {
    context.Error(where, ExpectedMessage(typeName, j));
    return false;
  }
  // Only the authored elements are written; the rest keep what the caller put there. A colour
  // given as [1, 0, 0] therefore keeps the alpha of 1 that its reader starts with.
  for (size_t i = 0; i < j.size(); ++i) out[i] = j[i].get<float>();
  return true;
}

// A "#rrggbb" or "#rrggbbaa" colour.
bool ParseHexColor(const std::string& text, Color& out) {
  // The lengths include the '#': 7 for three channels, 9 for four.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  // Starts opaque white, so the alpha stays 1 when only six digits are given.
  float channels[4] = {1, 1, 1, 1};
  // Channel i has its two digits at 1 + 2i and 2 + 2i. With length 7 the loop ends after i = 2,
  // with length 9 after i = 3. In "#ff8000", i = 1 reads "80", which is 128, and 128 / 255 is
  // about 0.502.
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    unsigned value = 0;
    for (size_t k = 1 + i * 2; k < 3 + i * 2; ++k) {
      const char c = text[k];
      value <<= 4;
      if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
      else return false;
    }
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  // Assigned only once every digit has been accepted, so a malformed colour leaves `out` as it
  // was.
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

// A content path. Missing files get one line here, naming where the path was
// authored; the store's own line covers files that exist but do not load.
template <class Handle, class Load>
bool ReadResource(const json& j, Handle& out, FieldContext& context, const std::string& where, std::string_view what,
                  Load load) {
  // An empty reference is a valid value meaning none: it clears the handle and counts as success.
  if (IsEmptyReference(j)) {
    out = nullptr;
    return true;
  }
  if (!j.is_string()) {
    context.Error(where, ExpectedMessage(fmt::format("{} (a content path)", what), j));
    return false;
  }
  const std::string& path = j.get_ref<const std::string&>();
  if (!context.resources().Exists(path)) {
    context.Error(where, fmt::format("no {} \"{}\"", what, path));
    return false;
  }
  // Loaded into a local first, so a failed load does not replace the handle the member already
  // has.
  Handle loaded = load(context.resources(), path);
  if (!loaded) {
    context.Error(where, fmt::format("{} \"{}\" cannot be loaded", what, path));
    return false;
  }
  out = std::move(loaded);
  return true;
}

// Writes the path a resource was loaded by. A null handle becomes JSON null, which ReadResource
// reads back as none.
template <class Handle>
json WriteResource(const Handle& h) {
  return h ? json(h->path) : json(nullptr);
}

}  // namespace

// --- scalars ------------------------------------------------------------------

std::string FieldCodec<bool>::TypeName() { return "bool"; }
// Takes only JSON true and false; 0, 1 and "true" are errors.
bool FieldCodec<bool>::Read(const json& j, bool& out, FieldContext& context, const std::string& where) {
  if (!j.is_boolean()) {
    context.Error(where, ExpectedMessage("bool", j));
    return false;
  }
  out = j.get<bool>();
  return true;
}
json FieldCodec<bool>::Write(const bool& value) { return value; }

std::string FieldCodec<int>::TypeName() { return "int"; }
bool FieldCodec<int>::Read(const json& j, int& out, FieldContext& context, const std::string& where) {
  // Tests how the number is stored, not its value: 3 passes, while 3.0 is a floating-point number
  // in JSON and is refused.
  if (!j.is_number_integer()) {
    context.Error(where, ExpectedMessage("int", j));
    return false;
  }
  // Non-negative integers from parsed text are stored as unsigned 64-bit, so they must be compared
  // as such. Read as signed, 18446744073709551615 would turn into -1 and seem to fit. The check is
  // needed because get<int> converts without a range check: 4294967296 would silently become 0.
  const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                                           : j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX;
  if (!fits) {
    context.Error(where, fmt::format("{} is out of the range of int", j.dump()));
    return false;
  }
  out = j.get<int>();
  return true;
}
json FieldCodec<int>::Write(const int& value) { return value; }

std::string FieldCodec<float>::TypeName() { return "float"; }
// Integers are accepted too, so an authored 3 reads as 3.0.
bool FieldCodec<float>::Read(const json& j, float& out, FieldContext& context, const std::string& where) {
  if (!j.is_number()) {
    context.Error(where, ExpectedMessage("float", j));
    return false;
  }
  out = j.get<float>();
  return true;
}
json FieldCodec<float>::Write(const float& value) { return value; }

std::string FieldCodec<double>::TypeName() { return "double"; }
bool FieldCodec<double>::Read(const json& j, double& out, FieldContext& context, const std::string& where) {
  if (!j.is_number()) {
    context.Error(where, ExpectedMessage("double", j));
    return false;
  }
  out = j.get<double>();
  return true;
}
json FieldCodec<double>::Write(const double& value) { return value; }

std::string FieldCodec<std::string>::TypeName() { return "string"; }
// An empty string is an ordinary value here, unlike in the resource and reference codecs, where it
// means none.
bool FieldCodec<std::string>::Read(const json& j, std::string& out, FieldContext& context, const std::string& where) {
  if (!j.is_string()) {
    context.Error(where, ExpectedMessage("string", j));
    return false;
  }
  out = j.get<std::string>();
  return true;
}
json FieldCodec<std::string>::Write(const std::string& value) { return value; }

// --- vectors and colours --------------------------------------------------------

std::string FieldCodec<Vec2>::TypeName() { return "Vec2"; }
bool FieldCodec<Vec2>::Read(const json& j, Vec2& out, FieldContext& context, const std::string& where) {
  float v[2] = {0, 0};
  if (!ReadNumbers(j, v, 2, 2, "Vec2 ([x, y])", context, where)) return false;
  out = {v[0], v[1]};
  return true;
}
// Braces around plain numbers build a JSON array; the library makes an object only when every
// element is a pair that starts with a string.
json FieldCodec<Vec2>::Write(const Vec2& value) { return {value.x, value.y}; }

std::string FieldCodec<Vec3>::TypeName() { return "Vec3"; }
bool FieldCodec<Vec3>::Read(const json& j, Vec3& out, FieldContext& context, const std::string& where) {
  float v[3] = {0, 0, 0};
  // With two numbers authored, z keeps the 0 set above.
  if (!ReadNumbers(j, v, 2, 3, "Vec3 ([x, y] or [x, y, z])", context, where)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}
json FieldCodec<Vec3>::Write(const Vec3& value) { return {value.x, value.y, value.z}; }

std::string FieldCodec<Color>::TypeName() { return "Color"; }
bool FieldCodec<Color>::Read(const json& j, Color& out, FieldContext& context, const std::string& where) {
  // A string can only be the hex form, so it never falls through to the array form, and a
  // malformed one gets a message about hex colours.
  if (j.is_string()) {
    if (ParseHexColor(j.get_ref<const std::string&>(), out)) return true;
    context.Error(where, ExpectedMessage("Color (\"#rrggbb\" or \"#rrggbbaa\")", j));
    return false;
  }
  float v[4] = {1, 1, 1, 1};
  if (!ReadNumbers(j, v, 3, 4, "Color ([r, g, b] or [r, g, b, a])", context, where)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}
// Always writes four numbers, so a colour authored as hex or without alpha comes back as [r, g, b,
// a].
json FieldCodec<Color>::Write(const Color& value) { return {value.r, value.g, value.b, value.a}; }

// --- resources ------------------------------------------------------------------

std::string FieldCodec<SpriteHandle>::TypeName() { return "sprite"; }
// The lambda picks the store's loader for this type; the checks and messages are shared in
// ReadResource. The other resource codecs follow the same pattern.
bool FieldCodec<SpriteHandle>::Read(const json& j, SpriteHandle& out, FieldContext& context, const std::string& where) {
  return ReadResource(j, out, context, where, "sprite",
                      [](ResourceStore& store, const std::string& path) { return store.LoadSprite(path); });
}
json FieldCodec<SpriteHandle>::Write(const SpriteHandle& value) { return WriteResource(value); }

std::string FieldCodec<AudioClipHandle>::TypeName() { return "audio clip"; }
bool FieldCodec<AudioClipHandle>::Read(const json& j, AudioClipHandle& out, FieldContext& context,
                                       const std::string& where) {
  return ReadResource(j, out, context, where, "audio clip",
                      [](ResourceStore& store, const std::string& path) { return store.LoadAudioClip(path); });
}
json FieldCodec<AudioClipHandle>::Write(const AudioClipHandle& value) { return WriteResource(value); }

std::string FieldCodec<FontHandle>::TypeName() { return "font"; }
bool FieldCodec<FontHandle>::Read(const json& j, FontHandle& out, FieldContext& context, const std::string& where) {
  return ReadResource(j, out, context, where, "font",
                      [](ResourceStore& store, const std::string& path) { return store.LoadFont(path); });
}
json FieldCodec<FontHandle>::Write(const FontHandle& value) { return WriteResource(value); }

std::string FieldCodec<RecordHandle>::TypeName() { return "record"; }
bool FieldCodec<RecordHandle>::Read(const json& j, RecordHandle& out, FieldContext& context, const std::string& where) {
  return ReadResource(j, out, context, where, "record",
                      [](ResourceStore& store, const std::string& path) { return store.LoadRecord(path); });
}
json FieldCodec<RecordHandle>::Write(const RecordHandle& value) { return WriteResource(value); }

// --- references -----------------------------------------------------------------

std::string FieldCodec<Ref<Node>>::TypeName() { return "node reference"; }
// The reference is replaced only after the node is found; an unknown path is an error and leaves
// the old one in place.
bool FieldCodec<Ref<Node>>::Read(const json& j, Ref<Node>& out, FieldContext& context, const std::string& where) {
  if (IsEmptyReference(j)) {
    out.reset();
    return true;
  }
  if (!j.is_string()) {
    context.Error(where, ExpectedMessage("node reference (a node path)", j));
    return false;
  }
  const std::string& path = j.get_ref<const std::string&>();
  Node* node = context.FindNode(path);
  if (!node) {
    context.Error(where, fmt::format("no node \"{}\"", path));
    return false;
  }
  out = node->ref();
  return true;
}
// A reference that no longer points at a node is written as null, the same as one that was never
// set.
json FieldCodec<Ref<Node>>::Write(const Ref<Node>& value) { return value ? json(value->Path()) : json(nullptr); }

// Works on a plain Component pointer and an `accepts` callback so that the search is compiled
// once, not for each component type. `out` is null after a failure as well, so callers must go by
// the return value to tell that from an empty reference.
bool ReadComponentReference(const json& j, FieldContext& context, const std::string& where, std::type_index wanted,
                            bool (*accepts)(const Component&), Component*& out) {
  out = nullptr;
  if (IsEmptyReference(j)) return true;
  std::string wantedName = context.registry().NameOf(wanted);
  // NameOf can give an empty name, in which case the messages fall back to a general phrase.
  if (wantedName.empty()) wantedName = "component of the field's type";

  std::string path;
  std::string typeName;
  std::string nodeWhere = where;
  // A plain string gives only the path; `typeName` stays empty, and that selects the search by
  // field type further down.
  if (j.is_string()) {
    path = j.get<std::string>();
  } else if (j.is_object() && j.contains("node") && j["node"].is_string() && j.contains("component") &&
             j["component"].is_string() && j.size() == 2) {
    path = j["node"].get<std::string>();
    typeName = j["component"].get<std::string>();
    nodeWhere = where + ".node";
    // An empty node path means none in this form too, and the component name is then not checked.
    if (path.empty()) return true;
  } else {
    context.Error(where, ExpectedMessage("component reference (a node path or {\"node\": path, \"component\": type})", j));
    return false;
  }

  Node* node = context.FindNode(path);
  if (!node) {
    context.Error(nodeWhere, fmt::format("no node \"{}\"", path));
    return false;
  }
  // Without a type name, the first component in the node's own order that fits the field wins, so
  // reordering components can change what the reference resolves to.
  if (typeName.empty()) {
    for (const auto& c : node->components()) {
      if (accepts(*c)) {
        out = c.get();
        return true;
      }
    }
    context.Error(where, fmt::format("node \"{}\" has no {}", path, wantedName));
    return false;
  }
  const ComponentType* type = context.registry().FindType(typeName);
  if (!type) {
    context.Error(where + ".component", fmt::format("unknown component type \"{}\"", typeName));
    return false;
  }
  // Only the first instance of the named type is considered. If it does not fit the field's type,
  // the read fails there and later components are not tried.
  for (const auto& c : node->components()) {
    if (!type->isInstance(*c)) continue;
    if (!accepts(*c)) {
      context.Error(where + ".component", fmt::format("{} is not a {}", typeName, wantedName));
      return false;
    }
    out = c.get();
    return true;
  }
  context.Error(where + ".component", fmt::format("node \"{}\" has no {}", path, typeName));
  return false;
}

// --- action lists -----------------------------------------------------------------

namespace {

// The authored argument converted to what the handler takes. `binding` is the
// binding's path; the argument's own (binding + ".arg") is made only when used.
bool ReadHandlerArgument(const json* j, const HandlerInfo& handler, const std::string& typeName, HandlerArgument& out,
                         FieldContext& context, const std::string& binding) {
  // A missing "arg" and an explicit null are treated alike.
  const bool absent = j == nullptr || j->is_null();
  const auto where = [&] { return binding + ".arg"; };
  // Returns false so that each case can report and leave in one statement. `j` may be null here,
  // which is why it is dumped only when not absent.
  const auto wrong = [&] {
    context.Error(where(), fmt::format("{}.{} takes {}, got {}", typeName, handler.name,
                                       DescribeArgKind(handler.argKind), absent ? std::string("none") : j->dump()));
    return false;
  };
  switch (handler.argKind) {
    // A handler without a parameter refuses any authored argument, so a leftover value is reported
    // and not dropped.
    case HandlerArgKind::None:
      if (!absent) return wrong();
      out = std::monostate{};
      return true;
    case HandlerArgKind::Bool:
      if (absent || !j->is_boolean()) return wrong();
      out = j->get<bool>();
      return true;
    // The kind is tested here so that the message names the handler; the int codec then adds the
    // range check, with its own message.
    case HandlerArgKind::Int: {
      if (absent || !j->is_number_integer()) return wrong();
      int value = 0;
      if (!FieldCodec<int>::Read(*j, value, context, where())) return false;
      out = value;
      return true;
    }
    // Whole numbers are accepted, as in the float codec.
    case HandlerArgKind::Float:
      if (absent || !j->is_number()) return wrong();
      out = j->get<float>();
      return true;
    case HandlerArgKind::String:
      if (absent || !j->is_string()) return wrong();
      out = j->get<std::string>();
      return true;
    // An empty path is refused here, although a Ref<Node> field would take it as none: a handler
    // that takes a node must be given one.
    case HandlerArgKind::Node: {
      if (absent || !j->is_string() || j->get_ref<const std::string&>().empty()) return wrong();
      Ref<Node> node;
      if (!FieldCodec<Ref<Node>>::Read(*j, node, context, where())) return false;
      out = node;
      return true;
    }
  }
  // Reached only if `argKind` holds a value that no case covers.
  return wrong();
}

// Resolves in the order target node, component type, component on that node, handler, argument,
// since each step needs the result of the one before. The first failure ends the read with one
// error, and `out` is not touched until everything has succeeded.
bool ReadBinding(const json& j, HandlerBinding& out, FieldContext& context, const std::string& where) {
  if (!j.is_object()) {
    context.Error(where, ExpectedMessage("binding ({\"target\", \"component\", \"handler\", \"arg\"})", j));
    return false;
  }
  // One pass over the binding's keys; the required ones come first.
  static constexpr KeyNames<4> kKeys = {"target", "component", "handler", "arg"};
  const Keys values(j, kKeys);
  // An unknown key is reported, but the binding is still read and can succeed.
  values.ForEachUnknown([&](const std::string& key) { context.Error(where + "." + key, "unknown key"); });
  // Checks only the first three names, so the order of `kKeys` matters: "arg" is last because it
  // may be absent.
  for (size_t k = 0; k < 3; ++k) {
    if (!values[k]) {
      context.Error(where, fmt::format("missing \"{}\"", kKeys[k]));
      return false;
    }
    if (!values[k]->is_string()) {
      context.Error(fmt::format("{}.{}", where, kKeys[k]), ExpectedMessage("string", *values[k]));
      return false;
    }
  }
  const std::string& path = values[0]->get_ref<const std::string&>();
  const std::string& typeName = values[1]->get_ref<const std::string&>();
  const std::string& handlerName = values[2]->get_ref<const std::string&>();

  Node* node = context.FindNode(path);
  if (!node) {
    context.Error(where + ".target", fmt::format("no node \"{}\"", path));
    return false;
  }
  const ComponentRegistry& registry = context.registry();
  const ComponentType* type = registry.FindType(typeName);
  if (!type) {
    context.Error(where + ".component", fmt::format("unknown component type \"{}\"", typeName));
    return false;
  }
  Component* target = nullptr;
  // As in component references, the first instance on the node is taken, so a binding cannot pick
  // out a second component of the same type.
  for (const auto& c : node->components()) {
    if (type->isInstance(*c)) {
      target = c.get();
      break;
    }
  }
  if (!target) {
    context.Error(where + ".component", fmt::format("node \"{}\" has no {}", path, typeName));
    return false;
  }
  auto handler = registry.FindHandler(*target, handlerName, type);
  if (!handler) {
    context.Error(where + ".handler", fmt::format("{} has no handler \"{}\"", typeName, handlerName));
    return false;
  }
  HandlerArgument argument;
  // `values[3]` is null when "arg" was not authored; ReadHandlerArgument decides whether that is
  // allowed for this handler.
  if (!ReadHandlerArgument(values[3], *handler, typeName, argument, context, where)) return false;

  // The target is held together with the component's life object, and the names are kept as
  // authored so that Write can give them back.
  out.target = Ref<Component>(target, target->life());
  out.component = typeName;
  out.handler = handlerName;
  out.argument = std::move(argument);
  out.resolved = std::move(handler);
  return true;
}

// One overload per kind of argument, so that a bool is written as true or false and not as a
// number.
json WriteArgument(const HandlerArgument& argument) {
  struct Write {
    json operator()(std::monostate) const { return nullptr; }
    json operator()(bool b) const { return b; }
    json operator()(int i) const { return i; }
    json operator()(float f) const { return f; }
    json operator()(const std::string& s) const { return s; }
    json operator()(const Ref<Node>& n) const { return n ? json(n->Path()) : json(nullptr); }
  };
  return std::visit(Write{}, argument);
}

}  // namespace

std::string FieldCodec<ActionList>::TypeName() { return "action list"; }

// Authored bindings replace the list's bindings; listeners added by code stay.
bool FieldCodec<ActionList>::Read(const json& j, ActionList& out, FieldContext& context, const std::string& where) {
  if (!j.is_array()) {
    context.Error(where, ExpectedMessage("action list (an array of bindings)", j));
    return false;
  }
  // Cleared only after the array check, so a value of the wrong kind leaves the existing bindings
  // alone. From here on the old ones are gone even if some elements fail.
  out.ClearBindings();
  bool allRead = true;
  std::string at;
  for (size_t i = 0; i < j.size(); ++i) {
    HandlerBinding binding;
    // A bad binding is left out, not replaced by a default. With the second of three bad, the list
    // ends up with two bindings and Read returns false, while the error paths still use the
    // authored index.
    if (ReadBinding(j[i], binding, context, ElementPath(where, i, at)))
      out.AddBinding(std::move(binding));
    else
      allRead = false;
  }
  return allRead;
}

json FieldCodec<ActionList>::Write(const ActionList& value) {
  json array = json::array();
  for (const HandlerBinding& b : value.bindings()) {
    // Pairs that each start with a string make this a JSON object. A target that is gone is
    // written as null.
    json entry = {{"target", b.target ? json(b.target->node().Path()) : json(nullptr)},
                  {"component", b.component},
                  {"handler", b.handler}};
    // "arg" is left out for a handler without an argument, matching how such a binding is
    // authored.
    if (!std::holds_alternative<std::monostate>(b.argument)) entry["arg"] = WriteArgument(b.argument);
    array.push_back(std::move(entry));
  }
  return array;
}

}  // namespace trovik
