#include "app/check/search_session.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <unordered_map>

#include <fmt/format.h>

#include "app/runner/pointer_script.h"
#include "engine/engine.h"
#include "engine/hit_table.h"
#include "engine/log.h"
#include "engine/node.h"
#include "play/level_manager.h"
#include "play/ui_handler.h"
#include "shell/game_manager.h"
#include "stage/item_object.h"
#include "stage/item_use_object.h"
#include "stage/player_object.h"
#include "stage/stage_object.h"

namespace trovik::check {

namespace {

using TrovikEditor::LevelManager;

void Say(std::string* why, const char* text) {
  if (why) *why = text;
}

// Moves between the press and the release of a drop, as the runner's drag.
constexpr int kDragSteps = 6;
// Points tried on a node, as fractions of its rectangle, after its centre:
// a 5 x 5 grid, so a node half covered by another is still reached.
constexpr int kGrid = 5;

// Floats written so that reading them back gives the very same value.
std::string PointText(Vec2 p) { return fmt::format("{} {}", p.x, p.y); }
// A command and its point, so written.
std::string PointLine(const char* command, Vec2 p) {
  std::string line = command;
  fmt::format_to(std::back_inserter(line), "{} {}", p.x, p.y);
  return line;
}

bool PlainName(const std::string& name) {
  return !name.empty() &&
         std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == ' ' || c == '\t' || c == '#'; });
}

// An action of one line, built in place (a braced list would copy the line).
void AddAction(std::vector<PlayerAction>& actions, std::string label, std::string line) {
  PlayerAction& a = actions.emplace_back();
  a.label = std::move(label);
  a.lines.push_back(std::move(line));
}
// One whose label is its line.
void AddAction(std::vector<PlayerAction>& actions, std::string line) {
  PlayerAction& a = actions.emplace_back();
  a.label = line;
  a.lines.push_back(std::move(line));
}

bool HasItemUse(const Node& node) {
  for (const auto& c : node.components())
    if (dynamic_cast<const TrovikEditor::IItemUseObject*>(c.get())) return true;
  return false;
}

// The centre, then the grid, in canvas points inside the view, each handed
// to `visit` until it returns true (a tap needs only the first that works).
// `toCanvas` is the node's LocalToCanvas, taken once for all the points
// (nothing moves while they are tried): each is the same product
// LocalToCanvasPoint would give.
template <class Visit>
void VisitCandidatePoints(runner::RunnerSession& s, const Node& node, const Affine2D& toCanvas, Visit&& visit) {
  const Vec2 centre = toCanvas.Apply({0, 0});
  if (runner::InView(s, centre) && visit(centre)) return;
  const Rect r = node.localRect();
  for (int i = 0; i < kGrid; ++i)
    for (int j = 0; j < kGrid; ++j) {
      const Vec2 local{r.x + r.width * (static_cast<float>(i) + 0.5f) / kGrid,
                       r.y + r.height * (static_cast<float>(j) + 0.5f) / kGrid};
      const Vec2 p = toCanvas.Apply(local);
      if (runner::InView(s, p) && visit(p)) return;
    }
}

void CollectObjects(const TrovikEditor::StageObject& o, std::vector<Node*>& out) {
  Node& n = const_cast<Node&>(o.node());
  if (!n.activeInHierarchy()) return;
  out.push_back(&n);
  for (const auto& c : o.ChildObjects())
    if (const auto* child = c.get()) CollectObjects(*child, out);
}

std::vector<Node*> ShownObjects() {
  std::vector<Node*> out;
  out.reserve(32);  // most stages' objects: one block
  if (LevelManager* lm = LevelManager::Instance())
    for (const auto& ref : lm->Objects())
      if (const auto* o = ref.get()) CollectObjects(*o, out);
  return out;
}

// Who a tap at the point reaches: the front-most node there, or the nearest
// node above it that handles clicks.
Node* ClickReceiver(const HitTable& hits, Vec2 p) { return FindPointerHandler(hits.Front(p), PointerEventKind::Click); }

// A print of a set of nodes, in its order: equal sets have equal prints.
std::uint64_t SetPrint(const std::vector<Node*>& nodes) {
  std::uint64_t h = nodes.size();
  for (const Node* n : nodes) h = (h ^ reinterpret_cast<std::uintptr_t>(n)) * 0x100000001b3ull;
  return h;
}

