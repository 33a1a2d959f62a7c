// Component types the scene-file tests build: a probe with a field of every
// supported type, and a receiver with a handler of every argument kind.
#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/component.h"
#include "engine/component_registry.h"
#include "engine/node.h"
#include "engine/resources.h"

namespace trovik::test {

enum class Mood { Calm = 0, Sleepy = 1, Angry = 2 };

class Receiver : public Component {
 public:
  std::string label;
  std::vector<std::string> calls;
  bool awoken = false;

  void Awake() override { awoken = true; }
  void Close() { calls.push_back("Close"); }
  void Move(std::string direction) { calls.push_back("Move " + direction); }
  void SetCount(int n) { calls.push_back(fmt::format("SetCount {}", n)); }
  void SetRatio(float r) { calls.push_back(fmt::format("SetRatio {}", r)); }
  void SetFlag(bool b) { calls.push_back(fmt::format("SetFlag {}", b)); }
  void Toggle(Node& node) {
    node.SetActive(!node.activeSelf());
    calls.push_back("Toggle " + node.name());
  }
};

// A registered subtype without handlers of its own.
class SpecialReceiver : public Receiver {};

// A component with a field of every supported type.
class Probe : public Component {
 public:
  bool flag = false;
  int count = 0;
  float ratio = 0;
  double precise = 0;
  std::string label;
  Vec2 offset;
  Vec3 where;
  Color tint;
  SpriteHandle sprite;
  AudioClipHandle clip;
  FontHandle font;
  RecordHandle record;
  Ref<Node> target;
  Ref<Node> emptyTarget;
  Ref<Receiver> receiver;
  Ref<Component> anyComponent;
  Mood mood = Mood::Calm;
  std::vector<int> counts;
  std::vector<Ref<Node>> nodes;
  std::vector<SpriteHandle> sprites;

  // What Awake saw: a scene's fields must all be set before anything wakes.
  bool awoken = false;
  std::string labelAtAwake;
  std::string receiverLabelAtAwake;
  void Awake() override {
    awoken = true;
    labelAtAwake = label;
    receiverLabelAtAwake = receiver ? receiver->label : "<no receiver>";
  }
};

// Registered under the names the scene fixtures use.
inline void RegisterSceneTestTypes(ComponentRegistry& registry) {
  RegisterEngineComponents(registry);
  registry.Register<Probe>("Probe")
      .Field("flag", &Probe::flag)
      .Field("count", &Probe::count)
      .Field("ratio", &Probe::ratio)
      .Field("precise", &Probe::precise)
      .Field("label", &Probe::label)
      .Field("offset", &Probe::offset)
      .Field("where", &Probe::where)
      .Field("tint", &Probe::tint)
      .Field("sprite", &Probe::sprite)
      .Field("clip", &Probe::clip)
      .Field("font", &Probe::font)
      .Field("record", &Probe::record)
      .Field("target", &Probe::target)
      .Field("emptyTarget", &Probe::emptyTarget)
      .Field("receiver", &Probe::receiver)
      .Field("anyComponent", &Probe::anyComponent)
      .Field("mood", &Probe::mood)
      .Field("counts", &Probe::counts)
      .Field("nodes", &Probe::nodes)
      .Field("sprites", &Probe::sprites);
  registry.Register<Receiver>("Receiver")
      .Field("label", &Receiver::label)
      .Handler("Close", &Receiver::Close)
      .Handler("Move", &Receiver::Move)
      .Handler("SetCount", &Receiver::SetCount)
      .Handler("SetRatio", &Receiver::SetRatio)
      .Handler("SetFlag", &Receiver::SetFlag)
      .Handler("Toggle", &Receiver::Toggle);
  registry.Register<SpecialReceiver>("SpecialReceiver");
}

}  // namespace trovik::test
