#include "app/check/state_key.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/node.h"
#include "play/level_manager.h"
#include "play/ui_handler.h"
#include "stage/item_object.h"
#include "stage/player_object.h"
#include "stage/stage_object.h"

namespace trovik::check {

namespace {

using TrovikEditor::LevelManager;

// Positions settle on the targets their tweens write, but a sum of float
// steps can differ in the last bits: 1/256 of a pixel is far below anything a
// finger can tell apart.
// Rounded half away from zero, as llround does, without the library call (a
// key walks a few hundred values): the part after the point of a double
// below 2^63 is exact, so the comparisons below give llround's answer.
std::int64_t Quantised(float v) {
  if (!std::isfinite(v)) return std::isnan(v) ? INT64_MIN : (v > 0 ? INT64_MAX : INT64_MIN + 1);
  const double d = static_cast<double>(v) * 256.0;
  if (!(std::fabs(d) < 0x1p62)) return std::llround(d);
  const auto whole = static_cast<std::int64_t>(d);  // toward zero
  const double part = d - static_cast<double>(whole);
  return whole + (part >= 0.5 ? 1 : part <= -0.5 ? -1 : 0);
}

// Each 64-bit word folded in through the splitmix64 finaliser (a full
// avalanche per word, two multiplications instead of FNV's eight a word),
// strings through the standard library's hash of their bytes, and a final
// mix so that nearby inputs spread.
class Hasher {
 public:
  void Word(std::uint64_t w) { h_ = Mix(h_ ^ (w + 0x9E3779B97F4A7C15ull)); }
  void Add(std::string_view, std::int64_t v) { Word(static_cast<std::uint64_t>(v)); }
  void Add(std::string_view, float v) { Word(static_cast<std::uint64_t>(Quantised(v))); }
  void Add(std::string_view, bool v) { Word(v ? 1 : 2); }
  void Add(std::string_view, std::string_view s) {
    Word(s.size());
    Word(std::hash<std::string_view>{}(s));
  }
  void Open(std::string_view label) {
    Word(0xA11CE);
    Add("", label);
  }
  void Close() { Word(0xB0B); }
  std::uint64_t Result() const { return Mix(h_ + 0x9E3779B97F4A7C15ull); }

 private:
  static std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  std::uint64_t h_ = 0xCBF29CE484222325ull;
};

class Describer {
 public:
  void Add(std::string_view label, std::int64_t v) { Line(label, fmt::format("{}", v)); }
  void Add(std::string_view label, float v) { Line(label, fmt::format("{}", static_cast<double>(Quantised(v)) / 256)); }
  void Add(std::string_view label, bool v) { Line(label, v ? "true" : "false"); }
  void Add(std::string_view label, std::string_view s) { Line(label, fmt::format("\"{}\"", s)); }
  void Open(std::string_view label) {
    Line(label, "{");
    ++depth_;
  }
  void Close() {
    --depth_;
    Line("", "}");
  }
  std::string Result() const { return text_; }

