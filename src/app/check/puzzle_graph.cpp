/*
 * Turns a stage's event lists into a graph, as readable text and as DOT source, and has Graphviz
 * draw the latter. Boxes are event lists or drops on the protagonist, ellipses are facts such as
 * an item held or an object shown. Builder goes through each list, linking the facts it needs to
 * its box and the box to the facts it changes, then adds the drops and the marks for what the
 * reach analysis found to be out of reach or unused. Nodes are created on first mention, so DOT is
 * written last. DrawSvg is independent of this and takes any DOT text.
 */
#include "app/check/puzzle_graph.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "stage/trovik_event.h"

// POSIX leaves this declaration to the program; DrawSvg passes it on so that dot runs with the
// same environment.
extern char** environ;

namespace trovik::check {

namespace {

using TrovikEditor::EventResourceContainer;
using TrovikEditor::TrovikEvent;
using TrovikEditor::TrovikEventTrigger;

// DOT strings are written as JSON strings: the same escapes.
std::string Q(const std::string& text) {
  // A newline in a label becomes \n, which dot draws as a line break. Invalid UTF-8 is replaced
  // instead of throwing.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// from and to are unquoted node ids; style is ready DOT attribute text, put in after the label as
// it stands.
struct Edge {
  std::string from, to, label, style;
};

// Meant for a single Build call, since a second would append the same edges and text again. It
// holds references, so the index and the reach must outlive it.
class Builder {
 public:
  Builder(const StageIndex& index, const StageReach& reach) : index_(index), reach_(reach) {}

  // The call order is the order of the text. Marks has to come before the DOT is put together
  // because it can still add nodes.
  PuzzleGraph Build() {
    for (size_t l = 0; l < index_.lists.size(); ++l) List(static_cast<int>(l));
    ProtagonistDrops();
    Marks();
    PuzzleGraph g;
    g.text = text_;
    g.dot = "digraph puzzle {\n  rankdir=LR;\n  node [fontname=\"Noto Sans CJK JP\", fontsize=11];\n"
            "  edge [fontname=\"Noto Sans CJK JP\", fontsize=9];\n";
    for (const auto& [id, line] : nodes_) g.dot += "  " + line + "\n";
    for (const auto& e : edges_)
      g.dot += fmt::format("  {} -> {} [label={}{}];\n", Q(e.from), Q(e.to), Q(e.label), e.style.empty() ? "" : ", " + e.style);
    g.dot += "}\n";
    return g;
  }

 private:
  const ObjectEntry& Obj(int o) const { return index_.objects[static_cast<size_t>(o)]; }
  const std::string& Name(int o) const { return Obj(o).data->_name; }

  // --- facts

  std::string Fact(const std::string& id, const std::string& label, bool marked = false,
                   const std::string& mark = "") {
    // The first mention of an id fixes its look; later calls just return the id, ready to be used
    // as the end of an edge.
    if (!nodes_.count(id))
      nodes_[id] = fmt::format("{} [shape=ellipse, label={}{}];", Q(id), Q(mark.empty() ? label : label + "\n(" + mark + ")"),
                               marked ? ", style=dashed, color=gray50, fontcolor=gray40" : ", style=filled, fillcolor=\"#eef4ff\"");
    return id;
  }
  // "Never given" wins over "never used": an item that is neither carries only the first mark.
  std::string ItemFact(int item) {
    const auto& name = index_.level._stageItems[static_cast<size_t>(item)]._name;
    const bool given = reach_.given[static_cast<size_t>(item)];
    const bool used = reach_.used[static_cast<size_t>(item)];
    return Fact("item:" + std::to_string(item), "holds " + name, !given || !used,
                !given ? "never given" : (!used ? "never used" : ""));
  }
  std::string ShownFact(int o) {
    return Fact("shown:" + std::to_string(o), "shown " + Name(o), !reach_.visible[static_cast<size_t>(o)],
                reach_.visible[static_cast<size_t>(o)] ? "" : "never shown");
  }
  // The id holds object and state, so state:4:2 is object 4 in state 2, apart from state:4:3.
  std::string StateFact(int o, int s) {
    const bool can = reach_.states[static_cast<size_t>(o)].count(s) > 0;
    return Fact(fmt::format("state:{}:{}", o, s), fmt::format("{} in state {}", Name(o), s), !can, can ? "" : "never entered");
  }
  // Unlike the other facts, protagonist states are not checked against the reach and are never
  // drawn as marked.
  std::string PlayerFact(int p) {
    return Fact(fmt::format("player:{}", p), fmt::format("protagonist in state {}", p));
  }

  // An object counts as shown only if it and each of its parents spawn; a negative parent ends the
  // chain.
  bool VisibleAtStart(int o) const {
    for (int at = o; at >= 0; at = Obj(at).parent)
      if (!Obj(at).data->_isSpawn) return false;
    return true;
  }

  // Gives a name like "drop key on door [state 1, list 0]". A list without a trigger keeps the
  // verb "branch choice", because a branch picks it rather than the player. The state and list
  // numbers tell apart lists with the same trigger on one object.
  std::string ListLabel(int l) const {
    const ListEntry& list = index_.lists[static_cast<size_t>(l)];
    if (list.object < 0) return "stage start";
    const char* verb = "branch choice";
    switch (list.data->_trigger) {
      case TrovikEventTrigger::なし: break;
      case TrovikEventTrigger::タップ: verb = "tap"; break;
      case TrovikEventTrigger::ドラッグ: verb = "drop on"; break;
      case TrovikEventTrigger::画面遷移: verb = "pan to"; break;
    }
    std::string label = fmt::format("{} {}", verb, Name(list.object));
    // A drop names its item by sprite only. Items that share the sprite are joined with a slash,
    // and "?" stands for no match.
    if (list.data->_trigger == TrovikEventTrigger::ドラッグ) {
      std::string items;
      for (size_t i = 0; i < index_.level._stageItems.size(); ++i)
        if (index_.level._stageItems[i]._sprite == list.data->_triggerSprite)
          items += (items.empty() ? "" : "/") + index_.level._stageItems[i]._name;
      label = fmt::format("drop {} on {}", items.empty() ? "?" : items, Name(list.object));
    }
    return fmt::format("{} [state {}, list {}]", label, list.state, list.list);
  }

  void List(int l) {
    const ListEntry& list = index_.lists[static_cast<size_t>(l)];
    const bool runs = reach_.runnable[static_cast<size_t>(l)];
    // Empty lists are left out, except one on an object that can run: that is an action the player
    // can take though nothing follows.
    if (list.events->empty() && (list.object < 0 || !runs)) return;
    // Branch builds the same id for its targets, so its edges meet this box whichever is made
    // first.
    const std::string id = "list:" + std::to_string(l);
    const std::string label = ListLabel(l);
    nodes_[id] = fmt::format("{} [shape=box, label={}{}];", Q(id),
                             Q(runs ? label : label + "\n(never runs)"),
                             runs ? ", style=\"rounded,filled\", fillcolor=\"#fff6e0\"" : ", style=\"rounded,dashed\", color=gray50, fontcolor=gray40");
    text_ += fmt::format("{}{}\n  at {}\n", label, runs ? "" : "  (never runs: " + reach_.neverRunReason[static_cast<size_t>(l)] + ")", list.path);
    std::vector<std::string> needs, effects;
    // Only lists with a trigger get needs. Stage start has none, and a branch choice is tied to
    // its branch by the edge drawn in Branch.
    if (list.object >= 0 && list.data->_trigger != TrovikEventTrigger::なし) {
      // Being shown is listed as a need only if the object is not already visible at the start,
      // and not for a pan to it.
      if (!VisibleAtStart(list.object) && list.data->_trigger != TrovikEventTrigger::画面遷移) {
        Need(ShownFact(list.object), id);
        needs.push_back("shown " + Name(list.object));
      }
      if (list.state != 0) {
        Need(StateFact(list.object, list.state), id);
        needs.push_back(fmt::format("{} in state {}", Name(list.object), list.state));
      }
      // Each item with the wanted sprite gets its own edge, matching the names that ListLabel
      // joins.
      if (list.data->_trigger == TrovikEventTrigger::ドラッグ)
        for (size_t i = 0; i < index_.level._stageItems.size(); ++i)
          if (index_.level._stageItems[i]._sprite == list.data->_triggerSprite) {
            Need(ItemFact(static_cast<int>(i)), id);
            needs.push_back("holds " + index_.level._stageItems[i]._name);
          }
    }
    // Step adds edges at once but only collects the effect texts, so that the "needs" line can
    // still be written before "then".
    for (const auto& step : *list.events) Step(l, id, step, effects);
    if (!needs.empty()) text_ += "  needs: " + Join(needs) + "\n";
    if (!effects.empty()) text_ += "  then: " + Join(effects) + "\n";
  }

  static std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "; ") + p;
    return out;
  }

