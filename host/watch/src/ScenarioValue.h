#pragma once

#include "foundation/ISO8601.h"
#include "foundation/Value.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace watchhost {

// A scenario file's text as JSON, as nlohmann::json::parse reads it (and throws as it does),
// except that a number outside a double's range is refused both ways: "1e400" (overflow, as the
// parser itself refuses it) and "1e-400" or "1e-310" (underflow: a number written as not zero
// that would read as zero or lose its precision).
nlohmann::json parseScenario(std::string_view text);

// A property-list value written in a scenario: JSON texts, integers, reals, Booleans, arrays and
// objects map to their kinds; {"$date": "2026-12-16T09:30:00Z"} is a date and
// {"$data": "<base64>"} is data. On failure, error names where inside the value it went wrong.
std::optional<foundation::Value> valueFromJson(const nlohmann::json& json, std::string& error);

} // namespace watchhost
