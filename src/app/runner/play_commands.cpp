// The runner's play commands: scene and stage changes, and the pointer
// gestures of a player (taps, holds, drags, pans) made through the engine's
// real input path, plus the application pause notifications.
#include <fmt/format.h>

#include "app/runner/pointer_script.h"
#include "app/runner/runner_session.h"
#include "engine/app_events.h"
#include "engine/node.h"
#include "play/level_manager.h"
#include "shell/random_stage_manager.h"
#include "shell/scene_manager.h"
#include "sdk/mobile_ads_manager.h"
#include "stage/item_object.h"

namespace trovik::runner {

namespace {

using TrovikEditor::LevelManager;
using TrovikEditor::SceneID;
using TrovikEditor::SceneManager;

// Moves between the press and the release of a drag, one frame each.
constexpr int kDragSteps = 6;

// std::stol throws both for text without a number and for one out of range; either becomes false.
// Comparing `used` with the length refuses "3x", though `out` then already holds 3.
bool ParseInt(const std::string& text, long& out) {
  try {
    size_t used = 0;
    out = std::stol(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

// Reads two words from `first` on without looking at the count, so the caller must have made sure
// they exist. Whether the point is in view can't be judged here, as that needs the session; the
// run step does it.
bool ValidatePoint(const ScriptLine& l, size_t first, std::string& e) {
  float v;
  if (ParseNumber(l.args[first], v) && ParseNumber(l.args[first + 1], v)) return true;
  e = "X and Y must be numbers (canvas points: 720 x 1280, origin lower-left, y up)";
  return false;
}

// Ignores the results of ParseNumber because ValidatePoint has already accepted the same words. A
// command that uses this needs that validator.
Vec2 PointArgs(const ScriptLine& l, size_t first) {
  Vec2 p;
  ParseNumber(l.args[first], p.x);
  ParseNumber(l.args[first + 1], p.y);
  return p;
}

// A point given on the line, or the pointer's current position.
bool PointOrCurrent(RunnerSession& s, const ScriptLine& l, Vec2& p, std::string& e) {
  // The view test below covers both sources, so a current position outside the canvas is refused
  // just like a typed one.
  p = l.args.empty() ? s.engine().input().position() : PointArgs(l, 0);
  if (InView(s, p)) return true;
  e = fmt::format("the point ({:g}, {:g}) is outside the view", p.x, p.y);
  return false;
}

bool ValidateOptionalPoint(const ScriptLine& l, std::string& e) {
  if (l.args.empty()) return true;
  // The table entries that use this allow up to two words, so a single one can arrive here.
  // Letting it through would make PointArgs read past the end of the arguments.
  if (l.args.size() != 2) {
    e = "give both X and Y, or neither";
    return false;
  }
  return ValidatePoint(l, 0, e);
}

// The icon of a held item by the item's name.
Node* HeldItemIcon(const std::string& name, std::string& e) {
  LevelManager* lm = LevelManager::Instance();
  if (!lm) {
    e = "no stage is being played";
    return nullptr;
  }
  for (const auto& ref : lm->Items()) {
    TrovikEditor::ItemObject* item = ref.get();
    // The first item with the name decides: if it is inactive the search ends with "not held",
    // even if a later item has the same name.
    if (!item || item->node().name() != name) continue;
    // Tests the whole chain of parents, so an icon that is switched on under a hidden parent does
    // not count as held.
    if (!item->node().activeInHierarchy()) {
      e = fmt::format("the item \"{}\" is not held", name);
      return nullptr;
    }
    return &item->node();
  }
  e = fmt::format("the stage has no item \"{}\"", name);
  return nullptr;
}

using Veltmor::SDKManagement::Runtime::AdFormat;

// Used only to validate the word; RunAds converts it again with the test SDK's own ParseAdFormat.
// A format added here has to be known there too, since that result is dereferenced unchecked.
std::optional<AdFormat> AdFormatFromName(const std::string& name) {
  if (name == "interstitial") return AdFormat::Interstitial;
  if (name == "banner") return AdFormat::Banner;
  if (name == "rewarded") return AdFormat::Rewarded;
  if (name == "mrec") return AdFormat::MRec;
  return std::nullopt;
}

constexpr float kMaxAdRevenue = 1e6f;

bool ValidateAds(const ScriptLine& l, std::string& e) {
  const std::string& what = l.args[0];
  if (what == "revenue") {
    float amount;
    // The count comes first so that args[1] and args[2] are read only when they exist; "ads
    // revenue" alone gets the usage text.
    if (l.args.size() != 3 || !AdFormatFromName(l.args[1])) {
      e = "usage: ads revenue interstitial|banner|rewarded|mrec AMOUNT";
      return false;
    }
    // -1 is what a network reports for an unknown revenue; anything past a
    // million for one impression is a slip that would spoil the stored total.
    if (ParseNumber(l.args[2], amount) && amount >= -1 && amount <= kMaxAdRevenue) return true;
    e = fmt::format("AMOUNT must be a number from -1 to {:g}", kMaxAdRevenue);
    return false;
  }
  // Requiring exactly one word makes "ads close banner" an error rather than a close that silently
  // ignores the format.
  if ((what == "ready" || what == "unready" || what == "close" || what == "reward") && l.args.size() == 1) return true;
  e = "usage: ads ready|unready|close|reward, or ads revenue FORMAT AMOUNT";
  return false;
}

// Relies on ValidateAds: the last branch takes any remaining word to be "revenue" with a known
// format and a valid amount. Close and reward can still fail here, because whether a video is open
// is known only at run time. Unlike the pointer commands, this steps no frame.
bool RunAds(RunnerSession& s, const ScriptLine& l, std::string& e) {
  const std::string& what = l.args[0];
  auto& ads = s.ads();
  if (what == "ready" || what == "unready") {
    ads.setReady(what == "ready");
  } else if (what == "close") {
    if (!ads.Close()) {
      e = "no interstitial or rewarded video is open";
      return false;
    }
  } else if (what == "reward") {
    if (!ads.GrantReward()) {
      e = "no rewarded video is open";
      return false;
    }
  } else {
    float amount = 0;
    ParseNumber(l.args[2], amount);
    // The test mediation SDK reports the paid impression, as a network would.
    s.testSdks().ReportPaidImpression(*testsdk::ParseAdFormat(l.args[1]), amount);
  }
  return true;
}

}  // namespace

// Each entry pairs a validator, which sees only the words of the line, with a run step that also
// gets the session. Wording and ranges are therefore judged in the first, and whatever depends on
// the running game in the second, which returns false with `e` filled. A null validator means the
// words need no check beyond their count.
void AddPlayCommands(CommandTable& table) {
  table.Add({"stage", 1, 1, "stage N",
             [](const ScriptLine& l, std::string& e) {
               long n;
               // The upper bound also keeps the value within int, which the narrowing cast in the
               // run step depends on. ParseInt has to come first, as `n` has no value until it
               // succeeds.
               if (ParseInt(l.args[0], n) && n >= -1 && n <= 100000) return true;
               e = "N must be a zero-based stage index (or -1 for none)";
               return false;
             },
             [](RunnerSession& s, const ScriptLine& l, std::string&) {
               long n = 0;
               ParseInt(l.args[0], n);
               s.CompleteSdkStartup();
               // Set before the load, so the Game scene finds the new number whenever it reads it.
               // Passing false enters the scene directly instead of through the loading screen.
               LevelManager::LevelNumber = static_cast<int>(n);
               SceneManager::LoadScene(SceneID::Game, false);
               s.StepFrames(1);
               return true;
             }});
  table.Add({"scene", 1, 2, "scene NAME [load]",
             [](const ScriptLine& l, std::string& e) {
               if (!TrovikEditor::SceneIDFromName(l.args[0])) {
                 e = "NAME must be one of Title, Opening, Load, Select, Game, Ending, LastStageOpening, "
                     "LastStageOpening2, Ending2";
                 return false;
               }
               if (l.args.size() == 2 && l.args[1] != "load") {
                 e = "the second word can only be \"load\" (through the loading screen)";
                 return false;
               }
               return true;
             },
             [](RunnerSession& s, const ScriptLine& l, std::string&) {
               s.CompleteSdkStartup();
               // The validator makes both shortcuts possible: the name is known to resolve, and a
               // second word can only be "load". "scene Game load" thus passes true and "scene
               // Game" false.
               SceneManager::LoadScene(*TrovikEditor::SceneIDFromName(l.args[0]), l.args.size() == 2);
               s.StepFrames(1);
               return true;
             }});
  // What the random button does: the mode on, a stage drawn, entered through
  // the loading screen.
  table.Add({"random", 0, 0, "random", nullptr, [](RunnerSession& s, const ScriptLine&, std::string& e) {
               auto* random = TrovikEditor::RandomStageManager::Instance();
               if (!random) {
                 e = "the random-stage manager does not exist";
                 return false;
               }
               random->StartRandomButton();
               s.StepFrames(1);
               return true;
             }});
  table.Add({"tap", 1, 1, "tap NAME", nullptr, [](RunnerSession& s, const ScriptLine& l, std::string& e) {
               // The name is looked up when the command runs, since what is shown changes from
               // frame to frame. Only a point goes on to Tap, not the node, so the press takes the
               // same input path as a typed position.
               auto p = NodeCentreInView(s, l.args[0], e);
               if (!p) return false;
               Tap(s, *p);
               return true;
             }});
  table.Add({"tapat", 2, 2, "tapat X Y", [](const ScriptLine& l, std::string& e) { return ValidatePoint(l, 0, e); },
             [](RunnerSession& s, const ScriptLine& l, std::string& e) {
               const Vec2 p = PointArgs(l, 0);
               if (!InView(s, p)) {
                 e = fmt::format("the point ({:g}, {:g}) is outside the view", p.x, p.y);
                 return false;
               }
               Tap(s, p);
               return true;
             }});
  table.Add({"hold", 0, 2, "hold [X Y]", ValidateOptionalPoint,
             [](RunnerSession& s, const ScriptLine& l, std::string& e) {
               Vec2 p;
               if (!PointOrCurrent(s, l, p, e)) return false;
               // Leaves the pointer down when the command ends. Later "move" and "release" lines
               // carry the same gesture on, with other commands in between if wanted.
               s.engine().input().Press(p);
               s.StepFrames(1);
               return true;
             }});
  table.Add({"move", 2, 2, "move X Y", [](const ScriptLine& l, std::string& e) { return ValidatePoint(l, 0, e); },
             [](RunnerSession& s, const ScriptLine& l, std::string& e) {
               Vec2 p;
               // Both coordinates are compulsory for this command, so the helper never falls back
               // to the current position here; it serves for the view test.
               if (!PointOrCurrent(s, l, p, e)) return false;
               s.engine().input().Move(p);
               s.StepFrames(1);
               return true;
             }});
  table.Add({"release", 0, 2, "release [X Y]", ValidateOptionalPoint,
             [](RunnerSession& s, const ScriptLine& l, std::string& e) {
               Vec2 p;
               if (!PointOrCurrent(s, l, p, e)) return false;
               // Without coordinates the pointer is let go where it stands, so "hold 100 200",
               // "move 300 200", "release" ends at 300, 200.
               s.engine().input().Release(p);
               s.StepFrames(1);
               return true;
             }});
  table.Add({"drag", 2, 2, "drag ITEM TARGET", nullptr, [](RunnerSession& s, const ScriptLine& l, std::string& e) {
               // The item is searched among the stage's items, the target among the shown nodes.
               // Both ends are resolved before any input is sent, so a failure can't leave a press
               // without its release.
               Node* icon = HeldItemIcon(l.args[0], e);
               if (!icon) return false;
               auto from = NodeCentreInView(s, *icon, l.args[0], e);
               if (!from) return false;
               auto to = NodeCentreInView(s, l.args[1], e);
               if (!to) return false;
               // With six moves this takes eight frames: one for the press, six for the moves and
               // one for the release.
               Drag(s, *from, *to, kDragSteps);
               return true;
             }});
  table.Add({"pan", 1, 1, "pan L|R",
             [](const ScriptLine& l, std::string& e) {
               if (l.args[0] == "L" || l.args[0] == "R") return true;
               e = "the direction is L or R";
               return false;
             },
             [](RunnerSession& s, const ScriptLine& l, std::string& e) {
               // Goes through the on-screen button instead of shifting the stage, so it fails with
               // a message when that button is hidden or its centre is out of view.
               auto p = NodeCentreInView(s, l.args[0] == "L" ? "LMoveButton" : "RMoveButton", e);
               if (!p) return false;
               Tap(s, *p);
               return true;
             }});
  // The test ad-mediation SDK the start-up has bound the facades to.
  table.Add({"ads", 1, 3, "ads ready|unready|close|reward | ads revenue FORMAT AMOUNT", ValidateAds, RunAds});
  table.Add({"pause", 0, 0, "pause", nullptr, [](RunnerSession&, const ScriptLine&, std::string&) {
               // Calls the notification directly and steps no frame; its counterpart "resume"
               // sends false the same way.
               AppEvents::Get().OnApplicationPause(true);
               return true;
             }});
  table.Add({"resume", 0, 0, "resume", nullptr, [](RunnerSession&, const ScriptLine&, std::string&) {
               AppEvents::Get().OnApplicationPause(false);
               return true;
             }});
}

}  // namespace trovik::runner
