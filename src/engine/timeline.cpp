/*
 * Turns a JSON description of a timeline into a Timeline of tracks and clips, and picks the text
 * of a clip for a language. Parsing runs downward: ParseTimeline hands each track to Reader, which
 * reads the kind first and then each clip according to that kind. Bad input does not stop the
 * parse; it is logged with its position, and the clip or track concerned is usually left out while
 * its neighbours stay. The `where` string of a track or clip must be set before Reader reads it,
 * since messages are built from it.
 */
#include "engine/timeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "engine/log.h"

namespace trovik {

namespace {

using nlohmann::json;

// The index of a name is the numeric value of its Ease, so the order must match the enum: "Linear"
// at index 1 is Ease 1. Both EaseFromName and the integer form in EaseValue cast on that basis.
constexpr std::array<std::string_view, kEaseCount> kEaseNames = {
    "Default",   "Linear",     "InSine",      "OutSine",    "InOutSine",    "InQuad",     "OutQuad",
    "InOutQuad", "InCubic",    "OutCubic",    "InOutCubic", "InQuart",      "OutQuart",   "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",  "InExpo",     "OutExpo",      "InOutExpo",  "InCirc",
    "OutCirc",   "InOutCirc",  "InElastic",   "OutElastic", "InOutElastic", "InBack",     "OutBack",
    "InOutBack", "InBounce",   "OutBounce",   "InOutBounce", "Flash",       "InFlash",    "OutFlash",
    "InOutFlash",
};

struct KindName {
  std::string_view name;
  TimelineTrackKind kind;
};
constexpr std::array<KindName, 7> kKinds = {{
    {"picture", TimelineTrackKind::Picture},
    {"text", TimelineTrackKind::Text},
    {"fade", TimelineTrackKind::Fade},
    {"move", TimelineTrackKind::Move},
    {"scale", TimelineTrackKind::Scale},
    {"visible", TimelineTrackKind::Visible},
    {"sound", TimelineTrackKind::Sound},
}};

// Reads the values of one record and reports what is wrong with them, one line each.
class Reader {
 public:
  explicit Reader(const std::string& source) : source_(source) {}

  void Error(const std::string& where, std::string_view message) const { LogTimelineError(source_, where, message); }

  static std::string Got(const json& j) { return j.type_name(); }

  // Writes `out` only on success, so a caller's default survives a bad value.
  bool Number(const json& j, const std::string& where, float& out, bool nonNegative) const {
    // The type test has to come first, because get<double>() throws on a value that is not a
    // number.
    if (!j.is_number() || !std::isfinite(j.get<double>())) {
      Error(where, fmt::format("expected a number, got {}", Got(j)));
      return false;
    }
    const float v = j.get<float>();
    if (nonNegative && v < 0) {
      Error(where, fmt::format("expected a number of seconds not below 0, got {}", v));
      return false;
    }
    out = v;
    return true;
  }

  // Takes exactly two numbers: [1, 2] passes, while [1] and [1, 2, 3] are refused.
  bool Pair(const json& j, const std::string& where, Vec2& out) const {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
      Error(where, "expected [x, y]");
      return false;
    }
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
  }

  // Accepts an index or a name, so 3 and "OutSine" give the same ease. An index out of range, a
  // fraction such as 2.0 and an unknown name all fall through to the one error at the end.
  bool EaseValue(const json& j, const std::string& where, Ease& out) const {
    if (j.is_number_integer()) {
      const auto n = j.get<long long>();
      if (n >= 0 && n < kEaseCount) {
        out = static_cast<Ease>(n);
        return true;
      }
    } else if (j.is_string()) {
      if (auto e = EaseFromName(j.get<std::string>())) {
        out = *e;
        return true;
      }
    }
    Error(where, fmt::format("unknown ease {}", j.dump()));
    return false;
  }

