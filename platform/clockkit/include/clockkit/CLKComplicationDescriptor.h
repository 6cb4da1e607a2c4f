#pragma once

#include "clockkit/CLKComplicationFamily.h"

#include <string>
#include <vector>

namespace clockkit {

// A complication that an extension offers on the face editor.
struct CLKComplicationDescriptor {
    std::string identifier;
    std::string displayName;
    std::vector<CLKComplicationFamily> supportedFamilies;

    bool operator==(const CLKComplicationDescriptor&) const = default;
};

} // namespace clockkit
