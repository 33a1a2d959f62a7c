#include "app/runner/monkey_moves.h"

#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include "app/runner/pointer_script.h"
#include "app/runner/runner_session.h"
#include "engine/node.h"
#include "play/level_manager.h"
#include "shell/game_manager.h"
#include "shell/random_stage_manager.h"
#include "stage/item_object.h"
#include "stage/player_object.h"

namespace trovik::runner {

namespace {

using TrovikEditor::LevelManager;

// The scenes `scene NAME` accepts.
const std::vector<std::string> kSceneNames = {"Title",  "Opening",          "Load",
                                              "Select", "Game",             "Ending",
                                              "LastStageOpening", "LastStageOpening2", "Ending2",
                                              "FinalEnding"};

std::string PointText(Vec2 p) { return fmt::format("{:g} {:g}", p.x, p.y); }

// Every shown node that takes pointers and whose centre is in the view,
// back to front.
void CollectTappables(RunnerSession& s, Node& node, std::vector<Node*>& out) {
  if (!node.activeSelf()) return;
  if (node.acceptsPointer() && InView(s, node.canvasPosition())) out.push_back(&node);
  for (const auto& child : node.children()) CollectTappables(s, *child, out);
}

std::vector<Node*> ShownTappables(RunnerSession& s) {
  std::vector<Node*> found;
  for (Node* root : s.engine().RootsInDrawOrder()) CollectTappables(s, *root, found);
  return found;
}

// The held items whose icons a finger can reach.
std::vector<Node*> ReachableItems(RunnerSession& s) {
  std::vector<Node*> icons;
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return icons;
  for (const auto& ref : lm->Items()) {
    TrovikEditor::ItemObject* item = ref.get();
    if (item && item->node().activeInHierarchy() && InView(s, item->node().canvasPosition()))
      icons.push_back(&item->node());
  }
  return icons;
}

// A node's centre, when the runner's name lookup finds that very node there.
bool ReachableByName(RunnerSession& s, Node& node) {
  std::string why;
  return s.engine().FindVisible(node.name()) == &node && NodeCentreInView(s, node, node.name(), why).has_value();
}

bool ShownInView(RunnerSession& s, const char* name) {
  std::string why;
  return NodeCentreInView(s, name, why).has_value();
}

}  // namespace

int MonkeyMoves::Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

float MonkeyMoves::Between(float low, float high) {
  return std::uniform_real_distribution<float>(low, high)(random_);
}

bool MonkeyMoves::Chance(double p) { return std::bernoulli_distribution(p)(random_); }

MonkeyMove MonkeyMoves::Next(RunnerSession& s) {
  struct Option {
    double weight;
    std::function<MonkeyMove()> make;
  };
  std::vector<Option> options;
  if (!ShownTappables(s).empty()) options.push_back({40, [&] { return Tap(s); }});
  options.push_back({8, [&] { return TapPoint(s); }});
  if (!ReachableItems(s).empty()) options.push_back({14, [&] { return DragItem(s); }});
  options.push_back({4, [&] { return Swipe(s); }});
  options.push_back({1.5, [&] { return Interrupted(s); }});
  if (ShownInView(s, "LMoveButton") || ShownInView(s, "RMoveButton")) options.push_back({8, [&] { return Pan(s); }});
  if (ShownInView(s, "BackButton") || ShownInView(s, "CloseButton")) options.push_back({4, [&] { return Back(s); }});
  options.push_back({10, [&] { return Wait(); }});
  options.push_back({2, [&] { return Lifecycle(); }});
  options.push_back({0.8, [&] { return Reachability(s); }});
  // Ad lines once the player has met ads: mostly closing what may be open.
  options.push_back({adsBound_ ? 4.0 : 0.5, [&] { return Ads(); }});
  options.push_back({0.2, [] { return MonkeyMove{"dump", {"dump"}}; }});
  options.push_back({1.5, [&] { return ChangeScene(); }});

  double total = 0;
  for (const auto& o : options) total += o.weight;
  double roll = std::uniform_real_distribution<double>(0, total)(random_);
  for (const auto& o : options) {
    if (roll < o.weight) return o.make();
    roll -= o.weight;
  }
  return options.back().make();
}

MonkeyMove MonkeyMoves::Tap(RunnerSession& s) {
  Node& node = *Pick(ShownTappables(s));
  // Mostly the centre, as a careful finger; else anywhere on the node's box.
  if (Chance(0.5) && ReachableByName(s, node)) return {"tap", {"tap " + node.name()}};
  Vec2 p = node.canvasPosition();
  if (Chance(0.4)) {
    const Rect r = node.localRect();
    const Vec2 local{Between(r.x, r.x + std::max(r.width, 0.0f)), Between(r.y, r.y + std::max(r.height, 0.0f))};
    const Vec2 q = node.LocalToCanvasPoint(local);
    if (InView(s, q)) p = q;
  }
  return {"tapat", {"tapat " + PointText(p)}};
}

MonkeyMove MonkeyMoves::TapPoint(RunnerSession& s) {
  const Vec2 canvas = s.engine().canvasSize();
  return {"tapat", {"tapat " + PointText({Between(0.0f, canvas.x), Between(0.0f, canvas.y)})}};
}

MonkeyMove MonkeyMoves::DragItem(RunnerSession& s) {
  Node& icon = *Pick(ReachableItems(s));
  const Vec2 canvas = s.engine().canvasSize();
  Node* target = nullptr;
  Vec2 to{Between(0.0f, canvas.x), Between(0.0f, canvas.y)};
  LevelManager* lm = LevelManager::Instance();
  const TrovikEditor::PlayerObject* player = lm ? lm->Player() : nullptr;
  if (player && player->node().activeInHierarchy() && InView(s, player->node().canvasPosition()) && Chance(0.25)) {
    target = const_cast<Node*>(&player->node());
  } else if (const auto nodes = ShownTappables(s); !nodes.empty() && Chance(0.75)) {
    target = Pick(nodes);
  }
  if (target) to = target->canvasPosition();
  // The runner's own drag when names find both ends; otherwise the same
  // gesture written out (press, moves, release).
  if (target && target != &icon && ReachableByName(s, icon) && ReachableByName(s, *target) && Chance(0.5))
    return {"drag", {"drag " + icon.name() + " " + target->name()}};
  MonkeyMove move{"drag", {}};
  const Vec2 from = icon.canvasPosition();
  move.lines.push_back("hold " + PointText(from));
  const int steps = Between(1, 10);
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    move.lines.push_back("move " + PointText(from + (to - from) * t));
  }
  move.lines.push_back("release " + PointText(to));
  return move;
}

