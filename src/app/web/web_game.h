// The game on a browser page: the engine with the game wired in as on the
// desktop (game_setup.h), the web backend's device, sound, storage and links,
// the test SDK providers, and a frame per animation frame of the page.
//
// Start-up waits for the saved data to come from IndexedDB, then loads the
// start-up scene. The page's hidden, focus and closing events are the game's
// pause, focus and quit notifications.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/sdk_launch.h"
#include "backends/headless/sdk_call_log.h"
#include "backends/sdl/frame_renderer.h"
#include "backends/web/web_audio.h"
#include "backends/web/web_device.h"
#include "backends/web/web_page.h"
#include "backends/web/web_storage.h"
#include "engine/engine.h"
#include "engine/life.h"

namespace trovik::web {

struct WebGameOptions {
  std::filesystem::path contentRoot = "/content";
  std::filesystem::path fontDir = "/fonts";
  std::filesystem::path dataDir = "/data";
  std::string language;  // a language tag; empty: English
  bool developmentBuild = false;
  bool fixedStep = false;  // every frame 1/60 s of game time (tests)
  std::uint32_t seed = 0;
};

class WebGame : public PageListener {
 public:
  explicit WebGame(WebGameOptions options);
  ~WebGame() override;

  // Reads the saved data, then starts the game and its frame loop.
  void Start();
  // One frame: input, the engine's step, sound, drawing.
  void Frame();

  // Test and tool hooks, read from the page.
  std::string StateJson() const;
  // A shown node's centre in CSS pixels of the page; false when none is shown.
  bool NodeOnPage(const std::string& nameOrPath, double& x, double& y) const;

  void OnGesture() override;
  void OnVisibility(bool hidden) override;
  void OnFocus(bool focused) override;
  void OnOnline(bool online) override;
  void OnBack() override;
  void OnPageHide() override;

 private:
  void MakeEngine();

  WebGameOptions options_;
  WebStorage storage_;
  std::shared_ptr<headless::SdkCallLog> calls_;
  std::unique_ptr<runner::SdkLaunch> sdk_;
  std::shared_ptr<WebDevice> device_;
  std::shared_ptr<WebAudio> audio_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<WebPage> page_;
  std::unique_ptr<sdl::FrameRenderer> renderer_;
  std::vector<std::uint32_t> frame_;
  Life life_;
  double lastFrameMs_ = 0;
  bool hidden_ = false;
  bool quit_ = false;
  std::uint64_t frames_ = 0;
};

}  // namespace trovik::web
