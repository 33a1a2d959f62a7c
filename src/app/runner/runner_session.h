// One headless run: the engine on the headless backend, the output stream and
// the pieces later features extend (commands, dump sections).
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/debug_panel.h"
#include "app/runner/runner_ads.h"
#include "app/runner/runner_options.h"
#include "app/runner/script.h"
#include "app/runner/sdk_launch.h"
#include "backends/headless/headless_device.h"
#include "backends/headless/recording_audio.h"
#include "backends/headless/sdk_call_log.h"
#include "engine/engine.h"

namespace trovik::runner {

inline constexpr double kFrameSeconds = 1.0 / 60.0;

class RunnerSession {
 public:
  // Builds the engine on the given options; output lines go to `out`.
  RunnerSession(const RunnerOptions& options, std::ostream& out);
  ~RunnerSession();

  Engine& engine() { return *engine_; }
  headless::HeadlessDevice& device() { return *device_; }
  headless::RecordingAudio& audio() { return *audio_; }
  // Every call that reached an outside SDK or platform service; each is also
  // printed as "SDK <interface>.<operation> <arguments as JSON>".
  headless::SdkCallLog& sdkCalls() { return *sdkCalls_; }
  // The run's SDK layer: the test SDK providers the start-up binds the
  // facades to (the script answers the consent dialog, makes ads loadable,
  // closes ads, grants rewards and pays revenue through them).
  SdkLaunch& sdk() { return *sdk_; }
  testsdk::TestSdks& testSdks() { return sdk_->sdks(); }
  RunnerAds& ads() { return *ads_; }
  // The debug options panel (development builds only): made when first
  // asked for; null in a release build.
  DebugPanel* debugPanel();
  // The panel when it has been made, else null.
  DebugPanel* madeDebugPanel() const { return debugPanel_.get(); }
  // A `stage` or `scene` line, or the --start scene: the SDK start-up is
  // completed at once first when the start-up scene has not finished it.
  void CompleteSdkStartup() { sdk_->CompleteAtOnce(*engine_); }
  std::ostream& out() { return out_; }
  const std::filesystem::path& saveDir() const { return saveDir_; }
  // The --seed of the run.
  unsigned seed() const { return seed_; }

  // Texts an error line may contain without being a fault the random player
  // reports (`monkey-allow TEXT`): content that is bad on purpose.
  std::vector<std::string>& allowedErrors() { return allowedErrors_; }
  // The exit status when a command stops the script: 2 (a refusal) unless the
  // command found a fault in the game (the random player's 3).
  int stopStatus() const { return stopStatus_; }
  void setStopStatus(int status) { stopStatus_ = status; }

  // Launch: the start-up scene (or the --start scene) and the game manager's
  // start-up on the first frame.
  void Start();
  // Steps the deterministic clock: exactly 1/60 s per frame.
  void StepFrames(long frames);

  // `dump`: one line "STATE " + JSON. Sections registered by features add their
  // members to the object.
  // Members keep the order in which sections add them.
  using StateJson = nlohmann::ordered_json;
  using DumpSection = std::function<void(RunnerSession&, StateJson&)>;
  void AddDumpSection(DumpSection section) { dumpSections_.push_back(std::move(section)); }
  StateJson State();
  void Dump();

  // Writes one output line (a newline inside the text is written as "\n").
  void WriteLine(const std::string& prefix, const std::string& text);

 private:
  // The start-up scene's persistent objects and the SDK start-up completed
  // at once, then the scene itself (boot_start.cpp).
  void StartDirectly(const std::string& sceneName);

  std::ostream& out_;
  std::string start_ = "boot";
  bool quietSceneLoads_ = false;  // scene loads not printed (the direct start's pass through the start-up scene)
  std::filesystem::path saveDir_;
  bool ownsSaveDir_ = false;
  std::shared_ptr<headless::HeadlessDevice> device_;
  std::shared_ptr<headless::RecordingAudio> audio_;
  std::shared_ptr<headless::SdkCallLog> sdkCalls_;
  std::unique_ptr<SdkLaunch> sdk_;
  std::unique_ptr<RunnerAds> ads_;
  bool developmentBuild_ = true;
  std::unique_ptr<DebugPanel> debugPanel_;
  std::unique_ptr<Engine> engine_;
  std::vector<DumpSection> dumpSections_;
  unsigned seed_ = 0;
  std::vector<std::string> allowedErrors_;
  int stopStatus_ = 2;
  Life life_;
  int logSink_ = 0;
};

// The commands every run knows: wait, frames, dump, online, offline.
void AddCoreCommands(CommandTable& table);
// The dump sections every run has: scene, time, save data, audio.
void AddCoreDumpSections(RunnerSession& session);
// Play commands: stage, scene, tap, tapat, hold, move, release, drag, pan,
// pause, resume.
void AddPlayCommands(CommandTable& table);
// The play state: stage hand-over, the Game scene's stage and interface, the
// labels of the scene's controllers.
void AddPlayDumpSections(RunnerSession& session);
// Shell commands (start-up, stage select, cutscenes) and their state.
void AddShellCommands(CommandTable& table);
void AddBootDumpSections(RunnerSession& session);
void AddStageSelectDumpSections(RunnerSession& session);
void AddCutsceneDumpSections(RunnerSession& session);

// The SDK layer: `consent` answers the dialog; the consent dialog and the ad
// formats in the state.
void AddSdkCommands(CommandTable& table);
void AddSdkDumpSections(RunnerSession& session);

// The whole script language: core, play and shell commands.
CommandTable ScriptCommands();
// The text of a script: a file, "-" for standard input, "" for none. False
// when the file cannot be read.
bool ReadScriptText(const std::string& script, std::string& text);

// Whole run: options already parsed; returns the process exit status.
int RunHeadless(const RunnerOptions& options, std::ostream& out, std::ostream& err);

}  // namespace trovik::runner
