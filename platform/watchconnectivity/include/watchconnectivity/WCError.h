#pragma once

#include <string>

namespace watchconnectivity {

// What a failed activation or message reports; the system only ever shows the description.
struct WCError {
    std::string localizedDescription;
};

} // namespace watchconnectivity
