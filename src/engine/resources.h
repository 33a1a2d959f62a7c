// Shared authored resources and the store that loads them.
//
// A resource is loaded once and shared; handles compare by identity, so two
// references to the same picture are equal exactly when they name the same
// loaded resource. Content paths are relative to a content root and use "/".
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace trovik {

// A picture. Its pixel size is read from the file header when it is loaded;
// pixels themselves are decoded only by whoever needs them (a renderer, a mask
// test) through DecodeRgba.
struct Sprite {
  std::string path;            // content path, as authored ("Stages/door.png")
  std::filesystem::path file;  // the file it was loaded from
  int width = 0;
  int height = 0;
  // Decodes the picture into tightly packed RGBA8 rows, top row first.
  // Empty on a decoding failure and for a picture past the size limits
  // (engine/picture_file.h).
  std::vector<unsigned char> DecodeRgba() const;
};

struct AudioClip {
  std::string path;
  std::filesystem::path file;
};

struct Font {
  std::string path;
  std::filesystem::path file;
};

// A parsed JSON record (stage, game data, language resource, scene).
struct Record {
  std::string path;
  std::filesystem::path file;
  nlohmann::json json;
};

using SpriteHandle = std::shared_ptr<const Sprite>;
using AudioClipHandle = std::shared_ptr<const AudioClip>;
using FontHandle = std::shared_ptr<const Font>;
using RecordHandle = std::shared_ptr<const Record>;

class ResourceStore {
 public:
  ResourceStore() = default;
  explicit ResourceStore(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}

  // Roots are searched in order: the first root holding a path wins, so a stage
  // pack given before the bundled content overlays it.
  void AddRoot(std::filesystem::path root);
  const std::vector<std::filesystem::path>& Roots() const { return roots_; }

  // Every loader returns null when the path is empty, refused or missing, or the
  // file cannot be read; all but the empty path write one error line naming the path.
  // A picture is also refused when its header is unreadable, it is cut short or
  // past the size limits (engine/picture_file.h); a sound when it holds no
  // samples or its header is past the limits (engine/sound_file.h); a record when it is not JSON or nests past
  // the depth limit (engine/json_text.h).
  SpriteHandle LoadSprite(const std::string& path);
  AudioClipHandle LoadAudioClip(const std::string& path);
  FontHandle LoadFont(const std::string& path);
  RecordHandle LoadRecord(const std::string& path);

  // Whether a content path may be used at all: relative, no "..", no empty or
  // "." segments, no backslash or drive letter. Writes no line.
  static bool IsSafePath(const std::string& path);
  // The file a content path resolves to in the first root that holds it, or none.
  // Refuses unsafe paths and paths that resolve (through links) outside the root,
  // with an error line.
  std::optional<std::filesystem::path> Resolve(const std::string& path);
  // Same search without the error lines for a missing file (an unsafe path is
  // still reported): for callers that probe optional content.
  bool Exists(const std::string& path);

  // Drops every cached resource (handles held elsewhere stay valid).
  void ClearCache();

  // For a batch tool whose content does not change while it runs (the stage
  // checker builds one scene thousands of times): each path is looked up on
  // disk once and its answer, found or missing, reused. Unsafe paths and
  // missing files still write their lines each time. Off by default, so the
  // game sees files that appear or go while it runs.
  void SetLookupsMemoised(bool on);

 private:
  std::optional<std::filesystem::path> Find(const std::string& path, bool reportMissing);
  // The roots searched in order; `refused` when a found file may not be used
  // (its line written).
  std::optional<std::filesystem::path> Search(const std::string& path, bool& refused);

  std::vector<std::filesystem::path> roots_;
  std::unordered_map<std::string, SpriteHandle> sprites_;
  std::unordered_map<std::string, AudioClipHandle> clips_;
  std::unordered_map<std::string, FontHandle> fonts_;
  std::unordered_map<std::string, RecordHandle> records_;
  bool memoised_ = false;
  // A path's answer: the resolved file, or none when no root holds it.
  std::unordered_map<std::string, std::optional<std::filesystem::path>> lookups_;
};

}  // namespace trovik