  bool Texts(const json& j, const std::string& where, TimelineClip& clip) const {
    if (j.is_string()) {
      // The single entry is what TimelineTextFor returns for any language, through its last
      // fallback if nothing else matches.
      clip.texts.emplace_back("", j.get<std::string>());
      return true;
    }
    if (!j.is_object() || j.empty()) {
      Error(where, fmt::format("expected a text or an object of language code -> text, got {}", Got(j)));
      return false;
    }
    for (const auto& [code, text] : j.items()) {
      if (!text.is_string()) {
        Error(where + "." + code, fmt::format("expected a string, got {}", Got(text)));
        // One bad translation does not cost the clip: {"de": 5, "en": "Hi"} logs the "de" entry
        // and keeps "en". The clip is refused only when no entry is left.
        continue;
      }
      clip.texts.emplace_back(code, text.get<std::string>());
    }
    return !clip.texts.empty();
  }

  // One clip of a track; false leaves it out.
  bool Clip(const json& j, TimelineTrackKind kind, TimelineClip& clip) const {
    const std::string& w = clip.where;
    if (!j.is_object()) {
      Error(w, fmt::format("expected an object, got {}", Got(j)));
      return false;
    }
    // Keys are tested with contains() before each lookup, since operator[] on a const json must
    // not be given a missing key.
    if (j.contains("at") && !Number(j["at"], w + ".at", clip.at, true)) return false;
    const bool timed = kind == TimelineTrackKind::Fade || kind == TimelineTrackKind::Move ||
                       kind == TimelineTrackKind::Scale;
    if (timed) {
      if (j.contains("duration") && !Number(j["duration"], w + ".duration", clip.duration, true)) return false;
      if (j.contains("ease") && !EaseValue(j["ease"], w + ".ease", clip.ease)) return false;
      // Checked here for all three timed kinds, so that the cases below can read j["to"] directly.
      if (!j.contains("to")) {
        Error(w, "no \"to\"");
        return false;
      }
    }
    switch (kind) {
      case TimelineTrackKind::Picture:
        if (!j.contains("sprite")) {
          Error(w, "no \"sprite\"");
          return false;
        }
        // A null sprite is valid and leaves the path as it was; a missing "sprite" is an error.
        if (j["sprite"].is_null()) return true;
        if (!j["sprite"].is_string()) {
          Error(w + ".sprite", fmt::format("expected a content path, got {}", Got(j["sprite"])));
          return false;
        }
        clip.path = j["sprite"].get<std::string>();
        return true;
      case TimelineTrackKind::Text:
        if (!j.contains("text")) {
          Error(w, "no \"text\"");
          return false;
        }
        return Texts(j["text"], w + ".text", clip);
      case TimelineTrackKind::Fade:
        if (j.contains("from")) {
          // Read into a local first, so from1 is assigned only when "from" is present and valid.
          // Negative values are allowed here, unlike for times.
          float from = 0;
          if (!Number(j["from"], w + ".from", from, false)) return false;
          clip.from1 = from;
        }
        return Number(j["to"], w + ".to", clip.to1, false);
      case TimelineTrackKind::Move:
      case TimelineTrackKind::Scale:
        if (j.contains("from")) {
          Vec2 from;
          if (!Pair(j["from"], w + ".from", from)) return false;
          clip.from2 = from;
        }
        return Pair(j["to"], w + ".to", clip.to2);
      case TimelineTrackKind::Visible:
        if (!j.contains("visible") || !j["visible"].is_boolean()) {
          Error(w + ".visible", "expected true or false");
          return false;
        }
        clip.visible = j["visible"].get<bool>();
        return true;
      case TimelineTrackKind::Sound:
        if (!j.contains("clip") || !j["clip"].is_string()) {
          Error(w + ".clip", "expected the content path of a sound");
          return false;
        }
        clip.path = j["clip"].get<std::string>();
        if (j.contains("volume") && !Number(j["volume"], w + ".volume", clip.volume, true)) return false;
        return true;
    }
    // Every case above returns, so this is reached only by a kind outside the listed ones.
    return false;
  }

