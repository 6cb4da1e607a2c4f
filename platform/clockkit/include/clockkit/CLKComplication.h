#pragma once

#include "clockkit/CLKComplicationFamily.h"

#include <string>

namespace clockkit {

// One complication that the user has placed on a watch face: its family and the identifier of
// the descriptor it was chosen from.
struct CLKComplication {
    CLKComplicationFamily family;
    std::string identifier;

    bool operator==(const CLKComplication&) const = default;
};

} // namespace clockkit
