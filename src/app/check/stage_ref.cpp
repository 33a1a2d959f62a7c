/*
 * Turns each command-line argument into StageRef entries, trying its meanings in a fixed order:
 * "all", a number, a directory, a file on disk, then a content path. The stage list is read from
 * the game data through a ResourceStore built over the roots, so the roots passed in decide which
 * records are seen. For "all" and for a directory, the listed stages are followed by a walk over
 * stage-change steps, which adds connected stages the list does not name. The first argument that
 * fails ends the whole resolve with an error text and no stages.
 */
#include "app/check/stage_ref.h"

#include <algorithm>
#include <charconv>
#include <set>

#include <fmt/format.h>

#include "stage/level_loader.h"
#include "stage/trovik_event.h"

namespace trovik::check {

namespace fs = std::filesystem;

// Tells two cases apart: none when the record is absent, unreadable or no object, but an empty
// list when the object holds no levelDatas array.
std::optional<std::vector<std::string>> ReadStageList(ResourceStore& store) {
  if (!store.Exists(kGameDataPath)) return std::nullopt;
  const RecordHandle record = store.LoadRecord(kGameDataPath);
  if (!record || !record->json.is_object()) return std::nullopt;
  std::vector<std::string> out;
  const auto it = record->json.find("levelDatas");
  if (it == record->json.end() || !it->is_array()) return out;
  // A non-string entry becomes an empty string, since skipping it would shift the index of each
  // later stage.
  for (const auto& entry : *it) out.push_back(entry.is_string() ? entry.get<std::string>() : std::string());
  return out;
}

namespace {

// Recurses to any depth and knows a step by its _event number alone, so it depends on no
// particular nesting of states and lists.
void CollectConnections(const nlohmann::json& node, std::vector<std::string>& out) {
  if (node.is_array()) {
    for (const auto& e : node) CollectConnections(e, out);
    return;
  }
  if (!node.is_object()) return;
  const auto kind = node.find("_event");
  if (kind != node.end() && kind->is_number_integer() &&
      kind->get<std::int64_t>() == static_cast<int>(TrovikEditor::TrovikEvent::ステージ変更)) {
    const auto strings = node.find("_stringResources");
    if (strings != node.end() && strings->is_array() && !strings->empty() && (*strings)[0].is_string()) {
      const std::string path = TrovikEditor::LevelLoader::ContentPathOf((*strings)[0].get<std::string>());
      if (!path.empty() && std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
    }
  }
  for (const auto& [key, value] : node.items())
    if (value.is_structured()) CollectConnections(value, out);
}

bool IsIndex(const std::string& text, int& index) {
  // Nine characters at most keep the value inside a 32-bit int: 999999999 fits, while a ten-digit
  // number may not.
  if (text.empty() || text.size() > 9) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
  return ec == std::errc() && end == text.data() + text.size();
}

// The content path of a file on disk, if it lies under one of the roots.
std::optional<std::string> ContentPathOfFile(const fs::path& file, const std::vector<fs::path>& roots) {
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(file, ec);
  if (ec) return std::nullopt;
  for (const auto& root : roots) {
    const fs::path canonicalRoot = fs::weakly_canonical(root, ec);
    if (ec) continue;
    const fs::path relative = canonical.lexically_relative(canonicalRoot);
    // A first component of ".." means the file lies outside this root, and an empty result means
    // no relative path exists; either way the next root is tried.
    if (relative.empty() || *relative.begin() == "..") continue;
    return relative.generic_string();
  }
  return std::nullopt;
}

// Every stage of the list, then the connected stages reachable from them.
bool AddAllStages(const std::vector<fs::path>& roots, const std::string& argument, std::vector<StageRef>& out,
                  std::string& error) {
  ResourceStore store(roots);
  const auto list = ReadStageList(store);
  if (!list) {
    error = fmt::format("{}: no readable {} in the content roots", argument, kGameDataPath);
    return false;
  }
  std::set<std::string> seen;
  std::vector<std::string> pending;
  for (size_t i = 0; i < list->size(); ++i) {
    out.push_back({argument, static_cast<int>(i), (*list)[i], roots});
    // A stage listed twice keeps both entries, each with its own index, but is queued only once
    // for the walk.
    if (seen.insert((*list)[i]).second) pending.push_back((*list)[i]);
  }
  while (!pending.empty()) {
    const std::string path = pending.back();
    pending.pop_back();
    if (path.empty() || !store.Exists(path)) continue;
    const RecordHandle record = store.LoadRecord(path);
    if (!record) continue;
    for (const auto& connected : ConnectedStagePaths(record->json)) {
      // Marking the path before following it ends the walk when stages link back (A to B to A),
      // and keeps a listed stage from being added again without its index.
      if (!seen.insert(connected).second || !store.Exists(connected)) continue;
      out.push_back({argument, std::nullopt, connected, roots});
      pending.push_back(connected);
    }
  }
  return true;
}

std::optional<int> IndexInList(const std::vector<std::string>& list, const std::string& path) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == path) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace

std::vector<std::string> ConnectedStagePaths(const nlohmann::json& record) {
  std::vector<std::string> out;
  CollectConnections(record, out);
  return out;
}

std::optional<std::vector<StageRef>> ResolveStages(const std::vector<std::string>& arguments,
                                                   const std::vector<fs::path>& roots, std::string& error) {
  std::vector<StageRef> out;
  for (const auto& argument : arguments) {
    int index = 0;
    if (argument == "all") {
      if (!AddAllStages(roots, argument, out, error)) return std::nullopt;
      continue;
    }
    if (IsIndex(argument, index)) {
      ResourceStore store(roots);
      const auto list = ReadStageList(store);
      if (!list) {
        error = fmt::format("stage {}: no readable {} in the content roots", argument, kGameDataPath);
        return std::nullopt;
      }
      // IsIndex also accepts a minus sign; the cast turns -1 into a huge value, so this one test
      // rejects both ends.
      if (static_cast<size_t>(index) >= list->size()) {
        error = fmt::format("stage {} is not in the stage list ({} stages)", argument, list->size());
        return std::nullopt;
      }
      out.push_back({argument, index, (*list)[static_cast<size_t>(index)], roots});
      continue;
    }
    std::error_code ec;
    if (fs::is_directory(argument, ec)) {
      std::vector<fs::path> withRoot{argument};
      // The directory goes first and is not repeated if it is already among the roots.
      for (const auto& r : roots)
        if (!fs::equivalent(r, argument, ec)) withRoot.push_back(r);
      if (!AddAllStages(withRoot, argument, out, error)) return std::nullopt;
      continue;
    }
    std::optional<std::string> contentPath;
    if (fs::is_regular_file(argument, ec)) {
      contentPath = ContentPathOfFile(argument, roots);
      if (!contentPath) {
        error = fmt::format("{} is not under a content root (give its root with --content)", argument);
        return std::nullopt;
      }
    } else {
      ResourceStore store(roots);
      if (ResourceStore::IsSafePath(argument) && store.Exists(argument)) contentPath = argument;
    }
    if (!contentPath) {
      error = fmt::format("{} is no stage index, stage file, content path, content root or \"all\"", argument);
      return std::nullopt;
    }
    ResourceStore store(roots);
    std::optional<int> listed;
    // A stage outside the list is still accepted; its reference just carries no index.
    if (const auto list = ReadStageList(store)) listed = IndexInList(*list, *contentPath);
    out.push_back({argument, listed, *contentPath, roots});
  }
  return out;
}

}  // namespace trovik::check
