/*
 * Walks a raw stage record's JSON side by side with constant tables that say, key by key, what
 * shape a value has. The walk recurses through nested records and builds a field path as it goes.
 * At a picture or sound it tests the reference against the store, and a failing one becomes a
 * finding and is blanked in place. It works on a private copy, which is handed back to the caller
 * with the blanks in it.
 */
#include "app/check/record_resources.h"

#include <fmt/format.h>

#include "app/check/log_capture.h"

namespace trovik::check {

namespace {

using nlohmann::json;

// Picks the walk's action for a field. Value means the key is known and its content is left alone;
// the plural shapes expect an array and handle it element by element.
enum class Shape { Value, Picture, Pictures, Sounds, Record, Records };

// Declared ahead because the two structs refer to each other: a field points at the table of its
// nested record.
struct RecordShape;

struct FieldShape {
  const char* key;
  Shape shape;
  // Must be set for Record and Records, since the walk dereferences it without a test; the other
  // shapes leave it null.
  const RecordShape* record = nullptr;
};

struct RecordShape {
  const char* what;
  std::vector<FieldShape> fields;
};

// Declared early so that tables above the definitions can point at them, as kList does at kStep.
// Only addresses are taken, so the order in which the tables are initialised does not matter.
extern const RecordShape kObject;
extern const RecordShape kStep;

const RecordShape kPlayerState{"protagonist state", {{"_playerSprite", Shape::Picture}, {"_triggerSprite", Shape::Picture}}};
const RecordShape kPlayer{"protagonist",
                          {{"_startPosition", Shape::Value},
                           {"_sprite", Shape::Picture},
                           {"_playerStateData", Shape::Records, &kPlayerState}}};
const RecordShape kItem{"item", {{"_sprite", Shape::Picture}, {"_name", Shape::Value}}};
const RecordShape kList{"event list",
                        {{"_trigger", Shape::Value}, {"_triggerSprite", Shape::Picture}, {"_events", Shape::Records, &kStep}}};
const RecordShape kDragList{"drag event list",
                            {{"_trigger", Shape::Value},
                             {"_triggerSprite", Shape::Picture},
                             {"_events", Shape::Records, &kStep},
                             {"_triggerItem", Shape::Picture}}};
const RecordShape kState{"object state",
                         {{"_sprite", Shape::Picture},
                          {"_sprites", Shape::Pictures},
                          {"animationTime", Shape::Value},
                          {"_tapEventResources", Shape::Records, &kList},
                          {"_displayMoveEventResources", Shape::Records, &kList},
                          {"_dragEventResources", Shape::Records, &kDragList},
                          {"_eventResources", Shape::Records, &kList}}};
// The childObjects entry points back at this same table, so objects nested in objects are checked
// to whatever depth the record holds.
const RecordShape kObject{"stage object",
                          {{"_name", Shape::Value},
                           {"_layer", Shape::Value},
                           {"_position", Shape::Value},
                           {"_scale", Shape::Value},
                           {"_isSpawn", Shape::Value},
                           {"_isReverse", Shape::Value},
                           {"_isShortDraw", Shape::Value},
                           {"_isMask", Shape::Value},
                           {"childObjects", Shape::Records, &kObject},
                           {"_stageObjectEventResource", Shape::Records, &kState}}};
const RecordShape kStep{"event step",
                        {{"_event", Shape::Value},
                         {"_intResources", Shape::Value},
                         {"_floatResources", Shape::Value},
                         {"_stringResources", Shape::Value},
                         {"_vectorResources", Shape::Value},
                         {"_spriteResources", Shape::Pictures},
                         {"_clipResources", Shape::Sounds}}};
const RecordShape kLevel{"stage record",
                         {{"_version", Shape::Value},
                          {"_stageNumber", Shape::Value},
                          {"_stageColor", Shape::Value},
                          {"_playerData", Shape::Record, &kPlayer},
                          {"_backGround", Shape::Picture},
                          {"_stageSelectImage", Shape::Picture},
                          {"_stageItems", Shape::Records, &kItem},
                          {"_stageObjects", Shape::Records, &kObject},
                          {"_startEventContainers", Shape::Records, &kStep},
                          {"_hintTexts", Shape::Value},
                          {"_answerTexts", Shape::Value}}};

class Walker {
 public:
  Walker(ResourceStore& store, const std::string& file, std::vector<Finding>& findings)
      : store_(store), file_(file), findings_(findings) {}

