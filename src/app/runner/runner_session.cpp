/*
 * Runs the game without a window and plays a script against it. RunHeadless reads and checks the
 * whole script first, then builds a session, starts it and performs the lines in order until one
 * refuses. The session joins a headless device, recording audio and the test SDKs to an engine.
 * Log lines, SDK calls, scene loads and state dumps go through WriteLine to one stream, in the
 * order they happen. StepFrames advances the engine in fixed steps, so a run does not depend on
 * the wall clock for its frame length.
 */
#include "app/runner/runner_session.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include <fmt/format.h>

#include "app/game_setup.h"
#include "app/runner/monkey.h"
#include "backends/headless/recording_open_link.h"
#include "backends/headless/recording_store_review.h"
#include "engine/locale.h"
#include "sdk/analytics_manager.h"
#include "sdk/mobile_ads_manager.h"

namespace trovik::runner {

namespace fs = std::filesystem;

namespace {

// A name that matches none of the three, "headless" included, gives Headless.
platform::RuntimePlatform PlatformFromName(const std::string& name) {
  if (name == "android") return platform::RuntimePlatform::Android;
  if (name == "ios") return platform::RuntimePlatform::IPhonePlayer;
  if (name == "linux") return platform::RuntimePlatform::LinuxPlayer;
  return platform::RuntimePlatform::Headless;
}

// The recording implementations of the platform services: each writes its
// calls into the run's call log instead of reaching the device. The outside
// SDKs are the test providers (sdk_launch.h), which write to the same log.
void ProvideHeadlessServices(ServiceRegistry& outside, const std::shared_ptr<headless::SdkCallLog>& log) {
  outside.Provide<platform::StoreReview>(std::make_shared<headless::RecordingStoreReview>(log));
  outside.Provide<platform::OpenLink>(std::make_shared<headless::RecordingOpenLink>(log));
}

// How long each test SDK takes to start in a run (the window's are slower).
constexpr float kSdkStartSeconds = 0.02f;

// mkdtemp replaces the six X characters in place, so it needs the string's own writable buffer. A
// failure gives an empty path.
fs::path MakeTempDir() {
  std::string templ = (fs::temp_directory_path() / "trovik-save-XXXXXX").string();
  if (!mkdtemp(templ.data())) return {};
  return templ;
}

}  // namespace

RunnerSession::RunnerSession(const RunnerOptions& options, std::ostream& out) : out_(out) {
  saveDir_ = options.saveDir;
  if (saveDir_.empty()) {
    saveDir_ = MakeTempDir();
    // Marks the directory for removal in the destructor; one named with --save-dir is kept.
    ownsSaveDir_ = true;
  }
  // Log lines are printed as they are written, in order with everything else.
  if (options.echoLogAndSdkCalls)
    logSink_ = Log::Get().AddSink([this](const LogLine& line) {
      WriteLine(std::string(1, LogLevelLetter(line.level)), line.text);
    });

  headless::HeadlessDevice::Settings ds;
  ds.language = SystemLanguageFromCode(options.language);
  ds.screenSize = {options.screenWidth, options.screenHeight};
  ds.safeLeft = options.safeLeft;
  ds.safeRight = options.safeRight;
  ds.safeTop = options.safeTop;
  ds.safeBottom = options.safeBottom;
  ds.reachability = options.offline ? platform::NetworkReachability::NotReachable
                                    : platform::NetworkReachability::ReachableViaLocalArea;
  ds.platform = PlatformFromName(options.platform);
  ds.developmentBuild = options.developmentBuild;
  ds.dataDir = saveDir_;
  device_ = std::make_shared<headless::HeadlessDevice>(ds);
  audio_ = std::make_shared<headless::RecordingAudio>();
  sdkCalls_ = std::make_shared<headless::SdkCallLog>();
  if (options.echoLogAndSdkCalls)
    sdkCalls_->setListener([this](const headless::SdkCall& call) {
      WriteLine("SDK", call.interface + "." + call.operation + " " + call.args.dump());
    });

  // The platform services and the test SDKs must be in services.outside before CreateGameEngine,
  // because services is moved into the engine there.
  EngineServices services{device_, audio_};
  ProvideHeadlessServices(services.outside, sdkCalls_);
  start_ = options.start;
  developmentBuild_ = options.developmentBuild;
  SdkLaunch::ResetSdkState();
  sdk_ = std::make_unique<SdkLaunch>(options.sdk, options.developmentBuild, sdkCalls_);
  // The SDKs start within a frame or two, so the title still follows the
  // start-up scene's minimum time (or a late connection) at once.
  sdk_->providerOptions().timings.initSeconds = kSdkStartSeconds;
  sdk_->Provide(services.outside);

  EngineConfig config;
  config.contentRoots = options.contentRoots.empty() ? std::vector<fs::path>{DefaultContentRoot()}
                                                     : options.contentRoots;
  config.randomSeed = options.seed;
  seed_ = options.seed;
  engine_ = app::CreateGameEngine(config, std::move(services));
  sdk_->Attach(*engine_);
  ads_ = std::make_unique<RunnerAds>(sdk_->sdks());
  // Scripts decide when ads can be had: until `ads ready`, a format the
  // options do not name finds no fill, as before the test providers.
  for (testsdk::AdFormat format : testsdk::kAdFormats)
    if (!options.sdk.adFill.count(testsdk::FormatName(format)))
      sdk_->sdks().SetAdFill(format, testsdk::AdFill::Error(testsdk::kNoFillCode));
  engine_->AddSceneLoadedListener(life_, [this](const Scene& s) {
    if (!quietSceneLoads_) WriteLine("SCENE", s.name);
  });
  // The state object keeps insertion order, so the order of these calls fixes the order of the
  // members in a STATE line.
  AddCoreDumpSections(*this);
  AddPlayDumpSections(*this);
  AddBootDumpSections(*this);
  AddStageSelectDumpSections(*this);
  AddCutsceneDumpSections(*this);
  AddSdkDumpSections(*this);
}

// The order is explicit because the members' own order would destroy the engine before the debug
// panel, which was built on a reference to it. RunnerAds likewise refers to the test SDKs inside
// sdk_, so it goes before sdk_.
RunnerSession::~RunnerSession() {
  debugPanel_.reset();
  engine_.reset();
  // Facades are process-wide; a later session in the same process binds its own.
  SdkLaunch::ResetSdkState();
  ads_.reset();
  sdk_.reset();
  // The sink captures this, so it must not outlive the session. Removing it after the resets lets
  // lines logged during the teardown still be printed.
  Log::Get().RemoveSink(logSink_);
  if (ownsSaveDir_) {
    // The error_code overload reports a failed removal without throwing, which matters inside a
    // destructor; the error is ignored.
    std::error_code ec;
    fs::remove_all(saveDir_, ec);
  }
}

DebugPanel* RunnerSession::debugPanel() {
  if (!developmentBuild_) return nullptr;
  // The lambda asks the test SDKs for their lines each time it is called, so the panel gets their
  // present state and not a copy from when it was made.
  if (!debugPanel_)
    debugPanel_ = std::make_unique<DebugPanel>(*engine_, [this] { return testSdks().debugState().Lines(); });
  return debugPanel_.get();
}

void RunnerSession::Start() {
  // An empty name counts as "boot". Both routes are followed by one frame before the first script
  // line runs.
  if (start_ == "boot" || start_.empty())
    app::StartGame(*engine_);
  else
    StartDirectly(start_);
  StepFrames(1);
}

// Sixty frames make one second of game time; zero or a negative count does nothing.
void RunnerSession::StepFrames(long frames) {
  for (long i = 0; i < frames; ++i) engine_->Step(kFrameSeconds);
}

RunnerSession::StateJson RunnerSession::State() {
  StateJson state = StateJson::object();
  for (auto& section : dumpSections_) section(*this, state);
  return state;
}

void RunnerSession::Dump() { WriteLine("STATE", State().dump()); }

// Keeps one record on one line, so output can be read line by line. Characters other than the
// newline pass through unchanged.
void RunnerSession::WriteLine(const std::string& prefix, const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    if (c == '\n')
      escaped += "\\n";
    else
      escaped += c;
  }
  out_ << prefix << ' ' << escaped << '\n';
}

