// Cost of the stage engine on a large synthetic stage: objects nested three
// deep (10 top-level objects, each with C children of G grandchildren; 1,000
// objects are 10 + 90 + 900) spread over the 1440 x 1280 stage, every object
// with a two-picture state and tap, drop, screen-move and branch lists, and 20
// items. The stage plays in the real Game scene on the headless backend.
// Benchmarks with an object count (/1000, /10000) should grow linearly: at
// 10,000 objects within 11 times their cost at 1,000.
//
//   BM_StageBuildFromFile    read, parse and decode the stage file the way the
//                            game loads it (simdjson), copy it and build it into
//                            the Game scene's stage root
//   BM_StageFileDecode       of that: reading, parsing and decoding the file
//   BM_SimdjsonParseWalk     the floor for that: simdjson reading and parsing the
//                            same file and visiting every value (decode target:
//                            within 2 times this)
//   BM_SimdjsonParseWalkKeptBuffer  the same reading into a buffer kept between
//                            files, as the stage loader does
//   BM_StageBuildFromFileNlohmann  the same build through the store's nlohmann
//                            parse, for comparison
//   BM_StageFileParse        of that: reading and parsing the file with nlohmann
//   BM_StageDecode           of that: decoding the parsed file into a record
//   BM_StageBuildFromRecord  the build from an already decoded record (the game
//                            data holds decoded records)
//   BM_StageFrame            one 1/60 s frame of the Game scene playing it
//   BM_DropResolution        hit test plus the offer to every object under the point
//   BM_HitTestAll            of that: the hit test alone
//   BM_EventRunnerSteps      lists of 100 simple steps through the gate and the run routine
//   BM_EventRunnerBranchSteps  lists of 100 branch steps of each kind, with the
//                            condition holding and not (target: within 3 times
//                            the cost of a simple step)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "app/game_setup.h"
#include "backends/headless/headless_device.h"
#include "backends/headless/recording_audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "play/level_manager.h"
#include "shell/scene_id.h"
#include "stage/item_object.h"
#include "stage/level_data_json.h"
#include "stage/level_generater.h"
#include "stage/play_record.h"
#include "stage/player_object.h"
#include "stage/stage_object.h"