// A held item's icon a finger can press.
struct Icon {
  Node* node;
  Vec2 from;
  bool byName;  // the runner's drag finds the icon by the item's name: the first icon so named
};

// A distinct set of receivers under a point, met first at `point` of `aimedAt`.
struct Target {
  std::vector<Node*> under;
  Vec2 point;
  Node* aimedAt;
  Vec2 aimedCentre;  // the canvasPosition of aimedAt
};

// Each icon's drop on each target, by names where the runner's drag finds
// both ends by name, else by points. What depends on one end only is made
// once for all the drops it is in.
void AddDrops(const Engine& e, const std::vector<Icon>& icons, const std::vector<Target>& targets,
              std::vector<PlayerAction>& actions) {
  struct Texts {
    std::string names;    // the names under the target, joined by '+'
    bool aimedByName;     // the runner's drag finds the receiver by its name there
    std::string at;       // the label's point and the release line: made when first wanted
    std::string release;
  };
  std::vector<Texts> texts(targets.size());
  for (size_t t = 0; t < targets.size(); ++t) {
    for (const Node* n : targets[t].under) {
      if (!texts[t].names.empty()) texts[t].names += '+';
      texts[t].names += n->name();
    }
    const Node* aimed = targets[t].aimedAt;
    texts[t].aimedByName = PlainName(aimed->name()) && e.FindVisible(aimed->name()) == aimed &&
                           targets[t].aimedCentre == targets[t].point;
  }
  for (const Icon& icon : icons) {
    const Vec2 from = icon.from;
    const std::string& iconName = icon.node->name();
    std::string hold;
    for (size_t ti = 0; ti < targets.size(); ++ti) {
      const Target& t = targets[ti];
      Texts& x = texts[ti];
      PlayerAction a;
      a.label.reserve(9 + iconName.size() + x.names.size());
      a.label.append("drop ").append(iconName).append(" on ").append(x.names);
      if (icon.byName && x.aimedByName) {
        const std::string& aimedName = t.aimedAt->name();
        std::string line;
        line.reserve(6 + iconName.size() + aimedName.size());
        line.append("drag ").append(iconName).append(" ").append(aimedName);
        a.lines.push_back(std::move(line));
      } else {
        if (x.at.empty()) {
          x.at = fmt::format(" at ({:g}, {:g})", t.point.x, t.point.y);
          x.release = PointLine("release ", t.point);
        }
        if (hold.empty()) hold = PointLine("hold ", from);
        a.label += x.at;
        a.lines.reserve(kDragSteps + 2);
        a.lines.push_back(hold);
        for (int i = 1; i <= kDragSteps; ++i) {
          const float f = static_cast<float>(i) / static_cast<float>(kDragSteps);
          a.lines.push_back(PointLine("move ", from + (t.point - from) * f));
        }
        a.lines.push_back(x.release);
      }
      actions.push_back(std::move(a));
    }
  }
}

bool IsItemWindow(const TrovikEditor::UIHandler& ui, const Node* window) {
  return window && (window == ui._GetItemWindow.get() || window == ui._GetCombineItemWindow.get());
}

}  // namespace

SearchSession::SearchSession(const std::vector<std::filesystem::path>& roots, int stageIndex)
    : stageIndex_(stageIndex) {
  runner::RunnerOptions options;
  options.contentRoots = roots;
  options.sdk.storeEvents = false;  // analytics events are nothing a stage can observe
  options.echoLogAndSdkCalls = false;  // the output is discarded
  session_ = std::make_unique<runner::RunnerSession>(options, discard_);
  // The content stays as it is while the search runs: each file is looked
  // up once, not on every build of the Game scene.
  session_->engine().resources().SetLookupsMemoised(true);
  commands_ = runner::ScriptCommands();
  // A long search would otherwise keep every log line it ever wrote.
  Log::Get().SetKeepLines(false);
  errorSink_ = Log::Get().AddSink([this](const LogLine& line) {
    if (line.level == LogLevel::Error && errorsInto_) errorsInto_->push_back(line.text);
  });
  // Every scene load is a new build: the nodes of the one before are gone.
  session_->engine().AddSceneLoadedListener(life_, [this](const Scene&) { ++builds_; });
  session_->Start();
  // The search reads the record from memory and sets it itself; a file
  // written (and flushed to the disk) at every clear it meets is only cost.
  if (auto* gm = TrovikEditor::GameManager::Instance()) {
    gm->KeepProgressInMemory();
    launch_ = gm->GetSaveData();
  }
}