CommandTable ScriptCommands() {
  CommandTable commands;
  AddCoreCommands(commands);
  AddPlayCommands(commands);
  AddShellCommands(commands);
  AddMonkeyCommands(commands);
  AddSdkCommands(commands);
  return commands;
}

bool ReadScriptText(const std::string& script, std::string& text) {
  // An empty script name leaves the stream empty and still succeeds. An empty file does the same:
  // inserting nothing sets the stream's fail bit, but str() does not look at it.
  std::stringstream s;
  if (script == "-") {
    s << std::cin.rdbuf();
  } else if (!script.empty()) {
    std::ifstream f(script, std::ios::binary);
    if (!f) return false;
    s << f.rdbuf();
  }
  text = s.str();
  return true;
}

int RunHeadless(const RunnerOptions& options, std::ostream& out, std::ostream& err) {
  // This one table serves both the check and the run, so a command accepted by ParseScript can be
  // found again below.
  const CommandTable commands = ScriptCommands();
  std::string scriptText;
  if (!ReadScriptText(options.script, scriptText)) {
    err << "trovik-headless: cannot read script \"" << options.script << "\"\n";
    return 2;
  }
  std::string error;
  auto lines = ParseScript(scriptText, commands, error);
  if (!lines) {
    err << "trovik-headless: " << error << '\n';
    return 2;
  }

  // Built after the script has passed its checks, so a bad script costs neither an engine nor a
  // temporary directory.
  RunnerSession session(options, out);
  session.Start();
  for (const auto& line : *lines) {
    // Not null, since ParseScript refuses a line whose command the table lacks.
    const CommandSpec* spec = commands.Find(line.command);
    std::string why;
    if (!spec->run(session, line, why)) {
      // Flushed first so that the run's output comes before the message when both streams end in
      // the same place.
      out.flush();
      err << "trovik-headless: script line " << line.number << ": " << why << ": " << line.text << '\n';
      return session.stopStatus();
    }
  }
  out.flush();
  return 0;
}

}  // namespace trovik::runner