MonkeyMove MonkeyMoves::Swipe(RunnerSession& s) {
  // A press anywhere, a pause, a wander and a release: long presses, drags
  // that start on nothing, presses that end off the button they began on.
  const Vec2 canvas = s.engine().canvasSize();
  auto point = [&] { return Vec2{Between(0.0f, canvas.x), Between(0.0f, canvas.y)}; };
  MonkeyMove move{"swipe", {"hold " + PointText(point())}};
  if (Chance(0.5)) move.lines.push_back(fmt::format("frames {}", Between(1, 90)));
  const int moves = Between(0, 8);
  for (int i = 0; i < moves; ++i) move.lines.push_back("move " + PointText(point()));
  move.lines.push_back(Chance(0.5) ? "release" : "release " + PointText(point()));
  return move;
}

MonkeyMove MonkeyMoves::Interrupted(RunnerSession& s) {
  // A finger still down (on an item, a button, anywhere) when the app is
  // left, a scene changes or the stage reloads; lifted afterwards.
  const auto items = ReachableItems(s);
  const auto nodes = ShownTappables(s);
  const Vec2 canvas = s.engine().canvasSize();
  Vec2 from{Between(0.0f, canvas.x), Between(0.0f, canvas.y)};
  if (!items.empty() && Chance(0.5))
    from = Pick(items)->canvasPosition();
  else if (!nodes.empty() && Chance(0.7))
    from = Pick(nodes)->canvasPosition();
  const Vec2 to{Between(0.0f, canvas.x), Between(0.0f, canvas.y)};
  MonkeyMove move{"interrupted", {"hold " + PointText(from), "move " + PointText((from + to) * 0.5f)}};
  MonkeyMove between = Chance(0.5) ? Lifecycle() : ChangeScene();
  move.changesScene = between.changesScene;
  for (auto& line : between.lines) move.lines.push_back(std::move(line));
  if (Chance(0.7)) move.lines.push_back("move " + PointText(to));
  move.lines.push_back("release " + PointText(to));
  return move;
}