  bool Track(const json& j, TimelineTrack& track) const {
    const std::string& w = track.where;
    if (!j.is_object()) {
      Error(w, fmt::format("expected an object, got {}", Got(j)));
      return false;
    }
    if (!j.contains("kind") || !j["kind"].is_string()) {
      Error(w + ".kind", "expected a track kind");
      return false;
    }
    const std::string kindName = j["kind"].get<std::string>();
    const auto found = std::find_if(kKinds.begin(), kKinds.end(), [&](const KindName& k) { return k.name == kindName; });
    if (found == kKinds.end()) {
      Error(w + ".kind", fmt::format("unknown track kind \"{}\"", kindName));
      return false;
    }
    track.kind = found->kind;
    // A sound track needs no node; a "node" given on one is not read.
    if (track.kind != TimelineTrackKind::Sound) {
      if (!j.contains("node") || !j["node"].is_string() || j["node"].get<std::string>().empty()) {
        Error(w + ".node", "expected the path of a node");
        return false;
      }
      track.node = j["node"].get<std::string>();
    }
    if (!j.contains("clips") || !j["clips"].is_array()) {
      Error(w + ".clips", "expected an array of clips");
      return false;
    }
    for (size_t i = 0; i < j["clips"].size(); ++i) {
      TimelineClip clip;
      // Uses the index in the JSON array, not in track.clips: if clip 0 is dropped, the next is
      // still "tracks[0].clips[1]", which matches the source text.
      clip.where = fmt::format("{}.clips[{}]", w, i);
      if (Clip(j["clips"][i], track.kind, clip)) track.clips.push_back(std::move(clip));
    }
    // A track is kept even when none of its clips survived.
    return true;
  }

 private:
  // A reference, not a copy: the string must outlive the Reader. ParseTimeline uses its Reader
  // only within the call, while its `source` argument is alive.
  const std::string& source_;
};

}  // namespace

void LogTimelineError(const std::string& source, const std::string& where, std::string_view message) {
  debug::LogError(fmt::format("Timeline \"{}\": {}: {}", source, where, message));
}

// The match is exact and case-sensitive: "linear" finds nothing.
std::optional<Ease> EaseFromName(const std::string& name) {
  for (size_t i = 0; i < kEaseNames.size(); ++i)
    if (kEaseNames[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

Timeline ParseTimeline(const json& j, const std::string& source) {
  Timeline timeline;
  timeline.source = source;
  const Reader reader(source);
  if (!j.is_object()) {
    reader.Error("(top level)", fmt::format("expected an object, got {}", Reader::Got(j)));
    return timeline;
  }
  // An unknown key is only reported; the rest of the timeline is still read.
  for (const auto& [key, value] : j.items())
    if (key != "length" && key != "tracks") reader.Error(key, "unknown key");
  if (j.contains("tracks")) {
    if (!j["tracks"].is_array()) {
      reader.Error("tracks", "expected an array of tracks");
    } else {
      for (size_t i = 0; i < j["tracks"].size(); ++i) {
        TimelineTrack track;
        track.where = fmt::format("tracks[{}]", i);
        if (reader.Track(j["tracks"][i], track)) timeline.tracks.push_back(std::move(track));
      }
    }
  }
  // The default length is the latest clip end, not the sum: a fade at 1 lasting 2 and a move at
  // 2.5 lasting 0.25 give max(3, 2.75) = 3. Dropped clips do not count.
  float end = 0;
  for (const auto& t : timeline.tracks)
    for (const auto& c : t.clips) end = std::max(end, c.at + c.duration);
  timeline.length = end;
  if (j.contains("length")) {
    float length = 0;
    // A valid "length" replaces the computed end even when it is shorter; an invalid one leaves
    // the computed end in place.
    if (reader.Number(j["length"], "length", length, true)) timeline.length = length;
  }
  return timeline;
}

// Returns a reference into the clip, or to a static empty string when it has no texts, so the
// result must not be used after the clip is gone or its texts change.
const std::string& TimelineTextFor(const TimelineClip& clip, const std::string& language) {
  static const std::string kNone;
  if (clip.texts.empty()) return kNone;
  for (const auto& [code, text] : clip.texts)
    if (code == language) return text;
  for (const auto& [code, text] : clip.texts)
    if (code == "en") return text;
  // Neither the language nor "en" exists, so the first stored entry is used. Json objects iterate
  // in key order, so with "fr" and "de" a request for "ja" gives the "de" text.
  return clip.texts.front().second;
}

}  // namespace trovik