  // Needs point from fact to list and effects from list to fact, so with rankdir=LR a chain of
  // causes tends to read from left to right.
  void Need(const std::string& fact, const std::string& list) { edges_.push_back({fact, list, "", ""}); }
  void Effect(const std::string& list, const std::string& fact, const std::string& label = "") {
    edges_.push_back({list, fact, label, ""});
  }
  // Points at the fact it ends, in the same direction as an effect; the dashed red style is what
  // tells the two apart.
  void TakeAway(const std::string& list, const std::string& fact, const std::string& label) {
    edges_.push_back({list, fact, label, "style=dashed, color=red3, fontcolor=red3"});
  }

  // Translates one event into edges and a phrase for the "then" line. An event with too few
  // resources adds nothing. A name that matches no object or item still appears in the text, but
  // without an edge.
  void Step(int l, const std::string& id, const EventResourceContainer& step, std::vector<std::string>& effects) {
    const auto& s = step._stringResources;
    const auto& n = step._intResources;
    switch (step._event) {
      case TrovikEvent::オブジェクト生成:
        if (s.empty()) break;
        for (int o : index_.FindObjects(s[0])) Effect(id, ShownFact(o), "shows");
        effects.push_back("shows " + s[0]);
        break;
      case TrovikEvent::オブジェクト削除:
        if (s.empty()) break;
        for (int o : index_.FindObjects(s[0])) TakeAway(id, ShownFact(o), "hides");
        effects.push_back("hides " + s[0]);
        break;
      case TrovikEvent::ステート変更:
        if (s.empty() || n.empty()) break;
        for (int o : index_.FindObjects(s[0])) Effect(id, StateFact(o, n[0]), "sets");
        effects.push_back(fmt::format("{} to state {}", s[0], n[0]));
        break;
      case TrovikEvent::アイテム取得:
        if (s.empty()) break;
        if (const auto item = index_.FindItem(s[0])) Effect(id, ItemFact(*item), "gives");
        effects.push_back("gives " + s[0]);
        break;
      case TrovikEvent::アイテム削除:
        if (s.empty()) break;
        if (const auto item = index_.FindItem(s[0])) TakeAway(id, ItemFact(*item), "uses up");
        effects.push_back("uses up " + s[0]);
        break;
      // The first string is the result and the rest are the parts. For {"rope", "hook", "string"},
      // hook and string each get a dotted edge in and a red one back, rope gets an effect edge,
      // and the text reads "combines hook; string into rope".
      case TrovikEvent::アイテム合成: {
        if (s.empty()) break;
        std::vector<std::string> parts(s.begin() + 1, s.end());
        for (const auto& part : parts)
          if (const auto item = index_.FindItem(part)) {
            edges_.push_back({ItemFact(*item), id, "combine", "style=dotted"});
            TakeAway(id, ItemFact(*item), "uses up");
          }
        if (const auto item = index_.FindItem(s[0])) Effect(id, ItemFact(*item), "combines into");
        effects.push_back(fmt::format("combines {} into {}", Join(parts), s[0]));
        break;
      }
      case TrovikEvent::ゲームクリア:
        Effect(id, Fact("clear", "STAGE CLEAR"), "");
        effects.push_back("clears the stage");
        break;
      case TrovikEvent::ゲームオーバー:
        Effect(id, Fact("over", "GAME OVER"), "");
        effects.push_back("fails the stage");
        break;
      case TrovikEvent::ステージ変更:
        if (s.empty()) break;
        Effect(id, Fact("stage:" + s[0], "connected stage " + s[0]), "");
        effects.push_back("goes to the connected stage " + s[0]);
        break;
      case TrovikEvent::主人公ステート変更:
        if (n.empty()) break;
        Effect(id, PlayerFact(n[0]), "sets");
        effects.push_back(fmt::format("protagonist to state {}", n[0]));
        break;
      case TrovikEvent::画面固定: effects.push_back("locks the screen"); break;
      case TrovikEvent::アイテム分岐:
      case TrovikEvent::オブジェクト分岐:
      case TrovikEvent::ステート分岐:
      case TrovikEvent::プレイヤー分岐: Branch(l, id, step, effects); break;
      // Other events leave no edge and no text.
      default: break;
    }
  }

