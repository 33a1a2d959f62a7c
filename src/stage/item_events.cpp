// Event kinds that give, combine and take items.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "play/level_manager.h"
#include "shell/game_manager.h"
#include "stage/event_effects.h"
#include "stage/item_object.h"

namespace TrovikEditor::EventEffects {

// Returns the first icon with this name, held or not, so a hidden icon can be found and shown;
// null when none matches.
ItemObject* FindItem(const std::vector<trovik::Ref<ItemObject>>& items, std::string_view name) {
  for (const auto& ref : items)
    if (ItemObject* item = ref.get(); item && item->node().name() == name) return item;
  return nullptr;
}

// Getting an item only shows an icon that already exists in the bar, found by the step's first
// string; a step without strings does nothing.
void GetItem(const EventResourceContainer& step, LevelManager& levelManager) {
  if (step._stringResources.empty()) return;
  const std::string& name = step._stringResources[0];
  ItemObject* item = FindItem(levelManager.Items(), name);
  if (item)
    item->SetActive(true);
  else
    trovik::debug::LogError("アイテム " + name + " は存在しません");
  // The sound plays whether or not the icon exists, but not during the start list.
  if (const GameManager* gm = GameManager::Instance()) {
    const auto& sound = gm->GetGameData().itemSound;
    if (sound && levelManager.IsGameStart()) levelManager.engine().audio().PlaySe(sound, 1, 0, 1, false, nullptr);
  }
  // An unknown name has no picture to pass on, so the level manager hears only of icons that were
  // found.
  if (item) levelManager.GetItem(item->ItemData()._sprite);
}

// The first string names the result and the rest are ingredients. Nothing changes unless the
// ingredients are held.
void Combine(const EventResourceContainer& step, LevelManager& levelManager) {
  const auto& names = step._stringResources;
  if (names.empty()) return;
  const std::string& result = names[0];
  // The search skips entry 0, the result's own name; the empty check above keeps begin() + 1
  // valid.
  const auto isIngredient = [&](std::string_view name) {
    return std::find(names.begin() + 1, names.end(), name) != names.end();
  };
  const auto& items = levelManager.Items();
  // Each held icon counts once, however often its name is listed.
  const auto held = std::count_if(items.begin(), items.end(), [&](const trovik::Ref<ItemObject>& ref) {
    const ItemObject* item = ref.get();
    return item && item->activeSelf() && isIngredient(item->node().name());
  });
  // For the strings C, A, B, two held icons must match, since 3 - 1 = 2; with only A held the
  // count is 1 and the step ends here.
  if (static_cast<size_t>(held) != names.size() - 1) return;
  if (ItemObject* made = FindItem(items, result)) {
    const auto& image = made->node().image();
    levelManager.GetCombineItem(image ? image->sprite : trovik::SpriteHandle{});
    made->SetActive(true);
  } else {
    trovik::debug::LogError("合成アイテム " + result + " は存在しません");
  }
  // The ingredients go even when the result is missing.
  for (const auto& ref : items)
    if (ItemObject* item = ref.get(); item && isIngredient(item->node().name())) item->SetActive(false);
}

// Taking an item away only hides its icon, which stays in the list, so a later get-item step can
// show it again. An unknown name is ignored without a log line.
void ItemDestroy(const EventResourceContainer& step, LevelManager& levelManager) {
  if (step._stringResources.empty()) return;
  if (ItemObject* item = FindItem(levelManager.Items(), step._stringResources[0])) item->SetActive(false);
}

}  // namespace TrovikEditor::EventEffects
