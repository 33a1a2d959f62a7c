#include "engine/resources.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <system_error>

#include <stb_image.h>

#include "engine/json_text.h"
#include "engine/log.h"
#include "engine/picture_file.h"
#include "engine/sound_file.h"

namespace trovik {

namespace fs = std::filesystem;

namespace {

// Content paths come from authored data; quote them so that odd characters
// (a NUL, a newline, a quote) show up in the log instead of corrupting the line.
std::string Quoted(std::string_view path) {
  std::string out = "\"";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte == 0) {
      out += "\\0";
    } else if (byte < 0x20 || byte == 0x7f) {
      out += fmt::format("\\x{:02x}", byte);
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

// Why a content path may not be used, or null when it is a plain relative path.
const char* UnsafePathReason(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return "contains a NUL character";
  if (path.front() == '/') return "absolute path";
  if (path.find('\\') != std::string_view::npos) return "contains a backslash";
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (path.size() >= 2 && isLetter(path[0]) && path[1] == ':') return "names a drive";
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    const std::string_view segment =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (segment.empty()) return "empty segment";
    if (segment == "..") return "leaves the content root";
    if (segment == ".") return "'.' segment";
    if (slash == std::string_view::npos) return nullptr;
    start = slash + 1;
  }
}

// Both paths canonical. A file is inside the root when it lies strictly below it.
bool LiesBelow(const fs::path& file, const fs::path& root) {
  const fs::path relative = file.lexically_relative(root);
  if (relative.empty() || relative == ".") return false;
  return *relative.begin() != "..";
}

std::string RootList(const std::vector<fs::path>& roots) {
  if (roots.empty()) return "no content roots";
  std::string list;
  for (const fs::path& root : roots) {
    if (!list.empty()) list += ", ";
    list += root.string();
  }
  return list;
}

// Audio clips and fonts are decoded by the backend that plays or renders them;
// loading only makes sure the file is there and can be opened.
bool CheckReadable(const std::string& path, const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) {
    debug::LogError(fmt::format("Resource cannot be read: {} ({})", Quoted(path), file.string()));
    return false;
  }
  if (in.peek() == std::ifstream::traits_type::eof()) {
    debug::LogError(fmt::format("Resource file is empty: {} ({})", Quoted(path), file.string()));
    return false;
  }
  return true;
}

// Returns the cached resource for a path, or makes it and caches it when it
// loads. Failures are not cached: the error line is written again on the next
// try, and a file that appears later (a stage pack download) is picked up.
template <class T, class Make>
std::shared_ptr<const T> LoadOnce(std::unordered_map<std::string, std::shared_ptr<const T>>& cache,
                                  const std::string& path, Make make) {
  if (path.empty()) return nullptr;
  if (const auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<const T> loaded = make();
  if (loaded) cache.emplace(path, loaded);
  return loaded;
}

}  // namespace

std::vector<unsigned char> Sprite::DecodeRgba() const {
  // The file may have changed since it was loaded: it is checked again.
  int w = 0;
  int h = 0;
  return DecodePictureRgba(file, w, h);
}

void ResourceStore::AddRoot(fs::path root) {
  roots_.push_back(std::move(root));
  lookups_.clear();
}

bool ResourceStore::IsSafePath(const std::string& path) {
  return !path.empty() && UnsafePathReason(path) == nullptr;
}

std::optional<fs::path> ResourceStore::Resolve(const std::string& path) { return Find(path, true); }

bool ResourceStore::Exists(const std::string& path) {
  // A memoised answer is looked at where it is kept, not copied out.
  if (memoised_ && IsSafePath(path))
    if (const auto it = lookups_.find(path); it != lookups_.end()) return it->second.has_value();
  return Find(path, false).has_value();
}

void ResourceStore::ClearCache() {
  sprites_.clear();
  clips_.clear();
  fonts_.clear();
  records_.clear();
  lookups_.clear();
}

void ResourceStore::SetLookupsMemoised(bool on) {
  memoised_ = on;
  lookups_.clear();
}

std::optional<fs::path> ResourceStore::Find(const std::string& path, bool reportMissing) {
  if (path.empty()) return std::nullopt;
  if (const char* reason = UnsafePathReason(path)) {
    debug::LogError(fmt::format("Resource path refused ({}): {}", reason, Quoted(path)));
    return std::nullopt;
  }
  std::optional<fs::path> found;
  if (const auto it = lookups_.find(path); memoised_ && it != lookups_.end()) {
    found = it->second;
  } else {
    bool refused = false;
    found = Search(path, refused);
    if (refused) return std::nullopt;
    if (memoised_) lookups_.emplace(path, found);
  }
  if (!found && reportMissing) {
    debug::LogError(fmt::format("Resource not found: {} (searched: {})", Quoted(path), RootList(roots_)));
  }
  return found;
}

std::optional<fs::path> ResourceStore::Search(const std::string& path, bool& refused) {
  for (const fs::path& root : roots_) {
    const fs::path candidate = root / path;
    std::error_code ec;
    // status follows links, so a dangling link counts as absent from this root.
    if (!fs::is_regular_file(fs::status(candidate, ec))) continue;
    // The lexical checks keep the path inside the root; a link inside the
    // content could still point anywhere, so compare the resolved locations.
    refused = true;
    const fs::path canonicalRoot = fs::weakly_canonical(root, ec);
    if (ec) {
      debug::LogError(fmt::format("Resource root cannot be resolved: {} ({}) for {}", root.string(),
                                  ec.message(), Quoted(path)));
      return std::nullopt;
    }
    const fs::path canonicalFile = fs::weakly_canonical(candidate, ec);
    if (ec) {
      debug::LogError(fmt::format("Resource path cannot be resolved: {} in {} ({})", Quoted(path),
                                  root.string(), ec.message()));
      return std::nullopt;
    }
    if (!LiesBelow(canonicalFile, canonicalRoot)) {
      debug::LogError(fmt::format("Resource path refused (resolves outside the content root {}): {} -> {}",
                                  root.string(), Quoted(path), canonicalFile.string()));
      return std::nullopt;
    }
    refused = false;
    return canonicalFile;
  }
  return std::nullopt;
}

SpriteHandle ResourceStore::LoadSprite(const std::string& path) {
  return LoadOnce(sprites_, path, [&]() -> SpriteHandle {
    const auto file = Find(path, true);
    if (!file) return nullptr;
    // Reads the header only; pixels are decoded on demand by DecodeRgba.
    const PictureInfo info = ProbePicture(*file);
    if (!info.ok()) {
      debug::LogError(
          fmt::format("Resource is not a readable picture: {} ({}): {}", Quoted(path), file->string(), info.refusal));
      return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->path = path;
    sprite->file = *file;
    sprite->width = info.width;
    sprite->height = info.height;
    return sprite;
  });
}

AudioClipHandle ResourceStore::LoadAudioClip(const std::string& path) {
  return LoadOnce(clips_, path, [&]() -> AudioClipHandle {
    const auto file = Find(path, true);
    if (!file || !CheckReadable(path, *file)) return nullptr;
    if (const std::string refusal = SoundRefusal(*file); !refusal.empty()) {
      debug::LogError(
          fmt::format("Resource is not a playable sound: {} ({}): {}", Quoted(path), file->string(), refusal));
      return nullptr;
    }
    return std::make_shared<AudioClip>(AudioClip{path, *file});
  });
}

FontHandle ResourceStore::LoadFont(const std::string& path) {
  return LoadOnce(fonts_, path, [&]() -> FontHandle {
    const auto file = Find(path, true);
    if (!file || !CheckReadable(path, *file)) return nullptr;
    return std::make_shared<Font>(Font{path, *file});
  });
}

RecordHandle ResourceStore::LoadRecord(const std::string& path) {
  return LoadOnce(records_, path, [&]() -> RecordHandle {
    const auto file = Find(path, true);
    if (!file) return nullptr;
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (!in.is_open() || in.bad()) {
      debug::LogError(fmt::format("Resource cannot be read: {} ({})", Quoted(path), file->string()));
      return nullptr;
    }
    const std::string text = std::move(buffer).str();
    auto record = std::make_shared<Record>();
    record->path = path;
    record->file = *file;
    ParsedJson parsed = ParseJsonText(text);
    if (!parsed.ok()) {
      debug::LogError(fmt::format("Malformed JSON in record {} (line {}, column {}): {}", Quoted(path),
                                  parsed.error->line, parsed.error->column, parsed.error->detail));
      return nullptr;
    }
    record->json = std::move(parsed.value);
    return record;
  });
}

}  // namespace trovik