 private:
  void Line(std::string_view label, std::string_view value) {
    text_ += std::string(static_cast<size_t>(depth_) * 2, ' ');
    if (!label.empty()) text_ += fmt::format("{} ", label);
    text_ += value;
    text_ += '\n';
  }
  std::string text_;
  int depth_ = 0;
};

std::string_view SpritePath(const Node& node) {
  if (!node.image() || !node.image()->sprite) return {};
  return node.image()->sprite->path;
}

template <class Sink>
void NodeShape(Sink& sink, const Node& n) {
  const Vec3 p = n.localPosition();
  sink.Add("x", p.x);
  sink.Add("y", p.y);
  sink.Add("width", n.width());
  sink.Add("height", n.height());
  sink.Add("scaleX", n.localScale().x);
  sink.Add("scaleY", n.localScale().y);
  sink.Add("rotation", n.rotation());
  sink.Add("pointer", n.acceptsPointer());
}

template <class Sink>
void ObjectParts(Sink& sink, const TrovikEditor::StageObject& o) {
  const Node& n = o.node();
  sink.Open(n.name());
  sink.Add("shown", n.activeSelf());
  sink.Add("state", static_cast<std::int64_t>(o.State()));
  sink.Add("layer", static_cast<std::int64_t>(o.Layer()));
  sink.Add("sibling", static_cast<std::int64_t>(n.siblingIndex()));
  NodeShape(sink, n);
  // A two-picture state alternates by time alone; which picture is up is
  // the only thing about it that waiting changes.
  const auto* state = o.CurrentState();
  const bool alternating = state && state->_sprites.size() == 2;
  sink.Add("sprite", alternating ? std::string_view("(alternating)") : SpritePath(n));
  for (const auto& c : o.ChildObjects())
    if (const auto* child = c.get()) ObjectParts(sink, *child);
  sink.Close();
}

bool Shown(const Ref<Node>& node) { return node && node->activeSelf(); }

template <class Sink>
void StateParts(Sink& sink, StageEnd end) {
  sink.Add("end", static_cast<std::int64_t>(end));
  Engine* engine = Engine::Current();
  sink.Add("scene", engine ? std::string_view(engine->activeScene().name) : std::string_view());
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return;
  const auto* record = lm->GetLevelData();
  // The record in play: a connected stage is another record (its identity
  // is its place in memory only within one load, so its content stands in).
  sink.Add("stageNumber", static_cast<std::int64_t>(record ? record->_stageNumber : -1));
  sink.Add("connectStage", lm->IsConnectStage());
  sink.Add("gameStart", lm->IsGameStart());
  sink.Add("gameEnd", lm->IsGameEnd());
  sink.Add("busy", lm->IsPlayingEvent());
  if (const Node* stage = lm->StageRoot()) {
    sink.Add("stageX", stage->localPosition().x);
    sink.Add("stageY", stage->localPosition().y);
  }
  sink.Open("objects");
  for (const auto& ref : lm->Objects())
    if (const auto* o = ref.get()) ObjectParts(sink, *o);
  sink.Close();
  sink.Open("items");
  for (const auto& ref : lm->Items()) {
    const auto* item = ref.get();
    if (!item) continue;
    sink.Open(item->node().name());
    sink.Add("held", item->node().activeSelf());
    sink.Add("name", std::string_view(item->ItemData()._name));
    sink.Add("sprite", item->ItemData()._sprite ? std::string_view(item->ItemData()._sprite->path) : "");
    sink.Add("x", item->node().localPosition().x);
    sink.Add("y", item->node().localPosition().y);
    sink.Close();
  }
  sink.Close();
  if (const TrovikEditor::PlayerObject* p = lm->Player()) {
    sink.Open("player");
    sink.Add("shown", p->node().activeSelf());
    sink.Add("state", static_cast<std::int64_t>(p->State()));
    sink.Add("sprite", SpritePath(p->node()));
    NodeShape(sink, p->node());
    sink.Close();
  }
  if (const TrovikEditor::UIHandler* ui = lm->UiHandler()) {
    sink.Add("panL", Shown(ui->_LMoveButton));
    sink.Add("panR", Shown(ui->_RMoveButton));
    sink.Add("window", ui->ActiveWindow() ? std::string_view(ui->ActiveWindow()->name()) : "");
    for (const auto& w : ui->QueuedWindows()) sink.Add("queued", w ? std::string_view(w->name()) : "");
    const Node* fade = ui->_fadePanel.get();
    sink.Add("fade", fade && fade->image() ? fade->image()->color.a : -1.0f);
  }
  for (const Ref<Node>* overlay : {&lm->_tutorial1Canvas, &lm->_tutorial2Canvas}) {
    sink.Add("tutorial", Shown(*overlay));
    sink.Add("tutorialPointer", *overlay && (*overlay)->acceptsPointer());
  }
}

}  // namespace

StateKey CurrentStateKey(StageEnd end) {
  Hasher h;
  StateParts(h, end);
  return {h.Result()};
}

std::string DescribeCurrentState(StageEnd end) {
  Describer d;
  StateParts(d, end);
  return d.Result();
}

}  // namespace trovik::check