SearchSession::~SearchSession() {
  Log::Get().RemoveSink(errorSink_);
  session_.reset();
  Log::Get().SetKeepLines(true);
  // The hand-over a later run in this process would otherwise inherit.
  LevelManager::LevelNumber = -1;
  LevelManager::connectLevelNumber = 1;
  LevelManager::_nextLevelData.reset();
}

bool SearchSession::RunParsed(const runner::ScriptLine& line, std::string& error, const runner::CommandSpec* spec) {
  if (!spec) spec = commands_.Find(line.command);
  std::string why;
  if (!spec->run(*session_, line, why)) {
    error = fmt::format("\"{}\" was refused: {}", line.text, why);
    return false;
  }
  return true;
}

bool SearchSession::RunLine(const std::string& text, std::string& error) {
  auto lines = runner::ParseScript(text, commands_, error);
  if (!lines) return false;
  for (const auto& line : *lines)
    if (!RunParsed(line, error)) return false;
  return true;
}

bool SearchSession::RunLines(const std::vector<std::string>& lines, std::string& error) {
  for (const auto& text : lines) {
    auto it = parsed_.find(text);
    if (it == parsed_.end()) {
      // One line of the search's own making is one command (no comment, no
      // second line); anything else is run as written.
      auto parsed = runner::ParseScript(text, commands_, error);
      if (!parsed) return false;
      if (parsed->size() != 1) {
        for (const auto& line : *parsed)
          if (!RunParsed(line, error)) return false;
        continue;
      }
      const runner::CommandSpec* spec = commands_.Find(parsed->front().command);
      it = parsed_.emplace(text, ParsedLine{std::move(parsed->front()), spec}).first;
    }
    if (!RunParsed(it->second.line, error, it->second.spec)) return false;
  }
  return true;
}

TrovikEditor::SaveData SearchSession::Progress() const {
  if (auto* gm = TrovikEditor::GameManager::Instance()) return gm->GetSaveData();
  return {};
}

void SearchSession::SetProgress(const TrovikEditor::SaveData& progress) {
  if (auto* gm = TrovikEditor::GameManager::Instance()) gm->GetSaveData() = progress;
}

bool SearchSession::Restart(Outcome& out, std::string& error) {
  out = {};
  errorsInto_ = &out.errors;
  // What a fresh launch starts the stage with: no connected stage waiting,
  // the progress record as it was before the first build.
  LevelManager::connectLevelNumber = 1;
  LevelManager::_nextLevelData.reset();
  auto* gm = TrovikEditor::GameManager::Instance();
  if (haveBaseline_ && gm) gm->GetSaveData() = baseline_;
  const std::string line = fmt::format("stage {}", stageIndex_);
  bool ok = RunLine(line, error);
  if (ok && !haveBaseline_) {
    gm = TrovikEditor::GameManager::Instance();
    if (gm) baseline_ = gm->GetSaveData();
    haveBaseline_ = true;
  }
  if (ok && !LevelManager::Instance()) {
    error = fmt::format("stage {} did not start a stage", stageIndex_);
    ok = false;
  }
  out.lines.push_back(line);
  end_ = StageEnd::None;
  if (ok) ok = Settle(out, error);
  errorsInto_ = nullptr;
  out.key = Key();
  out.end = end_;
  return ok;
}

bool SearchSession::Play(const PlayerAction& action, Outcome& out, std::string& error) {
  out = {};
  errorsInto_ = &out.errors;
  bool ok = RunLines(action.lines, error);
  out.lines = action.lines;
  if (ok) ok = Settle(out, error);
  errorsInto_ = nullptr;
  out.key = Key();
  out.end = end_;
  return ok;
}

