// Reads the SDK layer's authored assets from the content and adds them to
// SdkAssets, so that the start-up sequence finds them under its four paths.
//
// Every "*.json" file directly under a content folder "Initialize", "Privacy",
// "Ads" or "Analytics" is one asset: a JSON object whose "type" member names
// the asset type and whose other members are its authored fields (see
// docs/sdk-assets.md). Folders are read in every content root, in root order;
// within a folder files go in file-name order, and a file name already taken
// by an earlier root is that root's (the overlay rule of the resource store).
// The asset's name, as log lines show it, is the file name without ".json".
//
// A file that cannot be read or is not valid JSON, an unknown type, an unknown
// member or a member of the wrong kind: one error line naming the file and
// the member, and the asset is skipped. No value is ever written to the log
// (the assets hold the SDK keys).
#pragma once

namespace trovik {
class Engine;
}

namespace Veltmor::SDKManagement::Runtime {

struct AuthoredSdkAssetCount {
  int loaded = 0;
  int skipped = 0;
};

// Adds the assets behind those already in SdkAssets; call once per launch,
// before the start-up scene runs (after SdkAssets::Clear on a reset).
AuthoredSdkAssetCount LoadAuthoredSdkAssets(trovik::Engine& engine);

}  // namespace Veltmor::SDKManagement::Runtime
