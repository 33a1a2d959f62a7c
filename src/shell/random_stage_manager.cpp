#include "shell/random_stage_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "play/level_manager.h"
#include "shell/game_manager.h"
#include "shell/scene_manager.h"

namespace TrovikEditor {

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

bool IsExcludedIndex(int index) {
  return index == RandomStageManager::kExcludedIndexA || index == RandomStageManager::kExcludedIndexB;
}

// The number of stages the draw may reach: the fixed range, cut to the stage
// list when the list is shorter. Without a game manager the fixed range stands.
int ReachableEnd() {
  const GameManager* gm = GameManager::Instance();
  if (!gm) return RandomStageManager::kEndIndex;
  return std::min(RandomStageManager::kEndIndex, gm->GetGameData().levelCount());
}

}  // namespace

void RandomStageManager::Create(trovik::Engine& engine) {
  trovik::Node& root = engine.CreateRoot("RandomStageManager");
  root.AddComponent<RandomStageManager>();
}

void RandomStageManager::Awake() {
  if (instance_ && instance_.get() != this) {
    // A scene that carries the component may be entered again: the first one stays.
    engine().Destroy(node());
    return;
  }
  instance_ = ref<RandomStageManager>();
  engine().DontDestroyOnLoad(node());
  engine().AddSceneLoadedListener(life(), [this](const trovik::Scene& scene) { ReportSceneLoaded(scene); });
}

void RandomStageManager::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void RandomStageManager::ReportSceneLoaded(const trovik::Scene& scene) {
  trovik::debug::Log(fmt::format("Scene: {} - IsRandomModeActive: {}", scene.name, TrueFalse(isRandomModeActive)));
  GameManager* gm = GameManager::Instance();
  const bool quellin = gm && gm->GetSaveData().IsQuellinConnect();
  const int random = gm ? gm->GetSaveData().Random() : 0;
  trovik::debug::Log(fmt::format("Scene '{}' loaded. IsQuellinConnect: {}", scene.name, TrueFalse(quellin)));
  trovik::debug::Log(fmt::format("Current RandomProgress: {}", random));
}

void RandomStageManager::SetIsRandomModeActive(bool value) {
  if (value != isRandomModeActive)
    trovik::debug::Log(fmt::format("IsRandomModeActive changed from {} to {}", TrueFalse(isRandomModeActive),
                                   TrueFalse(value)));
  isRandomModeActive = value;
}

void RandomStageManager::StartRandomButton() {
  RandomModeActivate();
  NextStage();
}

void RandomStageManager::RandomModeActivate() {
  trovik::debug::Log("Activating random mode...");
  SetIsRandomModeActive(true);
}

void RandomStageManager::RandomModeDeactivate() {
  trovik::debug::Log("Deactivating random mode...");
  SetIsRandomModeActive(false);
}

void RandomStageManager::NextStage() {
  if (isRandomModeActive) {
    const int drawn = GetRandomStage();
    levelNumber_ = drawn;
    LevelManager::LevelNumber = drawn;
  }
  SceneManager::LoadScene(SceneID::Game, true);
}

int RandomStageManager::GetRandomStage() {
  auto& random = engine().random();
  const int end = ReachableEnd();
  // Drawing again until a pick is allowed ends only when some index is; each
  // rule below is tried only once the candidates of the previous one are known.
  const auto drawWhere = [&](int first, int last, auto allowed) -> int {
    bool any = false;
    for (int i = first; i < last && !any; ++i) any = allowed(i);
    if (!any) return -1;
    for (;;) {
      const int r = random.Range(first, last);
      if (allowed(r)) return r;
    }
  };
  int r = drawWhere(kFirstIndex, end, [&](int i) { return !IsExcludedIndex(i) && i != _lastStage; });
  if (r < 0 && end > kFirstIndex) {
    r = drawWhere(kFirstIndex, end, [](int i) { return !IsExcludedIndex(i); });
  }
  if (r < 0) {
    const int count = GameManager::Instance() ? GameManager::Instance()->GetGameData().levelCount() : 0;
    r = drawWhere(0, count, [&](int i) { return i != _lastStage; });
    if (r < 0) r = drawWhere(0, count, [](int) { return true; });
    // No stages at all: index 0, which the stage flow answers with its
    // "no stages" handling.
    if (r < 0) r = 0;
    trovik::debug::LogWarning(
        fmt::format("Random mode: the stage list ({} stages) is too short for the random range; drew index {}",
                    count, r));
  }
  _lastStage = r;
  return r;
}

void RegisterRandomStageManager(trovik::ComponentRegistry& registry) {
  registry.Register<RandomStageManager>("RandomStageManager")
      .Handler("StartRandomButton", &RandomStageManager::StartRandomButton)
      .Handler("RandomModeActivate", &RandomStageManager::RandomModeActivate)
      .Handler("RandomModeDeactivate", &RandomStageManager::RandomModeDeactivate)
      .Handler("NextStage", &RandomStageManager::NextStage)
      .Handler("SetNextStageNumber", &RandomStageManager::SetNextStageNumber);
}

}  // namespace TrovikEditor
