// The commands and dump sections every headless run has.
#include <cmath>

#include "app/runner/runner_session.h"
#include "shell/game_manager.h"

namespace trovik::runner {

namespace {

bool ValidateSeconds(const ScriptLine& l, std::string& e) {
  double s;
  if (ParseSeconds(l.args[0], s)) return true;
  e = "SECONDS must be a number of seconds, 0 or more";
  return false;
}

bool ValidateCount(const ScriptLine& l, std::string& e) {
  long n;
  if (ParseCount(l.args[0], n)) return true;
  e = "N must be a whole number of frames, 0 or more";
  return false;
}

RunnerSession::StateJson SaveDataJson(const TrovikEditor::SaveData& d) {
  return RunnerSession::StateJson::parse(d.ToJson());
}

}  // namespace

void AddCoreCommands(CommandTable& table) {
  table.Add({"wait", 1, 1, "wait SECONDS", ValidateSeconds, [](RunnerSession& s, const ScriptLine& l, std::string&) {
               double seconds = 0;
               ParseSeconds(l.args[0], seconds);
               // Whole frames at 60 per second; a part of a frame counts as one.
               s.StepFrames(static_cast<long>(std::ceil(seconds * 60.0 - 1e-9)));
               return true;
             }});
  table.Add({"frames", 1, 1, "frames N", ValidateCount, [](RunnerSession& s, const ScriptLine& l, std::string&) {
               long n = 0;
               ParseCount(l.args[0], n);
               s.StepFrames(n);
               return true;
             }});
  table.Add({"dump", 0, 0, "dump", nullptr, [](RunnerSession& s, const ScriptLine&, std::string&) {
               s.Dump();
               return true;
             }});
  table.Add({"online", 0, 0, "online", nullptr, [](RunnerSession& s, const ScriptLine&, std::string&) {
               s.device().setOnline(true);
               return true;
             }});
  table.Add({"offline", 0, 0, "offline", nullptr, [](RunnerSession& s, const ScriptLine&, std::string&) {
               s.device().setOnline(false);
               return true;
             }});
}

void AddCoreDumpSections(RunnerSession& session) {
  session.AddDumpSection([](RunnerSession& s, RunnerSession::StateJson& j) {
    Engine& e = s.engine();
    j["scene"] = e.activeScene().name;
    j["buildIndex"] = e.activeScene().buildIndex;
    j["frame"] = e.frameCount();
    j["time"] = e.time();
    j["online"] = e.device().internetReachability() != platform::NetworkReachability::NotReachable;
    j["targetFrameRate"] = e.device().targetFrameRate();
  });
  session.AddDumpSection([](RunnerSession& s, RunnerSession::StateJson& j) {
    auto* gm = TrovikEditor::GameManager::Instance();
    j["initialized"] = gm && gm->isInitialized();
    if (!gm || !gm->isInitialized()) {
      j["save"] = nullptr;
      return;
    }
    j["save"] = SaveDataJson(gm->GetSaveData());
    j["language"] = TrovikEditor::LocalizeTargetCode(gm->GetLocalizeTarget());
    j["levelCount"] = gm->GetGameData().levelCount();
    (void)s;
  });
  session.AddDumpSection([](RunnerSession& s, RunnerSession::StateJson& j) {
    auto& a = s.audio();
    // Every sound effect played so far in the run, in order.
    RunnerSession::StateJson effects = RunnerSession::StateJson::array();
    for (const auto& r : a.requests())
      if (r.channel == headless::AudioRequest::Channel::Se) effects.push_back(r.clip);
    // "paused": some sound is held; "bgmPaused" and "sePaused": that channel is
    // held, by its own pause or by the application pause ("appPaused").
    const platform::AudioPauseState pause = a.pauseState();
    j["audio"] = {{"bgm", a.currentBgm()},       {"bgmVolume", a.bgmBaseVolume()},
                  {"seVolume", a.seBaseVolume()}, {"paused", a.paused()},
                  {"bgmPaused", pause.bgmHeld()}, {"sePaused", pause.seHeld()},
                  {"appPaused", pause.application}, {"effects", std::move(effects)}};
  });
}

}  // namespace trovik::runner