bool SearchSession::Replay(const std::vector<std::string>& lines, std::string& error) {
  if (!RunLines(lines, error)) return false;
  // The end is read where the recorded settling stopped.
  end_ = EndNow();
  return true;
}

bool SearchSession::PlayScript(const std::string& script, std::string& error) {
  LevelManager::connectLevelNumber = 1;
  LevelManager::_nextLevelData.reset();
  if (auto* gm = TrovikEditor::GameManager::Instance(); gm) {
    // The record as the launch left it, for every script played after this one.
    if (!haveBaseline_) baseline_ = gm->GetSaveData();
    haveBaseline_ = true;
    gm->GetSaveData() = baseline_;
  }
  if (!RunLine(script, error)) return false;
  end_ = EndNow();
  return true;
}

StageEnd SearchSession::EndNow() const {
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return end_;
  if (!lm->IsGameEnd()) return StageEnd::None;
  const TrovikEditor::UIHandler* ui = lm->UiHandler();
  if (ui) {
    // The first end window the stage asked for tells which end came first.
    std::vector<const Node*> windows{ui->ActiveWindow()};
    for (const auto& w : ui->QueuedWindows()) windows.push_back(w.get());
    for (const Node* w : windows) {
      if (!w) continue;
      if (w == ui->_GameOverWindow.get()) return StageEnd::Fail;
      if (w == ui->_GameClearWindow.get() || w == ui->_GameClearLastWindow.get()) return StageEnd::Clear;
    }
  }
  // A fail always opens its window; only the milestone clears go straight to
  // their cutscene without one.
  return StageEnd::Clear;
}

bool SearchSession::Settled() {
  Engine& e = session_->engine();
  LevelManager* lm = LevelManager::Instance();
  if (lm && lm->IsGameEnd()) return true;
  if (e.pendingSceneIndex() != -1) return false;
  if (!lm) return true;
  if (!lm->IsGameStart() || lm->IsPlayingEvent()) return false;
  if (e.scheduler().RunningCount(lm->life()) != 0) return false;
  if (const auto* ui = lm->UiHandler(); ui && e.scheduler().RunningCount(ui->life()) != 0) return false;
  return e.tweens().ActiveCount() == 0;
}

bool SearchSession::Settle(Outcome& out, std::string& error) {
  long frames = 0;
  auto flushFrames = [&] {
    if (frames > 0) out.lines.push_back(fmt::format("frames {}", frames));
    frames = 0;
  };
  long total = 0;
  for (;;) {
    while (!Settled()) {
      if (total >= kMaxSettleFrames) {
        flushFrames();
        out.stuck = true;
        end_ = EndNow();
        return true;
      }
      session_->StepFrames(1);
      ++frames;
      ++total;
    }
    end_ = EndNow();
    LevelManager* lm = LevelManager::Instance();
    if (!lm || end_ != StageEnd::None) break;
    // What stands in front of the stage and only waits to be closed.
    std::string tap;
    const auto* ui = lm->UiHandler();
    if (ui && IsItemWindow(*ui, ui->ActiveWindow()))
      tap = fmt::format("tap {}/CloseButton", ui->ActiveWindow()->name());
    else if (lm->_tutorial1Canvas && lm->_tutorial1Canvas->activeInHierarchy())
      tap = "tap " + lm->_tutorial1Canvas->name();
    else if (lm->_tutorial2Canvas && lm->_tutorial2Canvas->activeInHierarchy() &&
             lm->_tutorial2Canvas->acceptsPointer())
      tap = "tap " + lm->_tutorial2Canvas->name();
    if (tap.empty()) break;
    flushFrames();
    out.lines.push_back(tap);
    if (!RunLines({tap}, error)) return false;  // parsed once, like the played lines
    total += 2;
  }
  flushFrames();
  return true;
}

