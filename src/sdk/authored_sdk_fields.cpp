/*
 * Parses an asset's text and hands out its members one by one, checking kind and range before a
 * value is written. Each reader goes through Member, which notes the name in read_, and Finish
 * then compares that list with the members present, so it has to run after the last reader.
 * Problems go to Fail, which keeps the first. Nested objects get a reader of their own that shares
 * the same error text, so a failure at either level shows in failed() on both.
 */
#include "sdk/authored_sdk_fields.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "engine/json_text.h"

namespace Veltmor::SDKManagement::Runtime {

using nlohmann::json;
namespace platform = trovik::platform;

namespace {

// The index is the value cast to AdViewPosition, so the order has to match that enum:
// "BottomCenter" is 7, the same as writing 7 in the file.
constexpr std::array<const char*, 9> kPositionNames = {"TopLeft",    "TopCenter",    "TopRight",
                                                       "Centered",   "CenterLeft",   "CenterRight",
                                                       "BottomLeft", "BottomCenter", "BottomRight"};

}  // namespace

// Exactly one half of the result is meant for use: value on success, error text on refusal.
ParsedAsset ParseAssetText(const std::string& text) {
  ParsedAsset parsed;
  trovik::ParsedJson json = trovik::ParseJsonText(text, kMaxSdkAssetDepth);
  if (json.ok()) {
    parsed.value = std::move(json.value);
    return parsed;
  }
  // The parser's own words may quote the text it stopped at: only the place is given.
  const auto& error = *json.error;
  parsed.error = error.tooDeep ? trovik::NestingDetail(kMaxSdkAssetDepth)
                               : fmt::format("not valid JSON (line {0}, column {1})", error.line, error.column);
  return parsed;
}

AuthoredFields::AuthoredFields(const json& object) : AuthoredFields(object, "", std::make_shared<std::string>()) {}

// Only the address of the JSON object is kept, so the object has to outlive this reader and those
// made from it by Nested.
AuthoredFields::AuthoredFields(const json& object, std::string prefix, std::shared_ptr<std::string> error)
    : object_(&object), prefix_(std::move(prefix)), error_(std::move(error)) {}

// A bad "_interval" inside "_interAd" reads: field "_interAd._interval": expected a whole number.
void AuthoredFields::Fail(const char* member, const std::string& why) {
  if (error_->empty()) *error_ = fmt::format("field \"{0}{1}\": {2}", prefix_, member, why);
}

// The name is marked before the lookup, so a member of the wrong kind still counts as read and
// Finish does not call it unknown.
const json* AuthoredFields::Member(const char* member) {
  if (std::find(read_.begin(), read_.end(), member) == read_.end()) read_.emplace_back(member);
  if (!object_->is_object()) return nullptr;
  const auto it = object_->find(member);
  return it == object_->end() ? nullptr : &*it;
}

std::string AuthoredFields::Type() {
  const json* value = Member("type");
  if (!value) {
    Fail("type", "missing");
    return {};
  }
  if (!value->is_string()) {
    Fail("type", "expected text");
    return {};
  }
  return value->get<std::string>();
}

// Null is a wrong kind here, not an absent member. The kind is tested before get, which would
// throw on a mismatch; the other readers do the same.
void AuthoredFields::String(const char* member, std::string& out) {
  const json* value = Member(member);
  if (!value) return;
  if (!value->is_string()) return Fail(member, "expected text");
  out = value->get<std::string>();
}

void AuthoredFields::Seconds(const char* member, float& out) {
  const json* value = Member(member);
  if (!value) return;
  if (!value->is_number()) return Fail(member, "expected a number of seconds");
  const double seconds = value->get<double>();
  // Zero is refused and 3600 is accepted.
  if (!std::isfinite(seconds) || seconds <= 0 || seconds > 3600) return Fail(member, "expected 0 < seconds <= 3600");
  out = static_cast<float>(seconds);
}

void AuthoredFields::NonNegativeInt(const char* member, int& out) {
  const json* value = Member(member);
  if (!value) return;
  if (!value->is_number_integer()) return Fail(member, "expected a whole number");
  // A value stored as floating point, such as 5.0, was refused above. An unsigned value too large
  // for long long turns negative here and fails the range test.
  const auto number = value->get<long long>();
  if (number < 0 || number > 24 * 3600) return Fail(member, "expected a whole number from 0 to 86400");
  out = static_cast<int>(number);
}

void AuthoredFields::Bool(const char* member, bool& out) {
  const json* value = Member(member);
  if (!value) return;
  if (!value->is_boolean()) return Fail(member, "expected true or false");
  out = value->get<bool>();
}

void AuthoredFields::Position(const char* member, platform::AdViewPosition& out) {
  const json* value = Member(member);
  if (!value) return;
  if (value->is_number_integer()) {
    const auto number = value->get<long long>();
    if (number < 0 || number >= static_cast<long long>(kPositionNames.size()))
      return Fail(member, "expected a position from 0 to 8");
    out = static_cast<platform::AdViewPosition>(number);
    return;
  }
  if (value->is_string()) {
    // Names match exactly, including case. An unknown one leaves the loop and meets the same error
    // as a value of a wrong kind.
    const std::string name = value->get<std::string>();
    for (std::size_t i = 0; i < kPositionNames.size(); ++i) {
      if (name == kPositionNames[i]) {
        out = static_cast<platform::AdViewPosition>(i);
        return;
      }
    }
  }
  Fail(member, "expected a position (0 to 8 or a name such as \"BottomCenter\")");
}

void AuthoredFields::Color(const char* member, platform::AdColor& out) {
  const json* value = Member(member);
  if (!value) return;
  if (!value->is_array() || value->size() != 4) return Fail(member, "expected [r, g, b, a]");
  // The channels are collected first, so a bad fourth number leaves out untouched instead of half
  // changed.
  float channels[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const json& c = (*value)[i];
    if (!c.is_number() || !std::isfinite(c.get<double>()) || c.get<double>() < 0 || c.get<double>() > 1)
      return Fail(member, "expected four numbers from 0 to 1");
    channels[i] = static_cast<float>(c.get<double>());
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
}

void AuthoredFields::Accept(const char* member) { (void)Member(member); }

std::optional<AuthoredFields> AuthoredFields::Nested(const char* member) {
  const json* value = Member(member);
  // Unlike in the other readers, null counts as absent, so a file can state that it has no such
  // unit.
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_object()) {
    Fail(member, "expected an object with a \"type\"");
    return std::nullopt;
  }
  // The child starts with an empty read_ of its own and therefore needs its own Finish call.
  return AuthoredFields(*value, prefix_ + member + ".", error_);
}

void AuthoredFields::Finish() {
  if (!object_->is_object()) return;
  for (const auto& [key, value] : object_->items()) {
    if (std::find(read_.begin(), read_.end(), key) == read_.end()) {
      // The name is shown only when it is a plausible field name.
      const bool plain = key.size() <= 40 && std::all_of(key.begin(), key.end(), [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                         });
      // An empty key counts as plain. In the other branch the prefix loses its final dot, so
      // "_interAd." is shown as "_interAd".
      if (plain)
        Fail(key.c_str(), "unknown field");
      else if (error_->empty())
        *error_ = prefix_.empty() ? "a member that is not a field name"
                                  : fmt::format("a member of \"{0}\" that is not a field name",
                                                prefix_.substr(0, prefix_.size() - 1));
      return;
    }
  }
}

}  // namespace Veltmor::SDKManagement::Runtime
