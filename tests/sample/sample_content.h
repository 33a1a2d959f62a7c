// The bundled sample game's stage list and shipped solutions, read from content/.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace trovik::sample {

namespace fs = std::filesystem;

inline nlohmann::json ReadContentJson(const std::string& rel) {
  std::ifstream f(fs::path(TROVIK_CONTENT_DIR) / rel, std::ios::binary);
  return nlohmann::json::parse(f, nullptr, false);
}

// The stage records of GameData.json, in play order ("Stages/stage001.json", ...).
inline std::vector<std::string> StageFiles() {
  std::vector<std::string> files;
  const auto data = ReadContentJson("GameData.json");
  if (data.is_object() && data.contains("levelDatas"))
    for (const auto& p : data["levelDatas"]) files.push_back(p.get<std::string>());
  return files;
}

// content/Solutions/*.txt, sorted by name.
inline std::vector<std::string> SolutionFiles() {
  std::vector<std::string> names;
  const fs::path dir = fs::path(TROVIK_CONTENT_DIR) / "Solutions";
  if (fs::is_directory(dir))
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".txt") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline std::string ReadText(const fs::path& file) {
  std::ifstream f(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace trovik::sample
