// What every fuzz target shares: a private scratch directory for the files a
// reader is given, the bundled content behind it, and one engine on the
// headless backend.
//
// Readers of outside data take content paths or files, so a target writes the
// input under the scratch directory's content root (searched before the
// bundled content, as a stage pack is) and calls the reader as the game does.
// The scratch directory is made once per process and removed at exit; one left
// by a process a finding stopped is removed by the next process. Nothing is
// written to the source tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/resources.h"

namespace trovik::fuzz {

// The process's scratch directory.
const std::filesystem::path& ScratchDir();
// The overlay content root under it, searched before the bundled content.
std::filesystem::path OverlayRoot();
// The bundled content (read only).
std::filesystem::path BundledContent();

// Writes the bytes to a file, making its directories; returns the file.
std::filesystem::path WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);
// The same at a content path under the overlay root.
std::filesystem::path WriteContent(const std::string& contentPath, const std::uint8_t* data, std::size_t size);
// Removes a directory under the scratch directory (files a reader set aside).
void RemoveScratch(const std::filesystem::path& relative);

// A store over the overlay and the bundled content, with an empty cache.
ResourceStore& Store();
// One engine for the process (data directory under the scratch directory),
// game components registered, its store's cache emptied on each call. Log
// lines are not kept, so a long run does not grow.
Engine& SharedEngine();

// Log lines are not kept (call once per process when no engine is used).
void QuietLog();

// Stops the run with a message: a broken invariant, found like a crash.
[[noreturn]] void Fail(std::string_view what);

// The input as text.
inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace trovik::fuzz
