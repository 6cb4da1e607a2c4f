#pragma once

#include "clockkit/CLKComplicationTemplate.h"

#include "foundation/Date.h"

#include <memory>

namespace clockkit {

// What a complication shows from a date on.
struct CLKComplicationTimelineEntry {
    foundation::Date date;
    std::shared_ptr<const CLKComplicationTemplate> complicationTemplate;
};

} // namespace clockkit
