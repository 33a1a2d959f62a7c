/*
 * Turns small JSON files into the typed objects behind initialisation, consent, ads and analytics,
 * and adds them to SdkAssets. LoadAuthoredSdkAssets runs LoadFolder for each of the four folders;
 * for each path ReadAssetFile yields a JSON object, and AuthoredFields wraps it. The "type" text
 * then picks the class inside a Make function, which asks for the fields that class knows. An
 * object is added only when no error was recorded, so a half-filled one never reaches SdkAssets,
 * and one bad file does not stop the others.
 */
#include "sdk/authored_sdk_assets.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "sdk/authored_sdk_fields.h"
#include "sdk/game_analytics_sdk_adapter.h"
#include "sdk/max_inter.h"
#include "sdk/max_mobile_ads_sdk_adapter.h"
#include "sdk/max_privacy_check_tool.h"
#include "sdk/max_reward.h"
#include "sdk/max_view_ads.h"
#include "sdk/provider_initializers.h"
#include "sdk/sdk_assets.h"

namespace Veltmor::SDKManagement::Runtime {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// An SDK asset is a few lines; anything much larger is not one.
constexpr std::uintmax_t kMaxAssetBytes = 64 * 1024;

// --- initialisers -------------------------------------------------------------------------

std::shared_ptr<SDKInitializer> MakeInitializer(AuthoredFields& f, const std::string& type, const std::string& name) {
  // Every field a type may carry has to be asked for in its branch, since Finish refuses a member
  // nobody read. A bad value does not end the branch: the object is still returned, and LoadFolder
  // drops it because the error is recorded.
  if (type == "MaxInitializer") {
    auto a = std::make_shared<MaxInitializer>(name);
    f.String("_sdkKey", a->_sdkKey);
    return a;
  }
  if (type == "GameAnalyticsInitializer") {
    auto a = std::make_shared<GameAnalyticsInitializer>(name);
    f.Accept("_gameAnalyticsObject");  // the SDK's own configured object; the SDK service carries it
    return a;
  }
  if (type == "FirebaseInitializer") {
    auto a = std::make_shared<FirebaseInitializer>(name);
    f.Seconds("_dependencyTimeoutSeconds", a->_dependencyTimeoutSeconds);
    return a;
  }
  if (type == "FaceBookInitializer") {
    auto a = std::make_shared<FaceBookInitializer>(name);
    f.Seconds("_initTimeoutSeconds", a->_initTimeoutSeconds);
    return a;
  }
  if (type == "AdjustInitializer") {
    auto a = std::make_shared<AdjustInitializer>(name);
    f.Accept("_adjustPrefab");  // as above
    return a;
  }
  if (type == "TenjinInitializer") {
    auto a = std::make_shared<TenjinInitializer>(name);
    f.String("_tenjinID", a->_tenjinID);
    return a;
  }
  f.Fail("type", "not an initialiser type");
  return nullptr;
}

// --- consent source -------------------------------------------------------------------------

std::shared_ptr<PrivacyCheckTool> MakeCheckTool(AuthoredFields& f, const std::string& type) {
  if (type == "MaxPrivacyCheckTool") {
    auto a = std::make_shared<MaxPrivacyCheckTool>();
    f.String("_sdkKey", a->_sdkKey);
    f.Seconds("_consentTimeoutSeconds", a->_consentTimeoutSeconds);
    return a;
  }
  f.Fail("type", "not a consent source type");
  return nullptr;
}

// --- ads adapter and its units ----------------------------------------------------------------

std::shared_ptr<InterAd> MakeInterUnit(AuthoredFields& f) {
  // When the unit's "type" is missing the text is empty, no branch matches, and the last Fail
  // changes nothing because "missing" was recorded first.
  const std::string type = f.Type();
  const bool interval = type == "MaxIntervalInter" || type == "GAMaxIntervalInter";
  if (interval) {
    std::shared_ptr<MaxIntervalInter> unit;
    if (type == "GAMaxIntervalInter")
      unit = std::make_shared<GAMaxIntervalInter>();
    else
      unit = std::make_shared<MaxIntervalInter>();
    f.NonNegativeInt("_interval", unit->_interval);
    f.Bool("_isWaitStart", unit->_isWaitStart);
    return unit;
  }
  // The plain units read no fields, so an "_interval" on a "MaxInter" is refused as unknown.
  if (type == "MaxInter") return std::make_shared<MaxInter>();
  if (type == "GAMaxInter") return std::make_shared<GAMaxInter>();
  f.Fail("type", "not an interstitial unit type");
  return nullptr;
}

std::shared_ptr<RewardAd> MakeRewardUnit(AuthoredFields& f) {
  const std::string type = f.Type();
  if (type == "MaxReward") return std::make_shared<MaxReward>();
  if (type == "GAMaxReward") return std::make_shared<GAMaxReward>();
  f.Fail("type", "not a rewarded unit type");
  return nullptr;
}

std::shared_ptr<BannarAd> MakeBannerUnit(AuthoredFields& f) {
  const std::string type = f.Type();
  std::shared_ptr<MaxBannar> unit;
  if (type == "MaxBannar")
    unit = std::make_shared<MaxBannar>();
  else if (type == "GAMaxBanner")
    unit = std::make_shared<GAMaxBanner>();
  // Null means that no name matched. The members left unread add no second error, as the first one
  // is kept.
  if (!unit) {
    f.Fail("type", "not a banner unit type");
    return nullptr;
  }
  f.Position("_bannerPosition", unit->_bannerPosition);
  f.Color("_backGroundColor", unit->_backGroundColor);
  return unit;
}

std::shared_ptr<MRecAd> MakeMRecUnit(AuthoredFields& f) {
  if (f.Type() != "MaxMRec") {
    f.Fail("type", "not a medium-rectangle unit type");
    return nullptr;
  }
  auto unit = std::make_shared<MaxMRec>();
  f.Position("_adViewPosition", unit->_adViewPosition);
  return unit;
}

// The nested fields share the parent's error text, so one bad member in a unit refuses the whole
// adapter. An absent or null member leaves out as the adapter's class set it.
template <class Unit, class Make>
void ReadUnit(AuthoredFields& f, const char* member, std::shared_ptr<Unit>& out, Make make) {
  if (auto unit = f.Nested(member)) {
    out = make(*unit);
    // The parent's Finish sees only the parent's own members, so the unit needs its own check,
    // after make has read it.
    unit->Finish();
  }
}

std::shared_ptr<MobileAdsSDKAdapter> MakeAdsAdapter(AuthoredFields& f, const std::string& type) {
  if (type != "MaxMobileAdsSDKAdapter") {
    f.Fail("type", "not an ads adapter type");
    return nullptr;
  }
  auto a = std::make_shared<MaxMobileAdsSDKAdapter>();
  // The ids of both platforms are read on either one, so a misspelt iOS member is also found on
  // Android.
  f.String("_androidInterID", a->_androidInterID);
  f.String("_androidBannerID", a->_androidBannerID);
  f.String("_androidRewardID", a->_androidRewardID);
  f.String("_androidMRecID", a->_androidMRecID);
  f.String("_iOSInterID", a->_iOSInterID);
  f.String("_iOSBannerID", a->_iOSBannerID);
  f.String("_iOSRewardID", a->_iOSRewardID);
  f.String("_iOSMRecID", a->_iOSMRecID);
  ReadUnit(f, "_interAd", a->_interAd, MakeInterUnit);
  ReadUnit(f, "_rewardAd", a->_rewardAd, MakeRewardUnit);
  ReadUnit(f, "_bannarAd", a->_bannarAd, MakeBannerUnit);
  ReadUnit(f, "_mRecAd", a->_mRecAd, MakeMRecUnit);
  return a;
}

// --- analytics adapter ------------------------------------------------------------------------

std::shared_ptr<AnalyticsSDKAdapter> MakeAnalyticsAdapter(AuthoredFields& f, const std::string& type) {
  if (type == "GameAnalyticsSDKAdapter") return std::make_shared<GameAnalyticsSDKAdapter>();
  f.Fail("type", "not an analytics adapter type");
  return nullptr;
}

// --- files ------------------------------------------------------------------------------------

// The content paths "<folder>/<name>.json" of every root, in the order described
// in the header.
std::vector<std::string> AssetPaths(const trovik::ResourceStore& store, const std::string& folder) {
  // The paths carry no root; Resolve finds the file later. With b.json and a.json in the first
  // root and c.json and b.json in the second, the folder "Ads" gives Ads/a.json, Ads/b.json,
  // Ads/c.json.
  std::vector<std::string> paths;
  std::set<std::string> taken;
  for (const auto& root : store.Roots()) {
    std::error_code ec;
    const fs::path dir = root / folder;
    if (!fs::is_directory(dir, ec)) continue;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      const std::string name = entry.path().filename().string();
      // Five is the length of ".json", so a file named just that is left out. The match is
      // case-sensitive: "Max.JSON" is passed over without a log line.
      if (name.size() > 5 && name.ends_with(".json") && name[0] != '.') names.push_back(name);
    }
    // Directory iteration has no set order, so the names are sorted by character code: "10.json"
    // comes before "2.json".
    std::sort(names.begin(), names.end());
    for (const auto& name : names)
      if (taken.insert(name).second) paths.push_back(folder + "/" + name);
  }
  return paths;
}