namespace trovik {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using TrovikEditor::ItemObject;
using TrovikEditor::LevelData;
using TrovikEditor::LevelGenerater;
using TrovikEditor::LevelManager;
using TrovikEditor::PlayerObject;
using TrovikEditor::StageObject;
using TrovikEditor::StageObjectData;

constexpr int kTop = 10;
constexpr int kItems = 20;

// The shape of a stage of `objects` objects (a multiple of 10): each top-level
// object has `children` children of `grandChildren` each, as close to square
// as the count allows (1,000: 9 of 10; 10,000: 27 of 36).
struct Shape {
  int children = 9, grandChildren = 10;
  explicit Shape(int objects) {
    const int below = objects / kTop - 1;  // = children * (1 + grandChildren)
    for (int c = 1; c * c <= below; ++c)
      if (below % c == 0) children = c;
    grandChildren = below / children - 1;
  }
  int objects() const { return kTop * (1 + children * (1 + grandChildren)); }
};
constexpr const char* kStagePath = "LevelDatas/BenchStage.json";

const char* const kPictures[] = {"Stages/Room/key.png",     "Stages/Room/pot.png",        "Stages/Room/lamp_on.png",
                                 "Stages/Room/lamp_off.png", "Stages/Room/door_closed.png", "Stages/Room/door_open.png"};

json StepJson(int kind, json strings = json::array(), json ints = json::array(), json floats = json::array()) {
  return {{"_event", kind}, {"_stringResources", strings}, {"_intResources", ints}, {"_floatResources", floats}};
}

std::string ItemName(int i) { return fmt::format("Item{}", i); }
std::string ItemPicture(int i) { return kPictures[i % 6]; }

// One object: state 0 alternates two pictures; state 1 is still. Tap, drop,
// screen-move and a branch with its two target lists.
json ObjectJson(const std::string& name, int index, float x, float y, json children) {
  const json pictures = {kPictures[index % 6], kPictures[(index + 1) % 6]};
  const json lists = json::array({
      {{"_trigger", 1}, {"_events", {StepJson(19, {"", ItemName(index % kItems)}, {0, 2, 3})}}},
      {{"_trigger", 2}, {"_triggerSprite", ItemPicture(index % kItems)}, {"_events", {StepJson(5, {ItemName(0)})}}},
      {{"_trigger", 3}, {"_events", {StepJson(9, {name}, {1})}}},
      {{"_trigger", 0}, {"_events", {StepJson(0, {name})}}},
      {{"_trigger", 0}, {"_events", {StepJson(2, {name})}}},
  });
  return {{"_name", name},
          {"_layer", index % 9},
          {"_position", {x, y}},
          {"_isSpawn", index % 7 != 0},
          {"_isReverse", index % 11 == 0},
          {"childObjects", std::move(children)},
          {"_stageObjectEventResource",
           {{{"_sprites", pictures}, {"animationTime", 0.1f * static_cast<float>(index % 8)}, {"_eventResources", lists}},
            {{"_sprites", {kPictures[(index + 2) % 6]}}, {"_eventResources", json::array()}}}}};
}

// Children spread over the same height and grandchildren over the same width
// whatever their number, so more objects make a denser stage.
json StageJson(const Shape& shape) {
  json objects = json::array();
  int index = 0;
  const float childStep = 1170.0f / static_cast<float>(shape.children);
  const float grandChildStep = 108.0f / static_cast<float>(std::max(1, shape.grandChildren - 1));
  for (int t = 0; t < kTop; ++t) {
    json children = json::array();
    const int topIndex = index++;
    for (int c = 0; c < shape.children; ++c) {
      json grandChildren = json::array();
      const int childIndex = index++;
      for (int g = 0; g < shape.grandChildren; ++g) {
        const int i = index++;
        grandChildren.push_back(ObjectJson(fmt::format("G{}", i), i, static_cast<float>(g) * grandChildStep - 54,
                                           static_cast<float>((g % 2) * 20 - 10), json::array()));
      }
      children.push_back(ObjectJson(fmt::format("C{}", childIndex), childIndex, static_cast<float>((c % 3) * 40 - 40),
                                    static_cast<float>(c) * childStep - 520, std::move(grandChildren)));
    }
    objects.push_back(ObjectJson(fmt::format("T{}", topIndex), topIndex, static_cast<float>(t * 130 - 585),
                                 0.0f, std::move(children)));
  }
  json items = json::array();
  for (int i = 0; i < kItems; ++i) items.push_back({{"_name", ItemName(i)}, {"_sprite", ItemPicture(i)}});
  json start = json::array();
  for (int i = 0; i < 3; ++i) start.push_back(StepJson(3, {ItemName(i)}));
  return {{"_stageNumber", 7},
          {"_backGround", "Stages/Room/background.png"},
          {"_playerData", {{"_startPosition", {0, -420}}, {"_playerStateData", {{{"_playerSprite", "Stages/Common/hero.png"}}}}}},
          {"_stageItems", items},
          {"_stageObjects", objects},
          {"_startEventContainers", start}};
}

// The Game scene of the shipped content playing the synthetic stage, from a
// content root of its own that holds the stage file.
class StageWorld {
 public:
  explicit StageWorld(int objects = 1000) : shape_(objects) {
    Log::Get().SetKeepLines(false);  // millions of step lines would pile up
    root_ = fs::temp_directory_path() / ("trovik_stage_bench_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "LevelDatas");
    fs::create_directories(root_ / "save");
    std::ofstream(root_ / kStagePath) << StageJson(shape_).dump();
    headless::HeadlessDevice::Settings ds;
    ds.dataDir = root_ / "save";
    EngineConfig config;
    config.contentRoots = {root_, TROVIK_CONTENT_DIR};
    engine_ = app::CreateGameEngine(
        config, EngineServices{std::make_shared<headless::HeadlessDevice>(ds), std::make_shared<headless::RecordingAudio>()});
    engine_->Step(kFrame);  // the game manager's start-up
    auto level = TrovikEditor::LoadLevelDataRecord(engine_->resources(), kStagePath);
    if (!level) return;
    record_ = std::make_shared<const LevelData>(std::move(*level));
    LevelManager::_nextLevelData = record_;
    engine_->LoadSceneNow(TrovikEditor::BuildIndex(TrovikEditor::SceneID::Game));
    for (int i = 0; i < 3; ++i) engine_->Step(kFrame);
  }
  ~StageWorld() {
    engine_.reset();
    Log::Get().SetKeepLines(true);
    LevelManager::_nextLevelData.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Null when the stage or the Game scene could not be set up.
  LevelManager* levelManager() const { return record_ ? LevelManager::Instance() : nullptr; }
  Engine& engine() { return *engine_; }
  const std::shared_ptr<const LevelData>& record() const { return record_; }
  fs::path stageFile() const { return root_ / kStagePath; }
  const Shape& shape() const { return shape_; }

  static constexpr double kFrame = 1.0 / 60.0;

 private:
  Shape shape_;
  fs::path root_;
  std::unique_ptr<Engine> engine_;
  std::shared_ptr<const LevelData> record_;
};

// What a build made, removed again outside the timed part.
struct Built {
  std::vector<Ref<StageObject>> objects;
  std::vector<Ref<ItemObject>> items;
  Ref<PlayerObject> player;
  void Destroy() {
    for (auto& o : objects)
      if (o) o->node().Destroy();
    for (auto& i : items)
      if (i) i->node().Destroy();
    if (player) player->node().Destroy();
    objects.clear();
    items.clear();
  }
};

// The stage controller's build: play record, background, objects, protagonist, items, layer sort.
void BuildStage(LevelManager& lm, const std::shared_ptr<const LevelData>& record, Built& out) {
  const auto play = TrovikEditor::PlayRecordOf(record);
  LevelGenerater::GenerateBackGround(*play, *lm._stage);
  LevelGenerater::GenerateObjects(std::shared_ptr<const std::vector<StageObjectData>>(play, &play->_stageObjects),
                                  out.objects, *lm._stage, lm.ref<LevelManager>(), play->_stageColor);
  LevelGenerater::GeneratePlayer(play, *lm._uiCanvas, out.player);
  LevelGenerater::GenerateItems(*play, out.items, *lm._itemBar, lm.ref<LevelManager>());
  lm.SortObjects(out.objects);
}

void BM_StageBuildFromFile(benchmark::State& state) {
  StageWorld world(static_cast<int>(state.range(0)));
  LevelManager* lm = world.levelManager();
  if (!lm) return state.SkipWithError("the Game scene did not start");
  for (auto _ : state) {
    Built built;
    auto level = TrovikEditor::LoadLevelDataRecord(world.engine().resources(), kStagePath);
    if (!level) return state.SkipWithError("the stage file was refused");
    BuildStage(*lm, std::make_shared<const LevelData>(std::move(*level)), built);
    state.PauseTiming();
    built.Destroy();
    world.engine().Step(StageWorld::kFrame);  // destroyed nodes go at the frame's end
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StageBuildFromFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_StageFileDecode(benchmark::State& state) {
  StageWorld world(static_cast<int>(state.range(0)));
  if (!world.record()) return state.SkipWithError("the stage file was refused");
  for (auto _ : state)
    benchmark::DoNotOptimize(TrovikEditor::LoadLevelDataRecord(world.engine().resources(), kStagePath));
}
BENCHMARK(BM_StageFileDecode)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every value of a simdjson document visited once: strings touched, numbers read.
std::uint64_t Walk(simdjson::dom::element e) {
  using Type = simdjson::dom::element_type;
  switch (e.type()) {
    case Type::OBJECT: {
      const simdjson::dom::object object = e.get_object().value_unsafe();
      std::uint64_t sum = 0;
      for (const auto field : object) sum += field.key.size() + Walk(field.value);
      return sum;
    }
    case Type::ARRAY: {
      const simdjson::dom::array array = e.get_array().value_unsafe();
      std::uint64_t sum = 0;
      for (const auto element : array) sum += Walk(element);
      return sum;
    }
    case Type::STRING: return e.get_string().value_unsafe().size();
    case Type::INT64: return static_cast<std::uint64_t>(e.get_int64().value_unsafe());
    case Type::UINT64: return e.get_uint64().value_unsafe();
    case Type::DOUBLE: return static_cast<std::uint64_t>(e.get_double().value_unsafe());
    case Type::BOOL: return e.get_bool().value_unsafe() ? 1 : 0;
    case Type::NULL_VALUE: return 0;
  }
  return 0;
}

// simdjson's own read, parse and walk of the stage file, with a parser kept
// between files as the game keeps one.
void BM_SimdjsonParseWalk(benchmark::State& state) {
  StageWorld world(static_cast<int>(state.range(0)));
  if (!world.record()) return state.SkipWithError("the stage file was refused");
  simdjson::dom::parser parser;
  const std::string file = world.stageFile().string();
  for (auto _ : state) {
    simdjson::padded_string text;
    if (simdjson::padded_string::load(file).get(text) != simdjson::SUCCESS) return state.SkipWithError("unreadable");
    simdjson::dom::element root;
    if (parser.parse(text).get(root) != simdjson::SUCCESS) return state.SkipWithError("not JSON");
    benchmark::DoNotOptimize(Walk(root));
  }
}
BENCHMARK(BM_SimdjsonParseWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same floor with the text read into a buffer kept between files, as the
// stage loader keeps its own: the decode compared with a walk that makes no
// large allocation either.
void BM_SimdjsonParseWalkKeptBuffer(benchmark::State& state) {
  StageWorld world(static_cast<int>(state.range(0)));
  if (!world.record()) return state.SkipWithError("the stage file was refused");
  simdjson::dom::parser parser;
  std::vector<char> buffer;
  const std::string file = world.stageFile().string();
  for (auto _ : state) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return state.SkipWithError("unreadable");
    std::setvbuf(f, nullptr, _IONBF, 0);
    std::fseek(f, 0, SEEK_END);
    const auto size = static_cast<size_t>(std::ftell(f));
    std::fseek(f, 0, SEEK_SET);
    if (buffer.size() < size + simdjson::SIMDJSON_PADDING) buffer.resize(size + simdjson::SIMDJSON_PADDING);
    const bool read = std::fread(buffer.data(), 1, size, f) == size;
    std::fclose(f);
    if (!read) return state.SkipWithError("unreadable");
    simdjson::dom::element root;
    if (parser.parse(buffer.data(), size, false).get(root) != simdjson::SUCCESS) return state.SkipWithError("not JSON");
    benchmark::DoNotOptimize(Walk(root));
  }
}
BENCHMARK(BM_SimdjsonParseWalkKeptBuffer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_StageBuildFromFileNlohmann(benchmark::State& state) {
  StageWorld world(static_cast<int>(state.range(0)));
  LevelManager* lm = world.levelManager();
  if (!lm) return state.SkipWithError("the Game scene did not start");
  for (auto _ : state) {
    Built built;
    std::ifstream in(world.stageFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto level = TrovikEditor::DecodeLevelData(json::parse(text.str()), world.engine().resources(), kStagePath);
    if (!level) return state.SkipWithError("the stage file was refused");
    BuildStage(*lm, std::make_shared<const LevelData>(std::move(*level)), built);
    state.PauseTiming();
    built.Destroy();
    world.engine().Step(StageWorld::kFrame);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StageBuildFromFileNlohmann)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The two parts of the file's share: reading and parsing, then decoding.
void BM_StageFileParse(benchmark::State& state) {
  StageWorld world(static_cast<int>(state.range(0)));
  if (!world.record()) return state.SkipWithError("the stage file was refused");
  for (auto _ : state) {
    std::ifstream in(world.stageFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    benchmark::DoNotOptimize(json::parse(text.str()));
  }
  state.counters["file_kb"] = static_cast<double>(fs::file_size(world.stageFile())) / 1024.0;
}
BENCHMARK(BM_StageFileParse)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_StageDecode(benchmark::State& state) {
  StageWorld world(static_cast<int>(state.range(0)));
  if (!world.record()) return state.SkipWithError("the stage file was refused");
  std::ifstream in(world.stageFile(), std::ios::binary);
  const json parsed = json::parse(in);
  for (auto _ : state)
    benchmark::DoNotOptimize(TrovikEditor::DecodeLevelData(parsed, world.engine().resources(), kStagePath));
}
BENCHMARK(BM_StageDecode)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_StageBuildFromRecord(benchmark::State& state) {
  StageWorld world(static_cast<int>(state.range(0)));
  LevelManager* lm = world.levelManager();
  if (!lm) return state.SkipWithError("the Game scene did not start");
  for (auto _ : state) {
    Built built;
    BuildStage(*lm, world.record(), built);
    state.PauseTiming();
    built.Destroy();
    world.engine().Step(StageWorld::kFrame);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StageBuildFromRecord)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Picture alternation of every shown object, the bar layout, a waiting event
// run and 50 running tweens.
void BM_StageFrame(benchmark::State& state) {
  StageWorld world(static_cast<int>(state.range(0)));
  LevelManager* lm = world.levelManager();
  if (!lm || lm->Objects().size() != static_cast<size_t>(kTop)) return state.SkipWithError("the stage was not built");
  std::vector<TrovikEditor::EventResourceContainer> waitLong(1, TrovikEditor::EventResourceContainer(
                                                                     TrovikEditor::TrovikEvent::イベント遅延));
  waitLong[0]._floatResources = {1e6f};
  lm->OnPlayEventFlow(waitLong);
  int tweens = 0;
  for (const auto& top : lm->Objects())
    for (const auto& child : top->ChildObjects())
      if (tweens++ < 50)
        world.engine().tweens().TweenLocalPosition(child->node(), Vec3{500, 500, 0}, 1e6f, Ease::Linear);
  for (auto _ : state) world.engine().Step(StageWorld::kFrame);
  if (!lm->IsPlayingEvent()) state.SkipWithError("the waiting run ended");
}
BENCHMARK(BM_StageFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A release over a crowded spot: the front objects do not take the item, one
// behind them does and starts its (one-step) drop list.
void BM_DropResolution(benchmark::State& state) {
  StageWorld world(static_cast<int>(state.range(0)));
  LevelManager* lm = world.levelManager();
  if (!lm || lm->Items().size() != kItems) return state.SkipWithError("the stage was not built");
  Node* target = &lm->Objects()[4]->ChildObjects()[4]->ChildObjects()[5]->node();
  const Vec2 point = target->canvasPosition();
  world.engine().input().Move(point);
  world.engine().Step(StageWorld::kFrame);
  const auto hits = world.engine().HitTestAll(point);
  const TrovikEditor::StageItemData item = lm->Items()[5]->ItemData();
  for (auto _ : state) lm->UseItem(item);
  state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_DropResolution)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The hit test alone at the same point, for comparison.
void BM_HitTestAll(benchmark::State& state) {
  StageWorld world(static_cast<int>(state.range(0)));
  LevelManager* lm = world.levelManager();
  if (!lm) return state.SkipWithError("the stage was not built");
  const Vec2 point = lm->Objects()[4]->ChildObjects()[4]->ChildObjects()[5]->node().canvasPosition();
  for (auto _ : state) benchmark::DoNotOptimize(world.engine().HitTestAll(point));
}
BENCHMARK(BM_HitTestAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Lists of 100 steps without waits: a zero delay, a delete of an item that is
// not held, a mirror of a top-level object, in turn (the mirror writes its line).
void BM_EventRunnerSteps(benchmark::State& state) {
  StageWorld world;
  LevelManager* lm = world.levelManager();
  if (!lm || lm->IsPlayingEvent()) return state.SkipWithError("the stage is not idle");
  using TrovikEditor::EventResourceContainer;
  using TrovikEditor::TrovikEvent;
  std::vector<EventResourceContainer> list;
  for (int i = 0; i < 100; ++i) {
    EventResourceContainer step;
    switch (i % 3) {
      case 0:
        step = EventResourceContainer(TrovikEvent::イベント遅延);
        break;
      case 1:
        step = EventResourceContainer(TrovikEvent::アイテム削除);
        step._stringResources = {ItemName(19)};
        break;
      default:
        step = EventResourceContainer(TrovikEvent::オブジェクト反転);
        step._stringResources = {"T0"};
        break;
    }
    list.push_back(step);
  }
  for (auto _ : state) {
    lm->OnPlayEventFlow(list);
    if (lm->IsPlayingEvent()) return state.SkipWithError("a run did not end inside its offer");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(list.size()));
}
BENCHMARK(BM_EventRunnerSteps)->Unit(benchmark::kMicrosecond);

// Lists of 100 branches of one kind owned by a top-level object; both chosen
// lists are out of range, so nothing is appended. The tested thing is found
// (the condition holds) or not:
//   19 item:   a held item / an item not held
//   20 object: a shown top-level object / a hidden one
//   21 state:  that shown object in state 0 / in state 1
//   22 protagonist: in state 0 / in state 1
void BM_EventRunnerBranchSteps(benchmark::State& state) {
  StageWorld world;
  LevelManager* lm = world.levelManager();
  if (!lm || lm->IsPlayingEvent()) return state.SkipWithError("the stage is not idle");
  using TrovikEditor::TrovikEvent;
  const auto kind = static_cast<TrovikEvent>(state.range(0));
  const bool holds = state.range(1) != 0;
  // Top-level objects are T0, T100, ...; T0 is not spawned (index 0 of 7).
  const std::string shownObject = fmt::format("T{}", world.shape().objects() / kTop);
  TrovikEditor::EventResourceContainer branch(kind);
  switch (kind) {
    case TrovikEvent::アイテム分岐:
      branch._stringResources = {"T0", ItemName(holds ? 0 : 19)};
      branch._intResources = {0, 99, 99};
      break;
    case TrovikEvent::オブジェクト分岐:
      branch._stringResources = {"T0", holds ? shownObject : "T0"};
      branch._intResources = {0, 99, 99};
      break;
    case TrovikEvent::ステート分岐:
      branch._stringResources = {"T0", shownObject};
      branch._intResources = {0, 99, 99, holds ? 0 : 1};
      break;
    default:
      branch._stringResources = {"T0"};
      branch._intResources = {0, 99, 99, holds ? 0 : 1};
      break;
  }
  const std::vector<TrovikEditor::EventResourceContainer> list(100, branch);
  for (auto _ : state) lm->OnPlayEventFlow(list);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(list.size()));
}
BENCHMARK(BM_EventRunnerBranchSteps)
    ->ArgNames({"kind", "holds"})
    ->ArgsProduct({{19, 20, 21, 22}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace trovik
