/*
 * Builds the consent dialog, the banner, the MREC and the two full-screen ads as engine nodes
 * under one root, and turns taps on them into the callbacks handed to Build. Build creates the
 * whole tree once, with each top-level piece hidden; the later calls switch nodes on and off,
 * place the views and rewrite labels through the refs kept from that step. No timing or consent
 * logic lives here: the caller passes the toggles, the ad state or the seconds left with each
 * call, and must call again when they change. Before Build the refs are unset, so the show and
 * hide calls do nothing.
 */
#include "backends/test_sdk/test_ad_overlay.h"

#include <fmt/format.h>

#include "engine/button.h"
#include "engine/engine.h"

namespace trovik::testsdk {

namespace {

// The texts a person reads, in English and Japanese (the device language picks).
struct OverlayTexts {
  const char* title;
  const char* body;
  const char* acceptAll;
  const char* rejectAll;
  const char* choose;
  const char* confirm;
  const char* vendor1301;
  const char* vendor2822;
  const char* on;
  const char* off;
  const char* testAd;
  const char* interstitial;
  const char* rewarded;
  const char* rewardGranted;
  // Used only once a rewarded ad has finished; until then that button, like the interstitial's,
  // shows "×".
  const char* close;
};

// Filled by position, so both language tables must list their strings in the field order above.
// Two swapped strings would still compile and show up under the wrong button, and one left off the
// end would become a null pointer.
constexpr OverlayTexts kEnglish{
    "Your privacy (test SDK)",
    "We and our partners use data to show ads and measure their results. Choose what you allow.",
    "Accept all",
    "Reject all",
    "Choose",
    "Confirm",
    "Ad mediation (1301)",
    "Attribution (2822)",
    "On",
    "Off",
    "Test Ad",
    "Interstitial",
    "Rewarded video",
    "Reward granted",
    "Close",
};

constexpr OverlayTexts kJapanese{
    "プライバシー設定(テストSDK)",
    "当社とパートナーは、広告の表示と効果測定のためにデータを使用します。許可する内容を選んでください。",
    "すべて同意",
    "すべて拒否",
    "選択する",
    "確定",
    "広告メディエーション(1301)",
    "アトリビューション(2822)",
    "オン",
    "オフ",
    "テスト広告",
    "インタースティシャル",
    "リワード動画",
    "報酬を獲得しました",
    "閉じる",
};

// Partly transparent, so the scene stays visible behind the consent dialog.
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kPanel{0.97f, 0.97f, 0.97f, 1};
constexpr Color kInk{0.1f, 0.1f, 0.12f, 1};
constexpr Color kWhiteInk{1, 1, 1, 1};
constexpr Color kPrimary{0.16f, 0.42f, 0.85f, 1};
constexpr Color kSecondary{0.55f, 0.58f, 0.62f, 1};
constexpr Color kToggleOn{0.2f, 0.65f, 0.35f, 1};
constexpr Color kToggleOff{0.7f, 0.3f, 0.3f, 1};
constexpr Color kBannerAd{0.98f, 0.8f, 0.25f, 1};
constexpr Color kMRecAd{0.45f, 0.8f, 0.9f, 1};
constexpr Color kInterstitial{0.12f, 0.2f, 0.35f, 1};
constexpr Color kRewarded{0.28f, 0.12f, 0.38f, 1};
constexpr Color kCloseButton{0.2f, 0.2f, 0.2f, 0.9f};

const OverlayTexts& Texts(bool japanese) { return japanese ? kJapanese : kEnglish; }

// Anchors on opposite corners with zero offsets make the node follow its parent's size, whatever
// the canvas measures.
void FillParent(Node& node) {
  node.setAnchors({0, 0}, {1, 1});
  node.setOffsets({0, 0}, {0, 0});
}

// A ref without a node is skipped, which lets callers switch parts without checking them first.
void SetShown(const Ref<Node>& node, bool shown) {
  if (auto* n = node.get()) n->SetActive(shown);
}

// Given a button, writes to its "Label" child, the name MakeButton uses; given a node without such
// a child, writes to the node's own text. Renaming that child would put the text on the button
// node itself.
void SetLabelText(Node* node, const std::string& text) {
  if (!node) return;
  if (Node* label = node->FindChild("Label")) node = label;
  node->EnsureText().text = text;
}

}  // namespace

// Wraps a callback so that a tap arriving after the guarded owner has ended is dropped instead of
// calling into it. The guard and the action are copied into the lambda, so it doesn't depend on
// this overlay; an empty action does nothing.
std::function<void()> TestAdOverlay::Guarded(const std::function<void()>& action) const {
  return [guard = guard_, action] {
    if (!guard.expired() && action) action();
  };
}

Node& TestAdOverlay::MakePanel(Node& parent, const std::string& name, Vec2 size, Vec2 position, Color color) {
  Node& n = parent.AddChild(name);
  n.setSize(size);
  n.setLocalPosition(position);
  n.EnsureImage().color = color;
  return n;
}

Node& TestAdOverlay::MakeLabel(Node& parent, const std::string& name, const std::string& text, Vec2 size,
                               Vec2 position, float fontSize, Color color) {
  Node& n = parent.AddChild(name);
  n.setSize(size);
  n.setLocalPosition(position);
  auto& t = n.EnsureText();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  return n;
}

// The label is given the button's full size, so code that resizes a button later must resize its
// label too, as SetRewardedCountdown does.
Node& TestAdOverlay::MakeButton(Node& parent, const std::string& name, const std::string& text, Vec2 size,
                                Vec2 position, Color color, std::function<void()> action) {
  Node& n = MakePanel(parent, name, size, position, color);
  n.setAcceptsPointer(true);
  n.AddComponent<Button>().AddListener(Guarded(action));
  MakeLabel(n, "Label", text, size, {0, 0}, 32, kWhiteInk);
  return n;
}

void TestAdOverlay::Build(Engine& engine, const Life& guard, OverlayActions actions) {
  engine_ = &engine;
  // The guard, the actions and the language must be set before the Build calls below: each button
  // copies its guard and action as it is made, and the texts are picked then. Changing actions_
  // afterwards wouldn't reach buttons that already exist.
  guard_ = guard.Watch();
  actions_ = std::move(actions);
  japanese_ = engine.device().systemLanguage() == platform::SystemLanguage::Japanese;
  Node& root = engine.CreateRoot(kRootName);
  root.setSortOrder(kSortOrder);
  // Keeps the overlay alive across scene loads; otherwise an ad or dialog on screen would vanish
  // with the scene.
  engine.DontDestroyOnLoad(root);
  root_ = root.ref();
  // Views first, full-screen ads over them, the dialog over everything.
  BuildBanner(root);
  BuildMRec(root);
  BuildInterstitial(root);
  BuildRewarded(root);
  BuildConsentDialog(root);
}

void TestAdOverlay::BuildConsentDialog(Node& root) {
  const OverlayTexts& t = Texts(japanese_);
  Node& dialog = root.AddChild("TestSdkConsentDialog");
  FillParent(dialog);
  dialog.EnsureImage().color = kDim;
  dialog.setAcceptsPointer(true);  // the scene below takes no taps while it is up
  dialog_ = dialog.ref();

  Node& panel = MakePanel(dialog, "ConsentPanel", {640, 820}, {0, 0}, kPanel);
  MakeLabel(panel, "ConsentTitle", t.title, {580, 80}, {0, 330}, 40, kInk);
  MakeLabel(panel, "ConsentText", t.body, {560, 200}, {0, 180}, 28, kInk);

  Node& first = panel.AddChild("ConsentFirstPage");
  firstPage_ = first.ref();
  MakeButton(first, "ConsentAcceptAll", t.acceptAll, {480, 96}, {0, -20}, kPrimary, actions_.acceptAll);
  MakeButton(first, "ConsentRejectAll", t.rejectAll, {480, 96}, {0, -140}, kPrimary, actions_.rejectAll);
  MakeButton(first, "ConsentChoose", t.choose, {480, 96}, {0, -260}, kSecondary, actions_.choose);

  Node& vendors = panel.AddChild("ConsentVendorPage");
  vendorPage_ = vendors.ref();
  // A local copy, so the two vendor lambdas capture the callback and not this overlay.
  auto toggle = actions_.toggleVendor;
  // The vendor buttons start without text; ShowVendorPage writes their label and colour before the
  // page is seen.
  vendor1301_ = MakeButton(vendors, "ConsentVendor1301", "", {540, 96}, {0, -20}, kToggleOff,
                           [toggle] { if (toggle) toggle(1301); })
                    .ref();
  vendor2822_ = MakeButton(vendors, "ConsentVendor2822", "", {540, 96}, {0, -140}, kToggleOff,
                           [toggle] { if (toggle) toggle(2822); })
                    .ref();
  MakeButton(vendors, "ConsentConfirm", t.confirm, {480, 96}, {0, -290}, kPrimary, actions_.confirm);
  vendors.SetActive(false);
  dialog.SetActive(false);
}

void TestAdOverlay::BuildBanner(Node& root) {
  const OverlayTexts& t = Texts(japanese_);
  Node& banner = root.AddChild("TestBanner");
  banner.setSize({720, 112});
  // Clear until SetBanner paints the caller's background. The ad is a separate, smaller child, so
  // the strip can show without it.
  banner.EnsureImage().color = Color::Clear();
  banner_ = banner.ref();
  Node& ad = MakeButton(banner, "TestBannerAd", fmt::format("{} · Banner", t.testAd), {640, 100}, {0, 0}, kBannerAd,
                        actions_.clickBanner);
  SetLabelText(&ad, fmt::format("{} · Banner", t.testAd));
  // MakeButton writes in white, which would be hard to read on the light banner colour.
  ad.FindChild("Label")->EnsureText().color = kInk;
  bannerAd_ = ad.ref();
  banner.SetActive(false);
}

void TestAdOverlay::BuildMRec(Node& root) {
  const OverlayTexts& t = Texts(japanese_);
  Node& mrec = root.AddChild("TestMRec");
  mrec.setSize({600, 500});
  mrec_ = mrec.ref();
  // A plain panel, not a button: the MREC reports no clicks.
  Node& ad = MakePanel(mrec, "TestMRecAd", {600, 500}, {0, 0}, kMRecAd);
  MakeLabel(ad, "Label", fmt::format("{}\nMREC 300×250", t.testAd), {560, 200}, {0, 0}, 40, kInk);
  mrecAd_ = ad.ref();
  mrec.SetActive(false);
}

void TestAdOverlay::BuildInterstitial(Node& root) {
  const OverlayTexts& t = Texts(japanese_);
  Node& ad = root.AddChild("TestInterstitial");
  FillParent(ad);
  ad.EnsureImage().color = kInterstitial;
  ad.setAcceptsPointer(true);
  // The whole screen is the click target, apart from the close button added below.
  ad.AddComponent<Button>().AddListener(Guarded(actions_.clickInterstitial));
  interstitial_ = ad.ref();
  MakeLabel(ad, "TestAdBadge", t.testAd, {600, 120}, {0, 200}, 72, kWhiteInk);
  MakeLabel(ad, "TestInterstitialTitle", t.interstitial, {600, 80}, {0, 60}, 40, kWhiteInk);
  Node& close = MakeButton(ad, "TestInterstitialClose", "×", {96, 96}, {290, 560}, kCloseButton,
                           actions_.closeInterstitial);
  close.FindChild("Label")->EnsureText().fontSize = 56;
  interstitialClose_ = close.ref();
  // Hidden on its own, since the ad appears first and ShowInterstitialClose reveals the button
  // later.
  close.SetActive(false);
  ad.SetActive(false);
}

void TestAdOverlay::BuildRewarded(Node& root) {
  const OverlayTexts& t = Texts(japanese_);
  Node& ad = root.AddChild("TestRewarded");
  FillParent(ad);
  ad.EnsureImage().color = kRewarded;
  ad.setAcceptsPointer(true);
  ad.AddComponent<Button>().AddListener(Guarded(actions_.clickRewarded));
  rewarded_ = ad.ref();
  MakeLabel(ad, "TestAdBadge", t.testAd, {600, 120}, {0, 260}, 72, kWhiteInk);
  MakeLabel(ad, "TestRewardedTitle", t.rewarded, {600, 80}, {0, 130}, 40, kWhiteInk);
  rewardedCountdown_ = MakeLabel(ad, "TestRewardedCountdown", "", {600, 160}, {0, -60}, 96, kWhiteInk).ref();
  rewardedClose_ = MakeButton(ad, "TestRewardedClose", "×", {96, 96}, {290, 560}, kCloseButton,
                              actions_.closeRewarded)
                       .ref();
  // Larger than MakeButton's 32 because the label is a single "×".
  rewardedClose_->FindChild("Label")->EnsureText().fontSize = 56;
  ad.SetActive(false);
}

// --- consent dialog -------------------------------------------------------------------

void TestAdOverlay::ShowConsentDialog() {
  SetShown(dialog_, true);
  // Both pages are set each time, so a dialog last closed on the vendor page opens on the first
  // page again.
  SetShown(firstPage_, true);
  SetShown(vendorPage_, false);
}

// Also serves as the refresh after a toggle, since the page keeps no answers of its own. An id
// missing from the map counts as off: with only {1301: true}, the first button turns green and
// reads "Ad mediation (1301): On", the second red with "Off".
void TestAdOverlay::ShowVendorPage(const std::map<int, bool>& toggles) {
  const OverlayTexts& t = Texts(japanese_);
  SetShown(dialog_, true);
  SetShown(firstPage_, false);
  SetShown(vendorPage_, true);
  const auto paint = [&](const Ref<Node>& node, int id, const char* name) {
    Node* n = node.get();
    if (!n) return;
    const auto it = toggles.find(id);
    const bool on = it != toggles.end() && it->second;
    n->EnsureImage().color = on ? kToggleOn : kToggleOff;
    SetLabelText(n, fmt::format("{}: {}", name, on ? t.on : t.off));
  };
  paint(vendor1301_, 1301, t.vendor1301);
  paint(vendor2822_, 2822, t.vendor2822);
}

void TestAdOverlay::HideConsentDialog() { SetShown(dialog_, false); }

bool TestAdOverlay::consentDialogShown() const {
  auto* d = dialog_.get();
  return d && d->activeSelf();
}

bool TestAdOverlay::vendorPageShown() const {
  auto* v = vendorPage_.get();
  // The dialog is checked too, because HideConsentDialog leaves the vendor page's own active flag
  // set.
  return consentDialogShown() && v && v->activeSelf();
}

// --- views ------------------------------------------------------------------------------------

void TestAdOverlay::PlaceAt(Node& node, Vec2 size, platform::AdViewPosition position, Vec2 canvas) {
  using P = platform::AdViewPosition;
  // Starts centred; each case changes only the axis that differs, so Centered needs no assignment.
  float ax = 0.5f, ay = 0.5f;  // where on the canvas (fractions, y up)
  switch (position) {
    case P::TopLeft: ax = 0, ay = 1; break;
    case P::TopCenter: ay = 1; break;
    case P::TopRight: ax = 1, ay = 1; break;
    case P::Centered: break;
    case P::CenterLeft: ax = 0; break;
    case P::CenterRight: ax = 1; break;
    case P::BottomLeft: ax = 0, ay = 0; break;
    case P::BottomCenter: ay = 0; break;
    case P::BottomRight: ax = 1, ay = 0; break;
  }
  // The view lies inside the canvas on the anchored side.
  const float w = std::min(size.x, canvas.x), h = std::min(size.y, canvas.y);
  // Both anchors sit on one point and the offsets spread the size around it by the same fractions,
  // which keeps the view inside the canvas. A 600×500 view at TopRight gets offsets (-600, -500)
  // to (0, 0); a 720×112 one at BottomCenter gets (-360, 0) to (360, 112), or -320 to 320 across
  // on a canvas 640 wide.
  node.setAnchors({ax, ay}, {ax, ay});
  node.setOffsets({-w * ax, -h * ay}, {w * (1 - ax), h * (1 - ay)});
}

void TestAdOverlay::SetBanner(bool shown, bool hasAd, platform::AdViewPosition position,
                              platform::AdColor background) {
  Node* banner = banner_.get();
  if (!banner || !engine_) return;
  // The canvas size is read on each call, so a view clamped to a narrow canvas keeps that width
  // until the next call.
  PlaceAt(*banner, {720, 112}, position, engine_->canvasSize());
  banner->EnsureImage().color = {background.r, background.g, background.b, background.a};
  // Two separate switches: shown without an ad leaves just the background strip, while an ad with
  // shown false stays hidden with its parent.
  SetShown(bannerAd_, hasAd);
  banner->SetActive(shown);
}

void TestAdOverlay::SetMRec(bool shown, bool hasAd, platform::AdViewPosition position) {
  Node* mrec = mrec_.get();
  if (!mrec || !engine_) return;
  PlaceAt(*mrec, {600, 500}, position, engine_->canvasSize());
  SetShown(mrecAd_, hasAd);
  mrec->SetActive(shown);
}

// --- full-screen ads ---------------------------------------------------------------------------

void TestAdOverlay::ShowInterstitial() {
  // HideInterstitial leaves the close button's flag as it was, so it is reset here; otherwise a
  // second ad would open with the button already there.
  SetShown(interstitialClose_, false);
  SetShown(interstitial_, true);
}

void TestAdOverlay::ShowInterstitialClose() { SetShown(interstitialClose_, true); }

void TestAdOverlay::HideInterstitial() { SetShown(interstitial_, false); }

void TestAdOverlay::ShowRewarded(int secondsLeft) {
  // Goes first so the ad doesn't appear with the last showing's "Reward granted" text and wide
  // close button.
  SetRewardedCountdown(secondsLeft, false);
  SetShown(rewarded_, true);
}

// Switches text, font, size and position together, in both directions, so one call fully sets
// either state. The close button stays up during the countdown; this method only changes its look.
void TestAdOverlay::SetRewardedCountdown(int secondsLeft, bool finished) {
  const OverlayTexts& t = Texts(japanese_);
  if (auto* c = rewardedCountdown_.get()) c->EnsureText().text = finished ? t.rewardGranted : std::to_string(secondsLeft);
  if (auto* close = rewardedClose_.get()) {
    SetLabelText(close, finished ? t.close : "×");
    if (Node* label = close->FindChild("Label")) label->EnsureText().fontSize = finished ? 32 : 56;
    const Vec2 size = finished ? Vec2{200, 96} : Vec2{96, 96};
    close->setSize(size);
    if (Node* label = close->FindChild("Label")) label->setSize(size);
    // The wider button moves left to stay by the same edge: taking positions as centres, its right
    // side is at 290 + 48 = 338 during the countdown and 240 + 100 = 340 once finished.
    close->setLocalPosition(Vec2{finished ? 240.f : 290.f, 560.f});
  }
}

void TestAdOverlay::HideRewarded() { SetShown(rewarded_, false); }

}  // namespace trovik::testsdk
