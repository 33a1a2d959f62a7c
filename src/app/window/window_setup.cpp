/*
 * Resolves window options into start-up values: an explicit option wins, and an empty one falls
 * back to the environment, a default root or a network probe.
 */
#include "app/window/window_setup.h"

#include "app/runner/runner_options.h"
#include "backends/sdl/reachability.h"
#include "engine/locale.h"

namespace trovik::window {

platform::SystemLanguage LanguageOf(const WindowOptions& o) {
  return o.language.empty() ? SystemLanguageFromEnvironment() : SystemLanguageFromCode(o.language);
}

std::unique_ptr<sdl::FontCatalog> MakeFontCatalog(const WindowOptions& o) {
  std::optional<sdl::FontFace> preferred;
  if (!o.font.empty()) preferred = sdl::FontFace{o.font, o.fontIndex, o.font.filename().string()};
  return std::make_unique<sdl::FontCatalog>(preferred);
}

std::vector<std::filesystem::path> ContentRootsOf(const WindowOptions& o) {
  return o.contentRoots.empty() ? std::vector<std::filesystem::path>{runner::DefaultContentRoot()} : o.contentRoots;
}

bool OnlineOf(const WindowOptions& o) {
  if (o.online) return *o.online;
  // Probed only when the option is unset; any result other than NotReachable counts as online.
  return sdl::ProbeReachability() != platform::NetworkReachability::NotReachable;
}

}  // namespace trovik::window