std::vector<PlayerAction> SearchSession::Actions() {
  std::vector<PlayerAction> actions;
  LevelManager* lm = LevelManager::Instance();
  if (!lm || end_ != StageEnd::None) return actions;
  runner::RunnerSession& s = *session_;
  Engine& e = s.engine();
  const std::vector<Node*> objects = ShownObjects();
  // Nothing moves while the actions are listed: the scene is walked once for
  // all the points tried below, not once a point, and each object's
  // transform is taken once for its taps and its drops.
  const HitTable hits = HitTable::Take(e);
  std::vector<Affine2D> toCanvas;
  toCanvas.reserve(objects.size() + 1);
  for (const Node* node : objects) toCanvas.push_back(node->LocalToCanvas());

  // Taps: each object at a point where it is the front-most receiver.
  for (size_t o = 0; o < objects.size(); ++o) {
    Node* node = objects[o];
    const Vec2 centre = toCanvas[o].Apply({0, 0});  // its canvasPosition
    VisitCandidatePoints(s, *node, toCanvas[o], [&](Vec2 p) {
      if (ClickReceiver(hits, p) != node) return false;
      const bool byName = p == centre && PlainName(node->name()) && e.FindVisible(node->name()) == node;
      if (byName) {
        AddAction(actions, "tap " + node->name());
      } else {
        AddAction(actions, fmt::format("tap {} at ({:g}, {:g})", node->name(), p.x, p.y), "tapat " + PointText(p));
      }
      return true;
    });
  }

  // Drops: each held item whose icon a finger can press, on each distinct
  // set of receivers under the pointer (objects and the protagonist).
  std::vector<Icon> icons;
  for (const auto& ref : lm->Items()) {
    TrovikEditor::ItemObject* item = ref.get();
    if (!item || !item->node().activeInHierarchy()) continue;
    Node& icon = item->node();
    const Vec2 from = icon.canvasPosition();
    if (!runner::InView(s, from) || FindPointerHandler(hits.Front(from), PointerEventKind::Down) != &icon) continue;
    bool iconByName = PlainName(icon.name());
    for (const auto& other : lm->Items()) {
      if (!other.get()) continue;
      if (&other->node() == &icon) break;
      if (other->node().name() == icon.name()) iconByName = false;
    }
    icons.push_back({&icon, from, iconByName});
  }
  std::vector<Target> targets;
  // The receivers are only looked for when there is something to drop.
  std::vector<Node*> receivers;
  if (!icons.empty()) receivers = objects;
  if (const TrovikEditor::PlayerObject* player = lm->Player();
      !icons.empty() && player && player->node().activeInHierarchy()) {
    receivers.push_back(const_cast<Node*>(&player->node()));
    toCanvas.push_back(player->node().LocalToCanvas());
  }
  // Only the nodes that take items are wanted under each point: a table of
  // just those (each node asked once) answers every point with them alone.
  const HitTable takers = icons.empty() ? HitTable() : hits.Only([](const Node* n) { return HasItemUse(*n); });
  std::vector<Node*> under;
  // Most points find a set met before: each set's print is compared first,
  // the sets themselves only where the prints agree.
  std::vector<std::uint64_t> prints;
  std::vector<Vec2> points;
  HitTable near;
  for (size_t r = 0; r < receivers.size(); ++r) {
    Node* node = receivers[r];
    const Affine2D& m = toCanvas[r];
    points.clear();
    VisitCandidatePoints(s, *node, m, [&](Vec2 p) {
      points.push_back(p);
      return false;
    });
    if (points.empty()) continue;
    // The points of one receiver lie close together: only the takers that
    // may be under one of them are asked, and none at all where none is.
    Vec2 lo = points.front(), hi = points.front();
    for (const Vec2 p : points) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    takers.Within(lo, hi, near);
    if (near.empty()) continue;
    for (const Vec2 p : points) {
      near.All(p, under);
      if (under.empty()) continue;
      const std::uint64_t print = SetPrint(under);
      bool met = false;
      for (size_t t = 0; t < prints.size() && !met; ++t) met = prints[t] == print && targets[t].under == under;
      if (met) continue;
      prints.push_back(print);
      targets.push_back({under, p, node, m.Apply({0, 0})});
    }
  }
  if (!targets.empty()) AddDrops(e, icons, targets, actions);

  // Pans: the buttons a finger can press.
  for (const char* side : {"L", "R"}) {
    const std::string name = std::string(side) + "MoveButton";
    Node* button = e.FindVisible(name);
    if (!button) continue;
    const Vec2 c = button->canvasPosition();
    if (runner::InView(s, c) && ClickReceiver(hits, c) == button) {
      AddAction(actions, std::string("pan ") + side);
    }
  }
  return actions;
}

