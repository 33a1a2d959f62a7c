#include "shell/connection_test.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "shell/game_manager.h"

namespace TrovikEditor {

bool ConnectionTest::IsOffline() {
  auto* engine = trovik::Engine::Current();
  return engine &&
         engine->device().internetReachability() == trovik::platform::NetworkReachability::NotReachable;
}

bool ConnectionTest::GameInitialized() {
  auto* gm = GameManager::Instance();
  return gm && gm->isInitialized();
}

bool ConnectionTest::shown() const {
  auto* p = panel.get();
  return p && p->activeInHierarchy();
}

void ConnectionTest::Awake() {
  // Marked as soon as it exists, so a scene change in the first frame
  // cannot take the banner with it.
  engine().DontDestroyOnLoad(node());
  instance_ = ref<ConnectionTest>();
  if (auto* p = panel.get()) p->SetActive(false);
  KeepTextInSafeArea();
}

void ConnectionTest::KeepTextInSafeArea() {
  auto* p = panel.get();
  auto* label = text.get();
  if (!p || !label) return;
  const trovik::Vec2 screen = engine().device().screenSize();
  const trovik::Rect safe = engine().device().safeArea();
  if (!(screen.y > 0)) return;
  const float topInset = screen.y - (safe.y + safe.height);
  if (!(topInset > 0)) return;
  // The band grows down by the unsafe strip at the top of the screen (a
  // notch, a status bar) and the text moves below it.
  const float inset = topInset / screen.y * engine().canvasSize().y;
  p->setOffsets({p->offsetMin().x, p->offsetMin().y - inset}, p->offsetMax());
  label->setOffsets(label->offsetMin(), {label->offsetMax().x, label->offsetMax().y - inset});
}

void ConnectionTest::ApplyLocalizedText() {
  textApplied_ = true;  // once per run, even when there is nothing to apply
  const LocalizeResource* resource = GameManager::Instance()->GetLocalizeResource();
  auto* label = text.get();
  if (!resource || !label) {
    trovik::debug::LogWarning("ConnectionTest: no language resource or label for the offline banner");
    return;
  }
  auto& t = label->EnsureText();
  t.font = resource->font;
  t.text = resource->connectionError;
}

void ConnectionTest::Update(float) {
  const bool initialized = GameInitialized();
  // The text is set in the frame the game manager is first seen initialised,
  // before the banner can first show, so it never shows without its text.
  if (initialized && !textApplied_) ApplyLocalizedText();
  if (auto* p = panel.get()) p->SetActive(IsOffline() && initialized);
}

void ConnectionTest::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

}  // namespace TrovikEditor
