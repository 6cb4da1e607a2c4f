/*
 * Reads and checks the typed fields of one scenario step's JSON object. Each getter records the
 * field name as known, gives nullopt when the field is absent, and on a wrong kind records the
 * problem through fail. Only the first problem is kept. ScenarioRunner calls error() after a step
 * kind has read its fields; if nothing failed, error() names as unknown any field that no getter
 * asked for. samples checks each list item with a nested Fields and reports that item's problem
 * under its path.
 */
#include "StepFields.h"

#include "ScenarioValue.h"

#include "foundation/ISO8601.h"
#include "healthkit/HKHealthStore.h"

#include <cmath>

namespace watchhost {

using foundation::Value;
using nlohmann::json;

// The name counts as known before the lookup, so a field that was asked for is never called
// unknown, even when it is absent or malformed.
const json* Fields::find(const char* name) {
    known_.insert(name);
    auto found = step_.find(name);
    return found == step_.end() ? nullptr : &*found;
}

std::optional<bool> Fields::boolean(const char* name) {
    const json* field = find(name);
    if (!field)
        return std::nullopt;
    if (!field->is_boolean())
        return fail(name, "expected true or false"), std::nullopt;
    return field->get<bool>();
}

std::optional<std::string> Fields::text(const char* name, bool required) {
    const json* field = find(name);
    if (!field) {
        if (required)
            fail(name, "missing");
        return std::nullopt;
    }
    if (!field->is_string())
        return fail(name, "expected a text"), std::nullopt;
    return field->get<std::string>();
}

std::optional<double> Fields::number(const char* name) {
    const json* field = find(name);
    if (!field)
        return std::nullopt;
    if (!field->is_number())
        return fail(name, "expected a number"), std::nullopt;
    return field->get<double>();
}

std::optional<foundation::Dictionary> Fields::dictionary(const char* name, bool required) {
    const json* field = find(name);
    if (!field) {
        if (required)
            fail(name, "missing");
        return std::nullopt;
    }
    if (!field->is_object())
        return fail(name, "expected an object"), std::nullopt;
    std::string problem;
    auto value = valueFromJson(*field, problem);
    if (!value)
        return fail(name, problem), std::nullopt;
    // A lone "$date" or "$data" object is a date or data, not a dictionary.
    if (!value->dictionary())
        return fail(name, "expected an object, not a date or data value"), std::nullopt;
    return *value->dictionary();
}

std::optional<foundation::Date> Fields::date(const char* name) {
    auto given = text(name);
    if (!given)
        return std::nullopt;
    // text() runs first, so a value that is not a text gets "expected a text", never the date
    // message.
    auto date = foundation::dateFromISO8601(*given);
    if (!date)
        fail(name, "expected a date of the form 2026-12-16T09:30:00Z in the years 1 to 9999");
    return date;
}

std::optional<std::int64_t> Fields::wholeNumber(const char* name, std::int64_t minimum, std::int64_t maximum,
                                                bool required) {
    const json* field = find(name);
    if (!field) {
        if (required)
            fail(name, "missing");
        return std::nullopt;
    }
    // exactInteger decides whether a real or a large unsigned counts as a whole number. A text or
    // Boolean leaves number empty, which falls to the same message as a value out of range.
    std::optional<std::int64_t> number;
    if (field->is_number_unsigned())
        number = Value(field->get<std::uint64_t>()).exactInteger<std::int64_t>();
    else if (field->is_number_integer())
        number = field->get<std::int64_t>();
    else if (field->is_number_float())
        number = Value(field->get<double>()).exactInteger<std::int64_t>();
    // An inexact number and one outside the bounds get the same message. For reading, 70000 gives
    // "expected a whole number from 0 to 65535".
    if (!number || *number < minimum || *number > maximum) {
        fail(name,
             "expected a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum));
        return std::nullopt;
    }
    return number;
}

std::optional<std::uint16_t> Fields::reading(const char* name) {
    const auto number = wholeNumber(name, 0, 65535, true);
    if (!number)
        return std::nullopt;
    // The cast keeps the value whole, because wholeNumber already held it to 0..65535.
    return static_cast<std::uint16_t>(*number);
}

std::optional<std::vector<SampleField>> Fields::samples(const char* name) {
    const json* field = find(name);
    if (!field)
        return std::nullopt;
    if (!field->is_array())
        return fail(name, "expected a list of samples"), std::nullopt;
    std::vector<SampleField> result;
    for (const auto& item : *field) {
        // Every earlier item was pushed, so result.size() is this item's index, as in
        // "samples[2]".
        const std::string where = std::string(name) + "[" + std::to_string(result.size()) + "]";
        if (!item.is_object())
            return fail(where, "expected an object"), std::nullopt;
        Fields sample(item);
        // A sample has no "step" field of its own, so without "step" among the known names,
        // error() calls such a field unknown.
        sample.known_.erase("step");
        const json* value = sample.find("value");
        if (!value || !value->is_number() || !std::isfinite(value->get<double>()))
            return fail(where + ".value", "expected a number"), std::nullopt;
        // The defaults are a fresh UUID, no date and the local device's name. The fields below
        // replace each one when it is given.
        SampleField parsed{value->get<double>(), foundation::UUID(), std::nullopt,
                           healthkit::HKDevice::localDevice().name};
        if (auto id = sample.text("id")) {
            auto uuid = foundation::UUID::fromString(*id);
            if (!uuid)
                return fail(where + ".id", "expected a UUID text"), std::nullopt;
            parsed.uuid = *uuid;
        }
        parsed.date = sample.date("date");
        if (auto device = sample.text("device"))
            parsed.device = *device;
        // This surfaces problems the nested reader recorded, such as a bad date or an unknown key,
        // under the item's path, as in "samples[1].date".
        if (auto error = sample.error())
            return fail(where + "." + error->field, error->problem), std::nullopt;
        result.push_back(parsed);
    }
    return result;
}

void Fields::fail(const std::string& field, const std::string& problem) {
    // Later failures change nothing, so the message names the earliest field that failed.
    if (!error_)
        error_ = StepError{field, problem};
}

std::optional<StepError> Fields::error() const {
    // nlohmann::json keeps object keys sorted, so the unknown field reported is the first one in
    // key order.
    if (!error_)
        for (const auto& [key, value] : step_.items())
            if (!known_.contains(key))
                return StepError{key, "unknown field"};
    return error_;
}

} // namespace watchhost