std::optional<SessionCheckpoint> SearchSession::Save(std::string* why, SceneSnapshot* spare) const {
  auto scene = SceneSnapshot::Take(session_->engine(), why, spare);
  if (!scene) return std::nullopt;
  SessionCheckpoint c{std::move(*scene), Progress(), end_, LevelManager::LevelNumber, LevelManager::connectLevelNumber,
                      LevelManager::_nextLevelData, builds_};
  return c;
}

bool SearchSession::UndoEnd(const SceneSnapshot& scene, std::string* why) {
  Engine& e = session_->engine();
  // Whether a node hangs under one of the scene's roots (a persistent root,
  // or a node taken off the tree, does not).
  const auto& roots = e.activeScene().roots;
  auto inScene = [&](const Node* n) {
    while (n->parent()) n = n->parent();
    return std::any_of(roots.begin(), roots.end(), [&](const auto& root) { return root.get() == n; });
  };
  for (const Node* n : e.nodesToDestroy())
    if (!inScene(n)) return Say(why, "a node outside the scene is waiting to be destroyed"), false;
  for (const Node* n : e.tweens().ActiveNodes())
    if (!inScene(n)) return Say(why, "a tween outside the scene is running"), false;
  // The lives of the scene's components as they are now (those added since
  // the moment too: the restore takes them off), sorted to be looked up.
  std::vector<std::weak_ptr<void>> lives;
  lives.reserve(256);
  std::vector<const Node*> pending;
  for (const auto& root : roots) pending.push_back(root.get());
  while (!pending.empty()) {
    const Node* n = pending.back();
    pending.pop_back();
    for (const auto& c : n->components()) lives.push_back(c->life().Watch());
    for (const auto& child : n->children()) pending.push_back(child.get());
  }
  const std::owner_less<std::weak_ptr<void>> before;
  std::sort(lives.begin(), lives.end(), before);
  const std::vector<RoutineId> running = e.scheduler().RunningIds(
      [&](const std::weak_ptr<void>& owner) { return std::binary_search(lives.begin(), lives.end(), owner, before); });
  const std::vector<RoutineId>& kept = scene.routines();
  if (!std::includes(running.begin(), running.end(), kept.begin(), kept.end()))
    return Say(why, "a routine of the scene has ended since"), false;
  // The copy puts every value of the scene back, so what these did to it so
  // far goes with them; a tween's completion never happened at that moment.
  for (RoutineId id : running)
    if (!std::binary_search(kept.begin(), kept.end(), id)) e.scheduler().Stop(id);
  e.tweens().KillEvery();
  e.CancelPendingDestroys();
  e.CancelPendingLoad();
  return true;
}

bool SearchSession::Restore(const SessionCheckpoint& c, std::string* why, EndUnderWay atEnd) {
  if (!SameBuild(c)) return Say(why, "the stage was built again since"), false;
  if (atEnd == EndUnderWay::Undo && end_ != StageEnd::None && !UndoEnd(c.scene, why)) return false;
  if (!c.scene.Restore(session_->engine(), why)) return false;
  SetProgress(c.progress);
  end_ = c.end;
  LevelManager::LevelNumber = c.levelNumber;
  LevelManager::connectLevelNumber = c.connectLevelNumber;
  LevelManager::_nextLevelData = c.nextLevelData;
  return true;
}

void SearchSession::SelectStage(int stageIndex) {
  // What a fresh game would start the stage with: the record the launch
  // left, taken again as the baseline by the next build.
  if (haveBaseline_ || stageIndex != stageIndex_) {
    SetProgress(launch_);
    haveBaseline_ = false;
  }
  stageIndex_ = stageIndex;
  end_ = StageEnd::None;
}

SearchSession& SessionCache::For(const std::vector<std::filesystem::path>& roots, int stageIndex) {
  if (!session_ || roots != roots_) {
    session_.reset();  // one game at a time: the engine and its managers are the process's
    session_ = std::make_unique<SearchSession>(roots, stageIndex);
    roots_ = roots;
  }
  session_->SelectStage(stageIndex);
  return *session_;
}

}  // namespace trovik::check
