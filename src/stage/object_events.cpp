// Event kinds that act on stage objects found by name.
#include <string>

#include "engine/ease.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "play/level_manager.h"
#include "stage/event_effects.h"

namespace TrovikEditor::EventEffects {

namespace {

// Runs `act` on every object the name in string slot 0 finds, writing the
// name followed by `successEnding` for each. Without the slot, nothing.
template <class Act>
void OnNamedObjects(const EventResourceContainer& step, const ObjectList& objects, const char* successEnding,
                    Act act) {
  if (step._stringResources.empty()) return;
  const std::string& name = step._stringResources[0];
  auto each = [&](StageObject& object) {
    act(object);
    trovik::debug::Log(name + successEnding);
  };
  ForEachNamedObject(objects, name, each);
}

}  // namespace

void Spawn(const EventResourceContainer& step, const ObjectList& objects) {
  OnNamedObjects(step, objects, "を生成しました", [](StageObject& o) { o.SetActive(true); });
}

void Destroy(const EventResourceContainer& step, const ObjectList& objects) {
  OnNamedObjects(step, objects, "を削除しました", [](StageObject& o) { o.SetActive(false); });
}

void Translate(const EventResourceContainer& step, const ObjectList& objects) {
  if (step._vectorResources.empty() || step._floatResources.empty() || step._intResources.empty()) return;
  const trovik::Vec2 target = step._vectorResources[0];
  const float duration = step._floatResources[0];
  const trovik::Ease ease = trovik::EaseFromNumber(step._intResources[0]);
  OnNamedObjects(step, objects, "を移動しました", [&](StageObject& o) {
    o.engine().tweens().TweenLocalPosition(o.node(), trovik::Vec3{target.x, target.y, 0}, duration, ease);
  });
}

void PhaseChange(const EventResourceContainer& step, const ObjectList& objects) {
  if (step._intResources.empty()) return;
  const int state = step._intResources[0];
  // The line follows even when the object lacked the state and said so.
  OnNamedObjects(step, objects, "のステートを変更しました", [&](StageObject& o) { o.ChangeState(state); });
}

void ChangeLayer(const EventResourceContainer& step, LevelManager& levelManager, const ObjectList& objects) {
  if (step._stringResources.empty() || step._intResources.empty()) return;
  const std::string& name = step._stringResources[0];
  const int layer = step._intResources[0];
  auto each = [&](StageObject& o) {
    // On the object: a retry starts with the authored layer again.
    o.SetLayer(layer);
    trovik::debug::Log(name + "のレイヤーを変更しました");
    levelManager.SortObjects(objects);
  };
  ForEachNamedObject(objects, name, each);
}

void InversionObject(const EventResourceContainer& step, const ObjectList& objects) {
  OnNamedObjects(step, objects, "を反転しました", [](StageObject& o) {
    const trovik::Vec3 scale = o.node().localScale();
    o.node().setLocalScale(trovik::Vec3{-scale.x, 1, 1});
  });
}

void RotateObject(const EventResourceContainer& step, const ObjectList& objects) {
  if (step._floatResources.size() < 2) return;
  const float angle = step._floatResources[0];
  const float duration = step._floatResources[1];
  OnNamedObjects(step, objects, "を回転しました", [&](StageObject& o) {
    o.engine().tweens().TweenRotationZ(o.node(), angle, duration, trovik::kDefaultEase);
  });
}

}  // namespace TrovikEditor::EventEffects
