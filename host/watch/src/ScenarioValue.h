#pragma once

#include "foundation/ISO8601.h"
#include "foundation/Value.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace watchhost {

// A property-list value written in a scenario: JSON texts, integers, reals, Booleans, arrays and
// objects map to their kinds; {"$date": "2026-12-16T09:30:00Z"} is a date and
// {"$data": "<base64>"} is data. On failure, error names where inside the value it went wrong.
std::optional<foundation::Value> valueFromJson(const nlohmann::json& json, std::string& error);

} // namespace watchhost
