// The stored form of stage records: one JSON object per LevelData.
//
// Keys are the field names (`_stageNumber`, `childObjects`, `_events`, ...);
// nested records are objects, lists are arrays in list order, enumerations are
// their integer values, vectors are [x, y], colours [r, g, b, a], and sprites and
// audio clips are content paths with extension ("Stages/door.png"; "" or null is
// an empty reference). A missing key (or null) keeps the new-record default of
// its field, with one exception: an event step starts from a step with no lists
// (not from the defaults of its kind), because the lists in the file are the
// step's lists.
//
// A record that cannot be used is refused with one error line
//   Stage "<source>": <field path>: <what is wrong>
// for example
//   Stage "LevelDatas/a.json": _stageObjects[2].childObjects[0]._stageObjectEventResource: an object needs at least one state
// Refused are: a value of the wrong type, a number outside its enumeration
// (`_trigger`, `_layer`, `_event`; `_event` 25, MAX, is a member and is kept), a
// picture that is missing or unreadable, objects nested more than 64 deep, and a
// record that breaks an invariant of LevelData (see level_data.h). Where the
// store itself explains a failure (malformed JSON, a file that is there but is
// not a picture) its line comes first. A missing or unreadable sound is not a
// refusal: the error line is written in the same form and the clip stays empty,
// so the stage plays with that sound silent. Keys that name no field are ignored.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources.h"
#include "stage/level_data.h"

namespace TrovikEditor {

// `sourceName` names the record in error lines (its content path).
std::optional<LevelData> DecodeLevelData(const nlohmann::json& json, trovik::ResourceStore& store,
                                         const std::string& sourceName);

// Reads and decodes the record at a content path ("LevelDatas/Stage 01.json").
// None when the file is missing or not JSON (the store writes that line) or the
// record is refused. The file is found through the store's path checks and
// parsed with simdjson each time (not kept in the store's record cache); the
// record and error lines are those DecodeLevelData gives for the same text.
std::optional<LevelData> LoadLevelDataRecord(trovik::ResourceStore& store, const std::string& contentPath);

// The same through the store's cached nlohmann record: the way a file that
// simdjson refuses is read and reported.
std::optional<LevelData> LoadParsedLevelDataRecord(trovik::ResourceStore& store, const std::string& contentPath);

// Every field is written, empty lists included; a sprite or clip as its content
// path, an empty one as "".
nlohmann::json EncodeLevelData(const LevelData& level);

}  // namespace TrovikEditor
