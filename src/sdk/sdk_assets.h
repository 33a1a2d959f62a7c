// The SDK-management layer's authored assets (initialisers, the consent
// source, the ads and analytics adapters), found by resource path and type.
//
// A build (or a backend, or a test) provides the assets it carries before the
// start-up scene runs; the start-up sequence loads every asset of a type under
// a path, in the order in which they were provided. A path with no asset of the
// asked type yields an empty list: the corresponding piece is simply absent.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Veltmor::SDKManagement::Runtime {

class SdkAssets {
 public:
  // Resource paths the start-up sequence reads.
  static constexpr const char* InitializePath = "Initialize";
  static constexpr const char* PrivacyPath = "Privacy";
  static constexpr const char* AdsPath = "Ads";
  static constexpr const char* AnalyticsPath = "Analytics";

  // Adds an asset of type T under `path`, after those already there.
  template <class T>
  static void Add(const std::string& path, std::shared_ptr<T> asset) {
    if (asset) entries()[path].push_back({std::type_index(typeid(T)), std::move(asset)});
  }

  // Every asset provided as type T under `path`, in the order provided.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(const std::string& path) {
    std::vector<std::shared_ptr<T>> found;
    auto it = entries().find(path);
    if (it == entries().end()) return found;
    for (const auto& entry : it->second)
      if (entry.type == std::type_index(typeid(T))) found.push_back(std::static_pointer_cast<T>(entry.asset));
    return found;
  }

  // Drops every asset (tests, a developer reset).
  static void Clear() { entries().clear(); }

 private:
  struct Entry {
    std::type_index type;
    std::shared_ptr<void> asset;
  };
  static std::map<std::string, std::vector<Entry>>& entries() {
    static std::map<std::string, std::vector<Entry>> all;
    return all;
  }
};

}  // namespace Veltmor::SDKManagement::Runtime