MonkeyMove MonkeyMoves::Pan(RunnerSession& s) {
  std::vector<std::string> sides;
  if (ShownInView(s, "LMoveButton")) sides.push_back("L");
  if (ShownInView(s, "RMoveButton")) sides.push_back("R");
  return {"pan", {"pan " + Pick(sides)}};
}

MonkeyMove MonkeyMoves::Back(RunnerSession& s) {
  // The back gesture: the shown back button, else the shown close button.
  return {"back", {ShownInView(s, "BackButton") ? "tap BackButton" : "tap CloseButton"}};
}

MonkeyMove MonkeyMoves::Wait() {
  const int roll = Between(0, 99);
  const int frames = roll < 70 ? Between(1, 20) : roll < 95 ? Between(20, 120) : Between(120, 600);
  return {"wait", {fmt::format("frames {}", frames)}};
}

MonkeyMove MonkeyMoves::Lifecycle() {
  const std::string away = fmt::format("frames {}", Between(0, 30));
  switch (Between(0, 2)) {
    case 0:
      return {"pause", {"pause", away, "resume"}};
    case 1:
      return {"focus", {"focus off", away, "focus on"}};
    default:  // leaving the app as a phone reports it
      return {"background", {"focus off", "pause", away, "resume", "focus on"}};
  }
}

MonkeyMove MonkeyMoves::Reachability(RunnerSession& s) {
  const bool online = s.engine().device().internetReachability() != platform::NetworkReachability::NotReachable;
  return {"reachability", {online ? "offline" : "online"}};
}

MonkeyMove MonkeyMoves::Ads() {
  // Whether an ad is open is the provider's business; the player closes (or
  // watches to the end) whatever may be open, so those lines may be refused.
  adsBound_ = true;
  const int roll = Between(0, 9);
  if (roll < 5) return {"ads", {"ads close"}, false, true};
  if (roll < 7) return {"ads", {"ads reward"}, false, true};
  return {"ads", {roll < 9 ? "ads ready" : "ads unready"}};
}

MonkeyMove MonkeyMoves::ChangeScene() {
  auto* gm = TrovikEditor::GameManager::Instance();
  const int stages = gm && gm->isInitialized() ? gm->GetGameData().levelCount() : 0;
  const int roll = Between(0, 99);
  if (stages > 0 && roll < 60) {
    // The first stages more often, as players play them most; now and then
    // none (-1), as a Game scene entered without a stage is.
    const int n = Chance(0.03) ? -1 : Chance(0.5) ? Between(0, std::min(stages, 4) - 1) : Between(0, stages - 1);
    return {"stage", {fmt::format("stage {}", n)}, true};
  }
  if (roll < 95 || !TrovikEditor::RandomStageManager::Instance()) {
    std::string line = "scene " + Pick(kSceneNames);
    if (Chance(0.5)) line += " load";
    return {"scene", {line}, true};
  }
  return {"random", {"random"}, true};
}

}  // namespace trovik::runner
