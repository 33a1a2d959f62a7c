#include "app/check/state_key.h"

#include <cmath>
#include <cstring>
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
// key walks a few hundred values): a float times 256 is exact in a double,
// and below 2^52 so is adding a half to it, so truncating the sum gives
// llround's answer.
// The one comparison also turns away infinities and NaN, which a key walk
// meets only rarely.
std::int64_t Quantised(float v) {
  const double d = static_cast<double>(v) * 256.0;
  if (std::fabs(d) < 0x1p52) [[likely]]
    return static_cast<std::int64_t>(d < 0 ? d - 0.5 : d + 0.5);
  if (!std::isfinite(v)) return std::isnan(v) ? INT64_MIN : (v > 0 ? INT64_MAX : INT64_MIN + 1);
  return std::llround(d);
}

// A float taken as it is, not rounded: the key takes its bits.
struct Exact {
  float value;
};

// The words are taken two at a time into one 64 x 64 -> 128-bit product
// folded back to 64 bits (the mixing step of the wyhash family: a full
// avalanche of both words into the running value in one multiplication,
// where a finaliser per word took two), strings as their length and their
// bytes, and a last product over the number of words so that a prefix never
// keys as the whole.
class Hasher {
 public:
  void Word(std::uint64_t w) {
    ++words_;
    if (!pending_) {
      held_ = w;
      pending_ = true;
      return;
    }
    h_ = Fold(held_ ^ kSecret0, w ^ h_);
    pending_ = false;
  }
  void Add(std::string_view, std::int64_t v) { Word(static_cast<std::uint64_t>(v)); }
  void Add(std::string_view, float v) { Word(static_cast<std::uint64_t>(Quantised(v))); }
  void Add(std::string_view, bool v) { Word(v ? 1 : 2); }
  void Add(std::string_view, Exact v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v.value, sizeof bits);
    Word(bits);
  }
  // The length, then the bytes themselves eight to a word (the last one
  // padded with zeros): the same words for the same text, and no two texts
  // alike, without a hash of its own in between.
  void Add(std::string_view, std::string_view s) {
    Word(s.size());
    std::size_t at = 0;
    for (; at + 8 <= s.size(); at += 8) {
      std::uint64_t w;
      std::memcpy(&w, s.data() + at, 8);
      Word(w);
    }
    if (at < s.size()) {
      std::uint64_t w = 0;
      std::memcpy(&w, s.data() + at, s.size() - at);
      Word(w);
    }
  }
  void Open(std::string_view label) {
    Word(0xA11CE);
    Add("", label);
  }
  void Close() { Word(0xB0B); }
  std::uint64_t Result() const {
    std::uint64_t h = pending_ ? Fold(held_ ^ kSecret0, kSecret2 ^ h_) : h_;
    return Fold(h ^ kSecret1, words_ ^ kSecret3);
  }

 private:
  __extension__ using Wide = unsigned __int128;  // GCC's and Clang's, on every target we build
  static std::uint64_t Fold(std::uint64_t a, std::uint64_t b) {
    const Wide product = static_cast<Wide>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
  }
  // Odd constants with half their bits set, as the family uses.
  static constexpr std::uint64_t kSecret0 = 0xA0761D6478BD642Full;
  static constexpr std::uint64_t kSecret1 = 0xE7037ED1A0B428DBull;
  static constexpr std::uint64_t kSecret2 = 0x8EBC6AF09C88C6E3ull;
  static constexpr std::uint64_t kSecret3 = 0x589965CC75374CC3ull;

  std::uint64_t h_ = 0x1D8E4E27C47D124Full;
  std::uint64_t held_ = 0;
  std::uint64_t words_ = 0;
  bool pending_ = false;
};

class Describer {
 public:
  void Add(std::string_view label, std::int64_t v) { Line(label, fmt::format("{}", v)); }
  void Add(std::string_view label, float v) { Line(label, fmt::format("{}", static_cast<double>(Quantised(v)) / 256)); }
  void Add(std::string_view label, bool v) { Line(label, v ? "true" : "false"); }
  void Add(std::string_view label, Exact v) { Line(label, fmt::format("{}", v.value)); }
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

// Whether some two-picture state of the object has pictures of different
// sizes. The picture that is up carries over a change of state, so one such
// state anywhere in the object makes its clock matter in every state.
bool AlternationResizes(const TrovikEditor::StageObject& o) {
  if (!o.HasObjectData()) return false;
  for (const auto& state : o.ObjectData()._stageObjectEventResource) {
    if (state._sprites.size() != 2) continue;
    const auto& a = state._sprites[0];
    const auto& b = state._sprites[1];
    if (!a || !b) {
      if (a || b) return true;  // a swap to the missing one keeps the size of the other
      continue;
    }
    if (a->width != b->width || a->height != b->height) return true;
  }
  return false;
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
  // A two-picture state alternates by time alone. While its two pictures
  // are alike in size, which one is up is the only thing about it that
  // waiting changes, and nothing a finger does can tell.
  const auto* state = o.CurrentState();
  const bool alternating = state && state->_sprites.size() == 2;
  sink.Add("sprite", alternating ? std::string_view("(alternating)") : SpritePath(n));
  // Pictures of two sizes make the box follow the clock, and a state change
  // keeps the bottom edge of whichever is up: the clock itself is then part
  // of what later actions meet, to the bit (the swap comes when the count
  // exceeds the period).
  if (AlternationResizes(o)) {
    sink.Add("picture", static_cast<std::int64_t>(o.SpriteNumber()));
    sink.Add("clock", Exact{o.AnimationTimer()});
  }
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
