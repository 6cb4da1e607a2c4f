#pragma once

#include <string>

namespace clockkit {

// One complication that the user has placed on a watch face, named by its descriptor.
struct CLKComplication {
    std::string identifier;

    bool operator==(const CLKComplication&) const = default;
};

} // namespace clockkit