  // The tested name is the second string and the tested state the fourth number; "?" stands for a
  // missing one.
  std::string Condition(const EventResourceContainer& step) {
    const auto& s = step._stringResources;
    const auto& n = step._intResources;
    switch (step._event) {
      case TrovikEvent::アイテム分岐: return s.size() > 1 ? "holds " + s[1] : "?";
      case TrovikEvent::オブジェクト分岐: return s.size() > 1 ? "shown " + s[1] : "?";
      case TrovikEvent::ステート分岐: return s.size() > 1 && n.size() > 3 ? fmt::format("{} in state {}", s[1], n[3]) : "?";
      case TrovikEvent::プレイヤー分岐: return n.size() > 3 ? fmt::format("protagonist in state {}", n[3]) : "?";
      default: return "?";
    }
  }

  // The second number is the list taken when the condition holds, the third the list taken
  // otherwise. Numbers {0, 2, 3, 1} in a state branch on door give "if door in state 1 -> list 2,
  // else -> list 3".
  void Branch(int l, const std::string& id, const EventResourceContainer& step, std::vector<std::string>& effects) {
    const auto& n = step._intResources;
    if (n.size() < 3) return;
    const std::string condition = Condition(step);
    const ListEntry& holder = index_.lists[static_cast<size_t>(l)];
    std::string targets;
    for (int pick : {1, 2}) {
      const int k = n[static_cast<size_t>(pick)];
      // List numbers are looked up within the object and state that hold the branch. A list
      // without an object has no such siblings, so its targets are reported as missing and get no
      // edge.
      const auto target = holder.object >= 0 ? index_.ListOf(holder.object, holder.state, k) : std::nullopt;
      const std::string label = pick == 1 ? "if " + condition : "else";
      if (target) edges_.push_back({id, "list:" + std::to_string(*target), label, "style=bold, color=darkgreen, fontcolor=darkgreen"});
      targets += fmt::format("{}{} -> list {}{}", targets.empty() ? "" : ", ", label, k, target ? "" : " (missing)");
    }
    // The tested fact feeds the choice.
    const auto& s = step._stringResources;
    // The size checks here and below mirror those in Condition, so a test shown as "?" gets no
    // edge.
    if (step._event == TrovikEvent::アイテム分岐 && s.size() > 1)
      if (const auto item = index_.FindItem(s[1])) edges_.push_back({ItemFact(*item), id, "tested", "style=dotted"});
    if (step._event == TrovikEvent::オブジェクト分岐 && s.size() > 1)
      for (int o : index_.ObjectsNamed(s[1])) edges_.push_back({ShownFact(o), id, "tested", "style=dotted"});
    if (step._event == TrovikEvent::ステート分岐 && s.size() > 1 && n.size() > 3)
      for (int o : index_.ObjectsNamed(s[1])) edges_.push_back({StateFact(o, n[3]), id, "tested", "style=dotted"});
    if (step._event == TrovikEvent::プレイヤー分岐 && n.size() > 3)
      edges_.push_back({PlayerFact(n[3]), id, "tested", "style=dotted"});
    effects.push_back("branch: " + targets);
  }

