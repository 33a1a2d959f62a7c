/*
 * Plays a script in a headless session and writes the final state as one PNG. The script is read
 * and parsed before SDL or the session starts, so a bad one costs nothing. The session then runs
 * the lines and the extra frames without drawing, and the renderer is made only for the last
 * picture.
 */
#include "app/window/offscreen_run.h"

#include <cstdlib>

#include <fmt/format.h>

#include "app/runner/runner_session.h"
#include "app/window/window_setup.h"
#include "backends/sdl/frame_buffer.h"
#include "backends/sdl/frame_renderer.h"
#include "backends/sdl/screenshot.h"
#include "backends/sdl/sdl_runtime.h"

namespace trovik::window {

namespace {

// The session's screen is the content rectangle of the output, and the insets, given in canvas
// units, are scaled to match: at a scale of 0.5, a top inset of 80 becomes 40.
runner::RunnerOptions SessionOptions(const WindowOptions& o, const sdl::CanvasView& view) {
  runner::RunnerOptions r;
  r.contentRoots = ContentRootsOf(o);
  r.saveDir = o.saveDir;
  r.screenWidth = view.contentRect().width;
  r.screenHeight = view.contentRect().height;
  const float s = view.scale();
  r.safeLeft = o.safeArea.left * s;
  r.safeRight = o.safeArea.right * s;
  r.safeTop = o.safeArea.top * s;
  r.safeBottom = o.safeArea.bottom * s;
  r.offline = !OnlineOf(o);
  r.platform = "linux";
  r.developmentBuild = o.developmentBuild;
  r.sdk = o.sdk;
  // Without --seed the session's own default stays, so that repeated runs play alike.
  if (o.seed) r.seed = *o.seed;
  r.start = o.start;
  return r;
}

}  // namespace

int RunOffscreen(const WindowOptions& o, std::ostream& out, std::ostream& err) {
  // The headless runner's whole script language, so a script plays the same
  // in both.
  const runner::CommandTable commands = runner::ScriptCommands();
  std::string scriptText, error;
  if (!runner::ReadScriptText(o.script, scriptText)) {
    err << "trovik: cannot read script \"" << o.script << "\"\n";
    return 2;
  }
  // Parsing must use the same table that runs the lines: the loop below dereferences what Find
  // returns.
  auto lines = runner::ParseScript(scriptText, commands, error);
  if (!lines) {
    err << "trovik: " << error << '\n';
    return 2;
  }

  // Nothing here needs a display or a sound device; should any SDL part look
  // for one, it finds the drivers that work without.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The last argument 0 keeps a driver that the environment already names.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Testing the width is enough, as the option parser sets both sides or neither.
  const Vec2 output = o.windowWidth > 0 ? Vec2{o.windowWidth, o.windowHeight} : kCanvasSize;
  const sdl::CanvasView view(kCanvasSize, output);
  // No video or audio driver at all: the compositor draws into memory.
  sdl::SdlRuntime sdlRuntime(0);
  if (!sdlRuntime.ok()) {
    err << "trovik: SDL cannot start: " << sdlRuntime.error() << '\n';
    return 1;
  }
  sdl::FrameBuffer frameBuffer(static_cast<int>(output.x), static_cast<int>(output.y));

  std::error_code ec;
  std::filesystem::create_directories(o.saveDir, ec);
  runner::RunnerSession session(SessionOptions(o, view), out);
  session.device().settings().language = LanguageOf(o);
  session.Start();
  for (const auto& line : *lines) {
    std::string why;
    // The first failing line ends the run without a picture; the output so far is flushed first.
    if (!commands.Find(line.command)->run(session, line, why)) {
      out.flush();
      err << "trovik: script line " << line.number << ": " << why << ": " << line.text << '\n';
      return 2;
    }
  }
  // With --frames 0 the picture shows the state the script left.
  session.StepFrames(o.frames);

  auto fonts = MakeFontCatalog(o);
  sdl::FrameRenderer frame(*fonts);
  frame.setSafeAreaInsets(o.safeArea);
  frame.Render(session.engine(), view, session.device().systemLanguage(), frameBuffer.target());
  if (!sdl::SaveScreenshot(frameBuffer.target(), frameBuffer.target().bounds(), o.screenshot, error)) {
    out.flush();
    err << "trovik: screenshot: " << error << '\n';
    return 1;
  }
  Log::Get().Info(fmt::format("Screenshot: {}", std::filesystem::absolute(o.screenshot, ec).string()));
  out.flush();
  return 0;
}

}  // namespace trovik::window