void ReportBadFile(const std::string& path, const std::string& why) {
  trovik::debug::LogError(fmt::format("SDK asset \"{0}\" skipped: {1}", path, why));
}

// The file's JSON object, or none after one error line.
std::optional<json> ReadAssetFile(trovik::ResourceStore& store, const std::string& path) {
  const std::optional<fs::path> file = store.Resolve(path);
  if (!file) return std::nullopt;  // the store has written its line
  std::error_code ec;
  if (!fs::is_regular_file(*file, ec)) {
    ReportBadFile(path, "not a regular file");
    return std::nullopt;
  }
  // file_size has to come first, as it sets ec. The limit is inclusive: 65536 bytes pass and 65537
  // do not. Checking here keeps a huge file out of memory.
  if (fs::file_size(*file, ec) > kMaxAssetBytes || ec) {
    ReportBadFile(path, fmt::format("larger than {0} bytes", kMaxAssetBytes));
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // An empty file passes this test and goes to the parser as empty text.
  if (!in.is_open() || in.bad()) {
    ReportBadFile(path, "cannot be read");
    return std::nullopt;
  }
  ParsedAsset parsed = ParseAssetText(buffer.str());
  if (!parsed.value) {
    ReportBadFile(path, parsed.error);
    return std::nullopt;
  }
  if (!parsed.value->is_object()) {
    ReportBadFile(path, "not a JSON object");
    return std::nullopt;
  }
  return std::move(parsed.value);
}

template <class Asset, class Make>
void LoadFolder(trovik::Engine& engine, const char* folder, Make make, AuthoredSdkAssetCount& count) {
  for (const std::string& path : AssetPaths(engine.resources(), folder)) {
    std::optional<json> object = ReadAssetFile(engine.resources(), path);
    if (!object) {
      ++count.skipped;
      continue;
    }
    // fields keeps a pointer to this object, so the object has to stay in place for as long as
    // fields is in use.
    AuthoredFields fields(*object);
    const std::string name = fs::path(path).stem().string();
    std::shared_ptr<Asset> asset;
    const std::string type = fields.Type();
    // With no usable type the factory is not called and asset stays null. Finish has to come after
    // make, because only then are the known members marked as read.
    if (!fields.failed()) asset = make(fields, type, name);
    fields.Finish();
    if (fields.failed() || !asset) {
      ReportBadFile(path, fields.error());
      ++count.skipped;
      continue;
    }
    SdkAssets::Add<Asset>(folder, std::move(asset));
    ++count.loaded;
  }
}

}  // namespace

// One count runs through all four folders, so it holds totals. Each path constant names both the
// content folder and the place in SdkAssets. The lambdas drop the asset name, which only the
// initialisers take.
AuthoredSdkAssetCount LoadAuthoredSdkAssets(trovik::Engine& engine) {
  AuthoredSdkAssetCount count;
  LoadFolder<SDKInitializer>(engine, SdkAssets::InitializePath, MakeInitializer, count);
  LoadFolder<PrivacyCheckTool>(
      engine, SdkAssets::PrivacyPath,
      [](AuthoredFields& f, const std::string& type, const std::string&) { return MakeCheckTool(f, type); }, count);
  LoadFolder<MobileAdsSDKAdapter>(
      engine, SdkAssets::AdsPath,
      [](AuthoredFields& f, const std::string& type, const std::string&) { return MakeAdsAdapter(f, type); }, count);
  LoadFolder<AnalyticsSDKAdapter>(
      engine, SdkAssets::AnalyticsPath,
      [](AuthoredFields& f, const std::string& type, const std::string&) { return MakeAnalyticsAdapter(f, type); },
      count);
  return count;
}

}  // namespace Veltmor::SDKManagement::Runtime
