/*
 * Builds and runs a panel of debug options as a tree of engine nodes. The tree is created on the
 * first opening, under a root that survives scene loads, and closing only hides it. The switches
 * just change state, in DebugOptions or in the panel's own fields; a driver component on the root
 * calls Refresh, which writes that state into labels and colours and then redraws the tap
 * outlines. Refresh finds its nodes by name path, so the names used there must match those given
 * in Build.
 */
#include "app/runner/debug_panel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "play/level_manager.h"
#include "shell/debug_options.h"
#include "shell/game_manager.h"
#include "shell/scene_id.h"
#include "shell/scene_manager.h"

namespace trovik::runner {

namespace {

using TrovikEditor::DebugOptions;

constexpr const char* kRootName = "DebugOptions";
// Above the scenes and the test SDKs' overlay (consent dialog, ads).
constexpr int kSortOrder = 31000;
// At most this many outlines: a scene with more is a scene to fix.
constexpr size_t kMaxOutlines = 400;

constexpr Color kDim{0, 0, 0, 0.55f};
constexpr Color kPanel{0.96f, 0.96f, 0.94f, 1};
constexpr Color kInk{0.1f, 0.1f, 0.12f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kButton{0.23f, 0.35f, 0.6f, 1};
constexpr Color kOn{0.2f, 0.55f, 0.3f, 1};
constexpr Color kOff{0.55f, 0.25f, 0.22f, 1};
constexpr Color kOutline{1, 0.1f, 0.6f, 0.9f};

// Calls the panel's per-frame refresh while its root lives.
class DebugPanelDriver : public Component {
 public:
  // The panel is borrowed, not owned; its destructor asks the engine to destroy the root that
  // carries this component.
  explicit DebugPanelDriver(DebugPanel& panel) : panel_(panel) {}
  void Update(float) override { panel_.Refresh(); }

 private:
  DebugPanel& panel_;
};

// Anchors at opposite corners with zero offsets make the node cover its parent, whatever size that
// has.
void FillParent(Node& node) {
  node.setAnchors({0, 0}, {1, 1});
  node.setOffsets({0, 0}, {0, 0});
}

Node& Box(Node& parent, const std::string& name, Vec2 size, Vec2 at, Color color) {
  Node& n = parent.AddChild(name);
  n.setSize(size);
  n.setLocalPosition(at);
  n.EnsureImage().color = color;
  return n;
}

Node& Label(Node& parent, const std::string& name, const std::string& text, Vec2 size, Vec2 at, float fontSize,
            Color color, TextAlignment alignment = TextAlignment::MiddleCenter) {
  Node& n = parent.AddChild(name);
  n.setSize(size);
  n.setLocalPosition(at);
  auto& t = n.EnsureText();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = alignment;
  return n;
}

Node& ButtonNode(Node& parent, const std::string& name, const std::string& text, Vec2 size, Vec2 at, Color color,
                 std::function<void()> action) {
  Node& n = Box(parent, name, size, at, color);
  n.setAcceptsPointer(true);
  n.AddComponent<Button>().AddListener(std::move(action));
  // The child's name is part of the path Refresh uses, as in "DebugAdsSwitch/Label".
  Label(n, "Label", text, size, {0, 0}, 28, kWhite);
  return n;
}

// A path that leads nowhere is passed over silently, so a renamed node shows up as a label that
// stops changing, not as an error.
void SetLabel(Node* root, const std::string& path, const std::string& text) {
  Node* n = root ? root->FindPath(path) : nullptr;
  if (n) n->EnsureText().text = text;
}

void SetColor(Node* root, const std::string& path, Color color) {
  Node* n = root ? root->FindPath(path) : nullptr;
  if (n) n->EnsureImage().color = color;
}

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

// Zero also stands for a game not yet initialized; JumpToStage then does nothing.
int StageCount() {
  auto* gm = TrovikEditor::GameManager::Instance();
  return gm && gm->isInitialized() ? gm->GetGameData().levelCount() : 0;
}

// Every shown node a finger can hit, outside the debug root, in draw order.
void CollectTappable(Node& node, std::vector<Node*>& out) {
  // An inactive node ends the descent, so its children are left out too. The limit is checked on
  // entry and a call adds one node at most, so the list cannot exceed 400 nodes, or 1600 outline
  // pieces at four each.
  if (!node.activeSelf() || out.size() >= kMaxOutlines) return;
  if (node.acceptsPointer()) out.push_back(&node);
  for (const auto& child : node.children()) CollectTappable(*child, out);
}

}  // namespace

DebugPanel::DebugPanel(Engine& engine, DebugLines mediationLines)
    : engine_(engine), mediationLines_(std::move(mediationLines)) {}

DebugPanel::~DebugPanel() {
  if (Node* root = root_.get()) engine_.Destroy(*root);
}

// False both before the panel is first built and after it was closed.
bool DebugPanel::open() const {
  const Node* panel = panel_.get();
  return panel && panel->activeSelf();
}

void DebugPanel::Open() {
  // Testing the reference rather than a flag means that the tree is built again if its root has
  // gone.
  if (!root_.get()) Build();
  // The stage chosen starts at the one being played, else the first uncleared.
  stage_ = TrovikEditor::LevelManager::LevelNumber >= 0 ? TrovikEditor::LevelManager::LevelNumber
                                                        : std::max(DebugOptions::ClearedStage(), 0);
  if (Node* panel = panel_.get()) panel->SetActive(true);
  // Fills in the labels now, as Build leaves several of them empty, instead of waiting for the
  // driver's next update.
  Refresh();
}

// The root and its driver stay active, so tap outlines that were switched on are still drawn over
// the game.
void DebugPanel::Close() {
  if (Node* panel = panel_.get()) panel->SetActive(false);
}

void DebugPanel::Build() {
  Node& root = engine_.CreateRoot(kRootName);
  root.setSortOrder(kSortOrder);
  engine_.DontDestroyOnLoad(root);
  root_ = root.ref();
  root.AddComponent<DebugPanelDriver>(*this);

  Node& bounds = root.AddChild("DebugTapBoundsLayer");
  FillParent(bounds);
  boundsLayer_ = bounds.ref();

  Node& shade = root.AddChild("DebugOptionsPanel");
  FillParent(shade);
  shade.EnsureImage().color = kDim;
  shade.setAcceptsPointer(true);  // the game below takes no taps while the panel is up
  panel_ = shade.ref();

  Node& p = Box(shade, "DebugPanelBox", {660, 1160}, {0, 0}, kPanel);
  Label(p, "DebugTitle", "Debug options", {600, 60}, {0, 530}, 40, kInk);

  // The empty text and the colour are placeholders, both replaced by Refresh from the current
  // setting. The same goes for the tracking switch.
  ButtonNode(p, "DebugAdsSwitch", "", {600, 80}, {0, 440}, kOn,
             [] { DebugOptions::AdsEnabled = !DebugOptions::AdsEnabled; });
  ButtonNode(p, "DebugTrackingSwitch", "", {600, 80}, {0, 350}, kOn,
             [] { DebugOptions::TrackingEnabled = !DebugOptions::TrackingEnabled; });

  Label(p, "DebugClearedLabel", "", {380, 80}, {-110, 260}, 30, kInk, TextAlignment::MiddleLeft);
  ButtonNode(p, "DebugClearedDown", "-", {90, 80}, {150, 260}, kButton,
             [] { DebugOptions::SetClearedStage(DebugOptions::ClearedStage() - 1); });
  ButtonNode(p, "DebugClearedUp", "+", {90, 80}, {255, 260}, kButton,
             [] { DebugOptions::SetClearedStage(DebugOptions::ClearedStage() + 1); });

  Label(p, "DebugStageLabel", "", {300, 80}, {-150, 170}, 30, kInk, TextAlignment::MiddleLeft);
  // The stage is counted from 0 here and shown from 1, so this stops at "Stage: 1".
  ButtonNode(p, "DebugStageDown", "-", {90, 80}, {50, 170}, kButton, [this] { stage_ = std::max(stage_ - 1, 0); });
  // With 12 stages the value stops at 11, shown as "Stage: 12". With none, the inner maximum keeps
  // the upper bound at 0 rather than -1.
  ButtonNode(p, "DebugStageUp", "+", {90, 80}, {150, 170}, kButton,
             [this] { stage_ = std::min(stage_ + 1, std::max(StageCount() - 1, 0)); });
  ButtonNode(p, "DebugJumpToStage", "Play", {100, 80}, {255, 170}, kButton, [this] { JumpToStage(); });

  ButtonNode(p, "DebugMediationScreen", "Mediation debug screen", {600, 80}, {0, 80}, kButton,
             [this] { mediationScreen_ = !mediationScreen_; });
  Node& text = Label(p, "DebugMediationText", "", {600, 330}, {0, -135}, 22, kInk, TextAlignment::UpperLeft);
  // Starts hidden; Refresh shows it once mediationScreen_ is switched on.
  text.SetActive(false);

  ButtonNode(p, "DebugTapBounds", "", {600, 80}, {0, -350}, kButton, [this] { tapBounds_ = !tapBounds_; });
  ButtonNode(p, "DebugResetGame", "Reset game", {600, 80}, {0, -440}, kOff, [this] {
    // The root outlives scene loads, so the panel is hidden explicitly before the reset and does
    // not stay up over the game.
    Close();
    DebugOptions::ResetGame(engine_);
  });
  ButtonNode(p, "DebugClose", "Close", {600, 80}, {0, -530}, kButton, [this] { Close(); });
}

void DebugPanel::JumpToStage() {
  const int count = StageCount();
  if (count <= 0) return;
  Close();
  // Open can choose a stage past the end: with 12 stages and a ClearedStage() of 12, stage_ is 12
  // and the clamp makes it 11. The level number is static state, set before the Game scene is
  // requested.
  TrovikEditor::LevelManager::LevelNumber = std::clamp(stage_, 0, count - 1);
  TrovikEditor::SceneManager::LoadScene(TrovikEditor::SceneID::Game, false);
}

void DebugPanel::Refresh() {
  Node* root = root_.get();
  if (!root) return;
  Node* panel = panel_.get();
  // Labels are brought up to date only while they can be seen; the outlines below are handled
  // either way.
  if (panel && panel->activeSelf()) {
    const std::string box = "DebugPanelBox/";
    SetLabel(panel, box + "DebugAdsSwitch/Label", fmt::format("Ads: {}", OnOff(DebugOptions::AdsEnabled)));
    SetColor(panel, box + "DebugAdsSwitch", DebugOptions::AdsEnabled ? kOn : kOff);
    SetLabel(panel, box + "DebugTrackingSwitch/Label",
             fmt::format("Tracking: {}", OnOff(DebugOptions::TrackingEnabled)));
    SetColor(panel, box + "DebugTrackingSwitch", DebugOptions::TrackingEnabled ? kOn : kOff);
    // A negative value is shown as a dash instead of a number.
    const int cleared = DebugOptions::ClearedStage();
    SetLabel(panel, box + "DebugClearedLabel",
             cleared < 0 ? std::string("Cleared stages: -") : fmt::format("Cleared stages: {}", cleared));
    SetLabel(panel, box + "DebugStageLabel", fmt::format("Stage: {}", stage_ + 1));
    SetLabel(panel, box + "DebugTapBounds/Label", fmt::format("Tappable bounds: {}", OnOff(tapBounds_)));
    if (Node* text = panel->FindPath(box + "DebugMediationText")) {
      text->SetActive(mediationScreen_);
      if (mediationScreen_) {
        std::string lines;
        // Without a mediationLines_ function the loop runs over an empty list, which ends in the
        // same fallback text as a function that returns no lines.
        for (const auto& line : mediationLines_ ? mediationLines_() : std::vector<std::string>{})
          lines += (lines.empty() ? "" : "\n") + line;
        text->EnsureText().text = lines.empty() ? "No ad-mediation SDK" : lines;
      }
    }
  }
  DrawTapBounds();
}

void DebugPanel::DrawTapBounds() {
  Node* layer = boundsLayer_.get();
  if (!layer) return;
  // The outline pieces are kept and reused (a destroyed node goes only at the
  // end of the frame); those not needed this frame are hidden.
  std::vector<Node*> tappable;
  // With the switch off the list stays empty, so the last loop hides every piece drawn before.
  if (tapBounds_)
    for (Node* r : engine_.RootsInDrawOrder())
      if (r != root_.get()) CollectTappable(*r, tappable);
  size_t i = 0;
  for (Node* n : tappable) {
    // The node's rectangle on the canvas (its axis-aligned hull when rotated).
    const Rect local = n->localRect();
    const Affine2D m = n->LocalToCanvas();
    // The limits start inside out, so the first corner replaces both.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (Vec2 c : {Vec2{local.x, local.y}, Vec2{local.x + local.width, local.y},
                   Vec2{local.x, local.y + local.height}, Vec2{local.x + local.width, local.y + local.height}}) {
      // After a rotation any corner can be the outermost, so all four are mapped: a 100 by 50 node
      // turned by 90 degrees gets a hull 50 wide and 100 high.
      const Vec2 p = m.Apply(c);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Skipping happens before i advances, so a skipped node uses up no outline pieces.
    if (!std::isfinite(lo.x) || !std::isfinite(hi.y)) continue;
    const float w = hi.x - lo.x, h = hi.y - lo.y, t = 3;
    const Vec2 mid{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    // Four thin strips form the frame, each placed at the midpoint of its edge. A 100 by 40 hull
    // gives two strips of 100 by 3 and two of 3 by 40.
    const std::pair<Vec2, Vec2> edges[] = {{{w, t}, {mid.x, hi.y}}, {{w, t}, {mid.x, lo.y}},
                                           {{t, h}, {lo.x, mid.y}}, {{t, h}, {hi.x, mid.y}}};
    for (const auto& [size, at] : edges) {
      // New pieces are appended only when i equals the child count, so each piece's index matches
      // the number in its name.
      Node& e = i < layer->childCount() ? *layer->child(i) : layer->AddChild(fmt::format("DebugBound{}", i));
      ++i;
      e.SetActive(true);
      e.setSize(size);
      e.setCanvasPosition(at);
      e.EnsureImage().color = kOutline;
    }
  }
  // Continues from the first unused piece: after a drop from five nodes to three, pieces 0 to 11
  // are in use and 12 to 19 are hidden.
  for (; i < layer->childCount(); ++i) layer->child(i)->SetActive(false);
}

}  // namespace trovik::runner
