#pragma once

#include "clockkit/CLKComplicationFamily.h"

#include "ui/DrawingSpace.h"
#include "ui/Environment.h"

#include <optional>

namespace clockkit {

// The space a complication family's view is drawn into on a 44 mm watch; nothing for a family
// whose templates show no view.
std::optional<ui::Family> drawingFamily(CLKComplicationFamily family);

namespace detail {
void setDrawingFamily(ui::Environment& environment, const std::optional<CLKComplicationFamily>& family);
}

// The family a complication's view is shown in; setting it sets the space the drawing uses too.
inline constexpr ui::EnvironmentKey<std::optional<CLKComplicationFamily>> complicationFamilyKey{
    "complicationFamily", std::nullopt, &detail::setDrawingFamily};

// The major version of the watch's system, as a view's "if #available" tests it.
inline constexpr ui::EnvironmentKey<int> watchOSMajorVersionKey{"watchOSMajorVersion", 26};

} // namespace clockkit
