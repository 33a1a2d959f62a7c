// trovik in a browser: the game on a page's canvas (src/backends/web), started
// once the page's file system holds the content and the saved data is read.
//
// The page's address may carry: lang=CODE (the device language; default the
// browser's), dev=1 (a development build), step=fixed (every frame 1/60 s, for
// tests), seed=N.
#include <emscripten.h>
#include <emscripten/console.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "app/web/web_game.h"
#include "backends/web/web_page.h"
#include "engine/log.h"

namespace {

std::unique_ptr<trovik::web::WebGame> g_game;
std::string g_answer;

}  // namespace

// Test hooks the page calls (see tests/web/).
extern "C" EMSCRIPTEN_KEEPALIVE const char* trovik_web_state() {
  g_answer = g_game ? g_game->StateJson() : "{}";
  return g_answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* trovik_web_node(const char* nameOrPath) {
  double x = 0, y = 0;
  g_answer = g_game && g_game->NodeOnPage(nameOrPath, x, y) ? "[" + std::to_string(x) + "," + std::to_string(y) + "]"
                                                             : "null";
  return g_answer.c_str();
}

int main() {
  using namespace trovik;
  // Lines go to the browser's console, as the desktop window's go to standard error.
  Log::Get().SetKeepLines(false);
  Log::Get().AddSink([](const LogLine& line) {
    const std::string text = std::string(1, LogLevelLetter(line.level)) + " " + line.text;
    if (line.level == LogLevel::Error)
      emscripten_console_error(text.c_str());
    else if (line.level == LogLevel::Warning)
      emscripten_console_warn(text.c_str());
    else
      emscripten_console_log(text.c_str());
  });

  web::WebGameOptions options;
  options.language = web::WebPage::Language();
  options.developmentBuild = web::WebPage::QueryParameter("dev") == "1";
  options.fixedStep = web::WebPage::QueryParameter("step") == "fixed";
  const std::string seed = web::WebPage::QueryParameter("seed");
  options.seed = seed.empty() ? static_cast<std::uint32_t>(std::time(nullptr))
                              : static_cast<std::uint32_t>(std::strtoul(seed.c_str(), nullptr, 10));
  g_game = std::make_unique<web::WebGame>(options);
  g_game->Start();
  // The runtime stays alive for the page's frame loop.
  emscripten_exit_with_live_runtime();
  return 0;
}
