/*
 * Gives the fuzz targets their files, resource store and engine. Everything written goes below one
 * scratch directory, which the first ScratchDir call makes after sweeping away those of dead
 * processes. Store and SharedEngine build their object on first use, then reuse it with an emptied
 * cache, so an input written over the same path is read afresh.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>

#include "app/game_setup.h"
#include "backends/headless/headless_device.h"
#include "backends/headless/recording_audio.h"
#include "engine/log.h"

namespace trovik::fuzz {

namespace fs = std::filesystem;

namespace {

// Empty until ScratchDir has made the directory; that emptiness is the "not made yet" test.
fs::path& ScratchPath() {
  static fs::path path;
  return path;
}

void RemoveScratchDir() {
  std::error_code ec;
  if (!ScratchPath().empty()) fs::remove_all(ScratchPath(), ec);
}

constexpr std::string_view kScratchPrefix = "trovik-fuzz-";

// A process stopped by a finding cannot clean up after itself (the sanitizer's
// death callback belongs to libFuzzer, which writes the crash input there), so
// each new process removes the scratch directories of processes that are gone.
void RemoveOrphanedScratchDirs(const fs::path& temp) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(temp, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kScratchPrefix, 0) != 0) continue;
    // For "trovik-fuzz-4711-aB3dEf" the prefix is 12 long and the next dash is at 16, so four
    // characters are taken: "4711".
    const std::string pid =
        name.substr(kScratchPrefix.size(), name.find('-', kScratchPrefix.size()) - kScratchPrefix.size());
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (!fs::exists(fs::path("/proc") / pid, ec)) fs::remove_all(entry.path(), ec);
  }
}

}  // namespace

const fs::path& ScratchDir() {
  if (ScratchPath().empty()) {
    const fs::path temp = fs::temp_directory_path();
    RemoveOrphanedScratchDirs(temp);
    std::string templ = (temp / (std::string(kScratchPrefix) + std::to_string(getpid()) + "-XXXXXX")).string();
    // mkdtemp fills in the X's in place, so templ holds the real name afterwards.
    if (mkdtemp(templ.data()) == nullptr) Fail("cannot make a scratch directory");
    ScratchPath() = templ;
    // Registered after ScratchPath's static is built, so at exit the handler runs before that path
    // is destroyed.
    std::atexit(RemoveScratchDir);
  }
  return ScratchPath();
}

fs::path OverlayRoot() { return ScratchDir() / "content"; }

fs::path BundledContent() { return TROVIK_FUZZ_CONTENT_DIR; }

fs::path WriteFile(const fs::path& file, const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Also catches a failed create_directories, since the file then cannot be opened.
  if (!out) Fail("cannot write " + file.string());
  return file;
}

fs::path WriteContent(const std::string& contentPath, const std::uint8_t* data, std::size_t size) {
  return WriteFile(OverlayRoot() / contentPath, data, size);
}

void RemoveScratch(const fs::path& relative) {
  std::error_code ec;
  // The argument must be relative: joining an absolute path would discard the scratch directory.
  fs::remove_all(ScratchDir() / relative, ec);
}

void QuietLog() {
  Log::Get().SetKeepLines(false);
  Log::Get().Clear();
}

ResourceStore& Store() {
  static ResourceStore store({OverlayRoot(), BundledContent()});
  store.ClearCache();
  return store;
}

Engine& SharedEngine() {
  // The initializer runs once, so components are registered a single time, before the engine
  // exists.
  static std::unique_ptr<Engine> engine = [] {
    QuietLog();
    app::RegisterGameComponents();
    headless::HeadlessDevice::Settings settings;
    settings.dataDir = ScratchDir() / "data";
    fs::create_directories(settings.dataDir);
    EngineConfig config;
    config.contentRoots = {OverlayRoot(), BundledContent()};
    return std::make_unique<Engine>(config, EngineServices{std::make_shared<headless::HeadlessDevice>(settings),
                                                           std::make_shared<headless::RecordingAudio>()});
  }();
  engine->resources().ClearCache();
  return *engine;
}

void Fail(std::string_view what) {
  std::fprintf(stderr, "FUZZ INVARIANT BROKEN: %.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  // abort skips atexit handlers, so the scratch directory stays for a later process to sweep.
  std::abort();
}

}  // namespace trovik::fuzz
