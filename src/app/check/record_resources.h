// The raw stage record's pictures, sounds and keys, checked before decoding.
//
// The game refuses a whole stage record at its first missing picture; this
// pass reports every missing or unreadable picture and sound (and every key
// that names no field) with its field path, and gives back a copy of the
// record with those references emptied, so the rest of the record can still
// be decoded and checked.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/check/check_command.h"
#include "engine/resources.h"

namespace trovik::check {

nlohmann::json CheckRecordResources(const nlohmann::json& record, ResourceStore& store, const std::string& file,
                                    std::vector<Finding>& findings);

}  // namespace trovik::check
