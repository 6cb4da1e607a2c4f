/*
 * Turns a reload policy into text: the kind's name, or for an after policy its date as seconds
 * since 1970.
 */
#include "widgetkit/Timeline.h"

#include <cstdio>

namespace widgetkit {

std::string TimelineReloadPolicy::description() const {
    switch (kind_) {
    case Kind::atEnd:
        return "atEnd";
    case Kind::never:
        return "never";
    case Kind::after: {
        char text[64];
        // A date 90.5 seconds after 1970 gives "after(90.500)".
        std::snprintf(text, sizeof text, "after(%.3f)", date_.timeIntervalSince1970());
        return text;
    }
    }
    return "unknown";
}

} // namespace widgetkit
