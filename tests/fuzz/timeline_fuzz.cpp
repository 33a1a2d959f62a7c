// Cutscene timelines (Cutscenes/*.json): parsed, then played by a timeline
// player on a small scene until the timeline ends or a few seconds of frames
// have passed, so that every clip kind applies its values to nodes.
#include "engine/node.h"
#include "engine/timeline.h"
#include "engine/timeline_player.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  trovik::Engine& engine = trovik::fuzz::SharedEngine();
  trovik::fuzz::WriteContent("Cutscenes/Fuzz.json", data, size);
  trovik::RecordHandle record = engine.resources().LoadRecord("Cutscenes/Fuzz.json");
  if (!record) return 0;
  (void)trovik::ParseTimeline(record->json, record->path);

  // The nodes the bundled timelines name, as the cutscene scenes have them.
  trovik::Node& canvas = engine.CreateRoot("Canvas");
  canvas.AddChild("Panel").EnsureImage();
  canvas.AddChild("Caption").EnsureText();
  canvas.AddChild("Star").EnsureImage();
  canvas.AddChild("SkipButton").AddChild("SkipLabel").EnsureText();
  auto& player = canvas.AddChild("Director").AddComponent<trovik::TimelinePlayer>();
  player.timeline = record;
  player.language = "ja";
  // Two frames at the phone's rate, then long frames as a stalled device gives.
  for (int frame = 0; frame < 12 && !player.hasStopped(); ++frame) engine.Step(frame < 2 ? 1.0 / 60 : 0.75);
  engine.Destroy(canvas);
  engine.Step(1.0 / 60);
  return 0;
}