  void ProtagonistDrops() {
    const auto& states = index_.level._playerData._playerStateData;
    const auto& items = index_.level._stageItems;
    // Pairs each item with the first protagonist state triggered by its sprite; the position of
    // that state is its number. The test for a set trigger sprite keeps an item without a sprite
    // from matching a state without a trigger.
    for (size_t i = 0; i < items.size(); ++i)
      for (size_t p = 0; p < states.size(); ++p)
        if (states[p]._triggerSprite && states[p]._triggerSprite == items[i]._sprite) {
          const std::string id = fmt::format("drop:{}:player", i);
          nodes_[id] = fmt::format("{} [shape=box, style=\"rounded,filled\", fillcolor=\"#fff6e0\", label={}];", Q(id),
                                   Q(fmt::format("drop {} on the protagonist", items[i]._name)));
          Need(ItemFact(static_cast<int>(i)), id);
          Effect(id, PlayerFact(static_cast<int>(p)), "sets");
          text_ += fmt::format("drop {} on the protagonist\n  then: protagonist to state {}\n", items[i]._name, p);
          break;
        }
  }

  // Lists what the reach analysis could not connect. The fact calls are made for their side
  // effect: an item or object that no list mentions would otherwise be absent from the picture.
  void Marks() {
    std::vector<std::string> lines;
    const auto& items = index_.level._stageItems;
    for (size_t i = 0; i < items.size(); ++i) {
      if (!reach_.given[i]) {
        lines.push_back(fmt::format("item {} is never given", items[i]._name));
        ItemFact(static_cast<int>(i));
      } else if (!reach_.used[i]) {
        lines.push_back(fmt::format("item {} is never used", items[i]._name));
        ItemFact(static_cast<int>(i));
      }
    }
    for (size_t o = 0; o < index_.objects.size(); ++o)
      if (!reach_.visible[o]) {
        lines.push_back(fmt::format("object {} is never shown ({})", Name(static_cast<int>(o)), index_.objects[o].path));
        ShownFact(static_cast<int>(o));
      }
    // Starts at 1, so list 0 is not reported. Empty lists that can't run are passed over, as they
    // are in List.
    for (size_t l = 1; l < index_.lists.size(); ++l)
      if (!reach_.runnable[l] && !index_.lists[l].events->empty())
        lines.push_back(fmt::format("{} never runs: {}", ListLabel(static_cast<int>(l)), reach_.neverRunReason[l]));
    text_ += lines.empty() ? "marks: none (every item is given and used, every object can be shown, every list can run)\n" : "marks:\n";
    for (const auto& line : lines) text_ += "  " + line + "\n";
  }

