#include "backends/sdl/sdl_runtime.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <atomic>
#include <thread>

namespace trovik::sdl {

std::string LastSdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "unknown SDL error";
}

SdlRuntime::SdlRuntime(std::uint32_t subsystems) {
  if (SDL_Init(subsystems) != 0) {
    error_ = LastSdlError();
    return;
  }
  ok_ = true;
  imgOk_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  ttfOk_ = TTF_Init() == 0;
  if (!ttfOk_) error_ = LastSdlError();
}

namespace {

// Joined at the latest when the program's statics go (a joinable thread
// would end the program there).
struct AudioCloser : std::thread {
  using std::thread::operator=;
  ~AudioCloser() {
    if (joinable()) join();
  }
};
AudioCloser g_audioCloser;
std::atomic<bool> g_audioClosed{true};
// Tests and fuzz targets open the sound device without a runtime: a closing
// thread left running is waited for at exit (a joinable std::thread destroyed
// there ends the process through std::terminate).
struct JoinAudioCloserAtExit {
  ~JoinAudioCloserAtExit() {
    if (g_audioCloser.joinable()) g_audioCloser.join();
  }
} g_joinAudioCloserAtExit;

}  // namespace

void CloseAudioInBackground(std::function<void()> close) {
  FinishAudioClose();
  g_audioClosed = false;
  g_audioCloser = std::thread([close = std::move(close)] {
    close();
    g_audioClosed = true;
  });
}

void FinishAudioClose() {
  if (!g_audioCloser.joinable()) return;
  g_audioCloser.join();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlRuntime::~SdlRuntime() {
  if (ttfOk_) TTF_Quit();
  if (imgOk_) IMG_Quit();
  if (!ok_) return;
  if (endsWithProcess_ && g_audioCloser.joinable() && !g_audioClosed) {
    // Everything but the closing sound device stops now; the exit ends that thread.
    SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~static_cast<Uint32>(SDL_INIT_AUDIO));
    g_audioCloser.detach();
    return;
  }
  FinishAudioClose();
  SDL_Quit();
}

}  // namespace trovik::sdl
