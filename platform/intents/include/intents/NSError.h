#pragma once

#include <cstdint>
#include <string>

namespace intents {

// An error a handler can pass to the platform's completions.
struct NSError {
    std::string domain;
    std::int64_t code = 0;
    bool operator==(const NSError&) const = default;
};

} // namespace intents