  const StageIndex& index_;
  const StageReach& reach_;
  // Maps a node id to its full DOT line. The map is sorted, so the same stage gives its nodes in
  // the same order each time.
  std::map<std::string, std::string> nodes_;
  std::vector<Edge> edges_;
  std::string text_;
};

}  // namespace

PuzzleGraph BuildPuzzleGraph(const StageIndex& index, const StageReach& reach) {
  return Builder(index, reach).Build();
}

// Returns an empty string on success and otherwise the message to show. The source file is named
// after the process id, which keeps parallel processes apart; calls within one process share the
// name and must not overlap.
std::string DrawSvg(const std::string& dot, const std::string& svgFile) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path source = fs::temp_directory_path(ec) / fmt::format("trovik-check-{}.dot", ::getpid());
  {
    // The enclosing block closes the stream, and so flushes it, before dot opens the file.
    std::ofstream out(source, std::ios::binary | std::ios::trunc);
    out << dot;
    if (!out) return "cannot write " + source.string();
  }
  std::vector<std::string> args{"dot", "-Tsvg", "-o", svgFile, source.string()};
  std::vector<char*> argv;
  // These pointers reach into args, which must not change until the spawn is done. The null after
  // them ends the list.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Looks dot up on the PATH. The error number is the return value, not errno, hence
  // strerror(spawned) below.
  const int spawned = ::posix_spawnp(&pid, "dot", nullptr, nullptr, argv.data(), environ);
  std::string problem;
  if (spawned != 0) {
    problem = fmt::format("cannot run dot ({}): install graphviz", std::strerror(spawned));
  } else {
    int status = 0;
    // A signal can interrupt the wait; it is then repeated, so that the child is reaped and status
    // is filled in.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The exit code has meaning only after a normal exit, so that is tested first. A dot ended by
    // a signal counts as a failure too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) problem = "dot failed to draw " + svgFile;
  }
  // Runs whether or not dot succeeded. With the error code a failed removal does not throw and
  // leaves the result as it is.
  fs::remove(source, ec);
  return problem;
}

}  // namespace trovik::check
