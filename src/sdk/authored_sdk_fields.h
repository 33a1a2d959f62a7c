// Reading the authored fields of one SDK asset object, for the asset loader.
// Every member read is marked; Finish reports members nobody read (a typo in
// a field name must not pass silently). The first problem is kept, worded with
// the member's name and never its value (assets hold SDK keys).
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/ad_mediation_sdk.h"

namespace Veltmor::SDKManagement::Runtime {

// SDK assets are flat (an adapter holds its units, nothing deeper), so their
// files are refused far below the general JSON nesting limit.
inline constexpr int kMaxSdkAssetDepth = 16;

struct ParsedAsset {
  std::optional<nlohmann::json> value;
  std::string error;  // "not valid JSON (line 3, column 7)", when refused
};

// Parses an asset file's text; never throws, never quotes the text.
ParsedAsset ParseAssetText(const std::string& text);

class AuthoredFields {
 public:
  explicit AuthoredFields(const nlohmann::json& object);

  // The "type" member's text; empty, with an error, when missing or not text.
  std::string Type();
  // Each reader leaves `out` unchanged when the member is absent.
  void String(const char* member, std::string& out);
  // A finite number of seconds above 0.
  void Seconds(const char* member, float& out);
  void NonNegativeInt(const char* member, int& out);
  void Bool(const char* member, bool& out);
  // 0..8, or the position's name ("BottomCenter").
  void Position(const char* member, trovik::platform::AdViewPosition& out);
  // [r, g, b, a], each 0..1.
  void Color(const char* member, trovik::platform::AdColor& out);
  // A member whose value is not read here.
  void Accept(const char* member);
  // The fields of a member holding an object; none when absent or null.
  std::optional<AuthoredFields> Nested(const char* member);

  void Fail(const char* member, const std::string& why);
  // Records the first member that no reader asked for.
  void Finish();

  bool failed() const { return !error_->empty(); }
  const std::string& error() const { return *error_; }

 private:
  AuthoredFields(const nlohmann::json& object, std::string prefix, std::shared_ptr<std::string> error);
  const nlohmann::json* Member(const char* member);

  const nlohmann::json* object_;
  std::string prefix_;  // "_interAd." inside a unit
  std::shared_ptr<std::string> error_;
  std::vector<std::string> read_;
};

}  // namespace Veltmor::SDKManagement::Runtime
