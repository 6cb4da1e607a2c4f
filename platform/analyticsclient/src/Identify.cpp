/*
 * Each builder appends one entry and returns the Identify for chaining; entries are never merged
 * here, so repeats reach the service in order. operationKey names the service's key for each
 * operation.
 */
#include "analyticsclient/Identify.h"

#include <utility>

namespace analyticsclient {

Identify& Identify::set(std::string property, std::string value) {
    entries_.push_back({Operation::set, std::move(property), std::move(value)});
    return *this;
}

Identify& Identify::setOnce(std::string property, std::string value) {
    entries_.push_back({Operation::setOnce, std::move(property), std::move(value)});
    return *this;
}

Identify& Identify::add(std::string property, std::int64_t value) {
    entries_.push_back({Operation::add, std::move(property), value});
    return *this;
}

Identify& Identify::add(std::string property, float value) {
    entries_.push_back({Operation::add, std::move(property), value});
    return *this;
}

const char* Identify::operationKey(Operation operation) {
    switch (operation) {
    case Operation::set:
        return "$set";
    case Operation::setOnce:
        return "$setOnce";
    case Operation::add:
        return "$add";
    }
    // Reached only for a value outside the enumerators, which is then sent as "$set".
    return "$set";
}

} // namespace analyticsclient
