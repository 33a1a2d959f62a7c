// The commands and dump sections every headless run has.
#include <deque>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/runner/runner_session.h"
#include "shell/game_manager.h"

namespace trovik::runner {

namespace {

// One line runs at most an hour of game time: a longer wait is a slip (a
// missing decimal point), and a huge one would never end or overflow the
// frame count.
constexpr double kMaxWaitSeconds = 3600;
constexpr long kMaxFrames = 216000;  // an hour at 60 frames a second

bool ValidateSeconds(const ScriptLine& l, std::string& e) {
  double s;
  if (ParseSeconds(l.args[0], s) && s <= kMaxWaitSeconds) return true;
  e = fmt::format("SECONDS must be a number of seconds from 0 to {:g}", kMaxWaitSeconds);
  return false;
}

bool ValidateCount(const ScriptLine& l, std::string& e) {
  long n;
  if (ParseCount(l.args[0], n) && n <= kMaxFrames) return true;
  e = fmt::format("N must be a whole number of frames from 0 to {}", kMaxFrames);
  return false;
}

// The sound effects a dump lists: the last ones played.
constexpr size_t kDumpedEffects = 64;

RunnerSession::StateJson SaveDataJson(const TrovikEditor::SaveData& d) {
  return RunnerSession::StateJson::parse(d.ToJson());
}

}  // namespace

void AddCoreCommands(CommandTable& table) {
  table.Add({"wait", 1, 1, "wait SECONDS", ValidateSeconds, [](RunnerSession& s, const ScriptLine& l, std::string&) {
               double seconds = 0;
               ParseSeconds(l.args[0], seconds);
               s.StepFrames(WaitFrames(seconds));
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
  // The effects seen so far are counted once: each dump reads only the
  // requests made since the previous one.
  struct EffectsSeen {
    size_t scanned = 0;  // audio requests already read
    size_t count = 0;    // sound effects among them
    std::deque<std::string> recent;
  };
  session.AddDumpSection([seen = std::make_shared<EffectsSeen>()](RunnerSession& s, RunnerSession::StateJson& j) {
    auto& a = s.audio();
    // The most recent sound effects of the run, oldest first, at most
    // kDumpedEffects of them, so that a dump stays the same size however long
    // the run; "effectsCount" counts every effect played since launch.
    const auto& requests = a.requests();
    for (; seen->scanned < requests.size(); ++seen->scanned) {
      const auto& r = requests[seen->scanned];
      if (r.channel != headless::AudioRequest::Channel::Se) continue;
      ++seen->count;
      seen->recent.push_back(r.clip);
      if (seen->recent.size() > kDumpedEffects) seen->recent.pop_front();
    }
    RunnerSession::StateJson effects = RunnerSession::StateJson::array();
    for (const auto& clip : seen->recent) effects.push_back(clip);
    // "paused": some sound is held; "bgmPaused" and "sePaused": that channel is
    // held, by its own pause or by the application pause ("appPaused").
    const platform::AudioPauseState pause = a.pauseState();
    j["audio"] = {{"bgm", a.currentBgm()},       {"bgmVolume", a.bgmBaseVolume()},
                  {"seVolume", a.seBaseVolume()}, {"paused", a.paused()},
                  {"bgmPaused", pause.bgmHeld()}, {"sePaused", pause.seHeld()},
                  {"appPaused", pause.application}, {"effects", std::move(effects)},
                  {"effectsCount", seen->count}};
  });
}

}  // namespace trovik::runner