  // Calls itself for nested records, extending the path each time: from "" to "_stageObjects[2]",
  // then "_stageObjects[2]._stageObjectEventResource[0]._sprite".
  void Record(json& j, const RecordShape& shape, const std::string& path) {
    if (!j.is_object()) return;  // the decoder names the wrong type
    // Values are overwritten during this loop, but no key is added or erased, so the iteration
    // stays valid.
    for (auto& [key, value] : j.items()) {
      const FieldShape* field = nullptr;
      for (const auto& f : shape.fields)
        if (key == f.key) field = &f;
      const std::string at = Join(path, key);
      if (!field) {
        // An unknown key has no table to follow, so nothing beneath it is visited; pictures named
        // in there are neither tested nor emptied.
        Add(Severity::Warning, at, fmt::format("\"{}\" names no field of a {}; it is ignored", key, shape.what));
        continue;
      }
      switch (field->shape) {
        case Shape::Value: break;
        case Shape::Picture: Picture(value, at); break;
        case Shape::Pictures:
          if (value.is_array())
            for (size_t i = 0; i < value.size(); ++i) Picture(value[i], fmt::format("{}[{}]", at, i));
          break;
        case Shape::Sounds:
          if (value.is_array())
            for (size_t i = 0; i < value.size(); ++i) Sound(value[i], fmt::format("{}[{}]", at, i));
          break;
        case Shape::Record: Record(value, *field->record, at); break;
        case Shape::Records:
          if (value.is_array())
            for (size_t i = 0; i < value.size(); ++i) Record(value[i], *field->record, fmt::format("{}[{}]", at, i));
          break;
      }
    }
  }

 private:
  static std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
  }
  void Add(Severity severity, const std::string& path, std::string message) {
    findings_.push_back({severity, file_, path, std::move(message)});
  }

  // Empty strings and null are empty references; a wrong type is the decoder's to name.
  void Picture(json& value, const std::string& path) {
    // The type is tested first because get<std::string>() throws on a value that is not a string.
    if (!value.is_string() || value.get<std::string>().empty()) return;
    const std::string named = value.get<std::string>();
    if (const std::string problem = Problem(named, /*picture=*/true); !problem.empty()) {
      Add(Severity::Error, path,
          problem + "; the game refuses the whole stage record for this one picture, so the stage cannot be played");
      // Blanked only after the finding is stored. The same bad name used in two fields gives two
      // findings, each with its own path.
      value = "";
    }
  }
  void Sound(json& value, const std::string& path) {
    if (!value.is_string() || value.get<std::string>().empty()) return;
    const std::string named = value.get<std::string>();
    if (const std::string problem = Problem(named, /*picture=*/false); !problem.empty()) {
      Add(Severity::Error, path, problem + "; the step plays nothing");
      value = "";
    }
  }
  // Returns an empty string when the reference is good, else the message. The tests run from cheap
  // to costly, and the path's form is settled before the store is asked about it.
  std::string Problem(const std::string& path, bool picture) {
    const char* what = picture ? "picture" : "sound";
    if (!ResourceStore::IsSafePath(path))
      return fmt::format("{} \"{}\" is not a content path (relative, \"/\" between names, no \".\" or \"..\")",
                         what, path);
    if (!store_.Exists(path)) return fmt::format("{} not found: \"{}\"", what, path);
    // Opened before the load so that errors logged during it can be quoted in the finding.
    LogCapture capture;
    // The loaded resource is dropped at once; only whether the load gave one counts.
    const bool loaded = picture ? static_cast<bool>(store_.LoadSprite(path)) : static_cast<bool>(store_.LoadAudioClip(path));
    if (loaded) return {};
    // The first captured error becomes the message; the general wording is used when nothing was
    // captured.
    const auto errors = capture.Errors();
    return errors.empty() ? fmt::format("{} \"{}\" cannot be loaded", what, path) : errors.front();
  }

  ResourceStore& store_;
  // Held by reference, as are the store and the findings, so the caller's objects must outlive the
  // walker.
  const std::string& file_;
  std::vector<Finding>& findings_;
};

}  // namespace

json CheckRecordResources(const json& record, ResourceStore& store, const std::string& file,
                          std::vector<Finding>& findings) {
  // The caller's record stays untouched; the walker edits this copy.
  json patched = record;
  // The empty root path makes Join return top-level keys without a leading dot.
  Walker(store, file, findings).Record(patched, kLevel, "");
  return patched;
}

}  // namespace trovik::check
