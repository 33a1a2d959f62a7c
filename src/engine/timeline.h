// Timelines: authored sequences of timed changes to nodes, played by a
// TimelinePlayer (engine/timeline_player.h). A cutscene is one timeline.
//
// A timeline is a JSON record under a content root ("Cutscenes/Opening.json"):
//
//   {
//     "length": 9.0,
//     "tracks": [
//       { "kind": "picture", "node": "Canvas/Panel",
//         "clips": [ { "at": 0, "sprite": "Cutscenes/opening_1.png" },
//                    { "at": 3, "sprite": "Cutscenes/opening_2.png" } ] },
//       { "kind": "text", "node": "Canvas/Caption",
//         "clips": [ { "at": 0.5, "text": { "en": "One morning...", "ja": "ある朝..." } },
//                    { "at": 8, "text": "" } ] },
//       { "kind": "fade", "node": "Canvas/Panel",
//         "clips": [ { "at": 0, "duration": 0.5, "from": 0, "to": 1 } ] },
//       { "kind": "move", "node": "Canvas/Panel",
//         "clips": [ { "at": 0, "duration": 3, "from": [0, 140], "to": [0, 180], "ease": "InOutSine" } ] },
//       { "kind": "scale", "node": "Canvas/Panel",
//         "clips": [ { "at": 3, "duration": 3, "from": [1, 1], "to": [1.1, 1.1] } ] },
//       { "kind": "visible", "node": "Canvas/Star", "clips": [ { "at": 2, "visible": true } ] },
//       { "kind": "sound", "clips": [ { "at": 3, "clip": "Sounds/door.wav", "volume": 1 } ] }
//     ]
//   }
//
// Top level: "length" (seconds from the start until the player raises
// "stopped"; left out, the end of the last clip) and "tracks".
//
// Track kinds and their clip keys (every clip has "at", seconds from the start,
// 0 when left out):
//   picture  "sprite": content path of the picture shown on the node's image, or
//            null for none
//   text     "text": a string, or an object of language code -> string ("ja",
//            "en", "zh-Hans", "zh-Hant", "ko", ...); the player shows the entry
//            of its language, else "en", else the first entry
//   fade     "duration", "to" (alpha 0..1), optional "from", optional "ease":
//            the node's image alpha (its text alpha for a text-only node)
//   move     "duration", "to" [x, y], optional "from" [x, y], optional "ease":
//            the node's local position
//   scale    "duration", "to" [x, y], optional "from" [x, y], optional "ease":
//            the node's local scale
//   visible  "visible": bool: shows or hides the node
//   sound    "clip": content path of a sound, optional "volume" (default 1,
//            times the player's volume); no node
// Every kind but sound needs "node": the path of names of a node of the scene
// from one of its roots ("Canvas/Panel"); hidden nodes count. A duration of 0
// jumps to the target. "ease" is a curve name as in engine/ease.h
// ("Linear", "OutQuad", ...) or its number; left out, the default curve.
// Clips of one track need not be in order; clips due at the same moment apply
// in authored order, track by track.
//
// Errors: every problem writes one error line naming the timeline file and
// the JSON path of the value (an unknown track kind, a missing node, picture
// or sound, a value of the wrong type, a path that leaves the content root),
// and only that track or clip is left out; the rest plays.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ease.h"
#include "engine/math.h"

namespace trovik {

enum class TimelineTrackKind { Picture, Text, Fade, Move, Scale, Visible, Sound };

// One timed change, as authored (paths not yet resolved).
struct TimelineClip {
  float at = 0;
  float duration = 0;
  Ease ease = Ease::Default;
  std::string path;                                  // picture or sound path; empty = none
  std::vector<std::pair<std::string, std::string>> texts;  // language code -> text, in authored order
  std::optional<Vec2> from2;                         // move, scale
  Vec2 to2;
  std::optional<float> from1;                        // fade
  float to1 = 0;
  bool visible = true;
  float volume = 1;
  std::string where;                                 // JSON path, for messages: "tracks[0].clips[1]"
};

struct TimelineTrack {
  TimelineTrackKind kind = TimelineTrackKind::Picture;
  std::string node;   // node path; empty for sound tracks
  std::vector<TimelineClip> clips;
  std::string where;  // "tracks[0]"
};

struct Timeline {
  std::string source;  // the file it came from, for messages
  float length = 0;
  std::vector<TimelineTrack> tracks;
};

// Reads a timeline record. Problems are written to the log as error lines
// ("Timeline \"<source>\": <json path>: <message>") and leave out the track or
// clip they concern. A record that is not an object gives an empty timeline.
Timeline ParseTimeline(const nlohmann::json& json, const std::string& source);

// Writes one error line about a timeline: "Timeline \"<source>\": <where>: <message>".
void LogTimelineError(const std::string& source, const std::string& where, std::string_view message);

// The text of a clip for a language code: that entry, else "en", else the first.
const std::string& TimelineTextFor(const TimelineClip& clip, const std::string& language);

// "Linear", "OutQuad", ... -> curve; none for an unknown name.
std::optional<Ease> EaseFromName(const std::string& name);

}  // namespace trovik
