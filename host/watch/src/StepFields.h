#pragma once

#include "foundation/Date.h"
#include "foundation/UUID.h"
#include "foundation/Value.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace watchhost {

// A malformed step: which field, and what is wrong with it.
struct StepError {
    std::string field;
    std::string problem;
};

// A health-store sample written in a scenario.
struct SampleField {
    double value;
    foundation::UUID uuid;
    std::optional<foundation::Date> date;
    std::string device;
};

// Reads the fields of one step, remembering the first problem and which fields were known.
// A reader gives nothing when the field is absent or wrong; the problem is kept for error().
class Fields {
public:
    explicit Fields(const nlohmann::json& step)
        : step_(step) {}

    const nlohmann::json* find(const char* name);
    std::optional<bool> boolean(const char* name);
    std::optional<std::string> text(const char* name, bool required = false);
    std::optional<double> number(const char* name);
    std::optional<foundation::Dictionary> dictionary(const char* name, bool required);
    // A date text of the form 2026-12-16T09:30:00Z.
    std::optional<foundation::Date> date(const char* name);
    // A whole number from minimum to maximum, written as an integer or as a number with a point
    // (97 and 97.0 alike; -0.0 is 0), the rule phone dictionaries keep for their numbers too.
    std::optional<std::int64_t> wholeNumber(const char* name, std::int64_t minimum, std::int64_t maximum,
                                            bool required = false);
    // A required whole number from 0 to 65535.
    std::optional<std::uint16_t> reading(const char* name);
    // A list of health-store samples: objects with "value" (a number), optional "id" (a UUID
    // text), "date" (a date text) and "device" (a text; "local" is this watch).
    std::optional<std::vector<SampleField>> samples(const char* name);

    void fail(const std::string& field, const std::string& problem);
    // The first problem, including a field that no reader asked for.
    std::optional<StepError> error() const;

private:
    const nlohmann::json& step_;
    std::set<std::string> known_{"step"};
    std::optional<StepError> error_;
};

} // namespace watchhost
