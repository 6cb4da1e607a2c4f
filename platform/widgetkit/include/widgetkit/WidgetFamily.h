#pragma once

#include "ui/Environment.h"

#include <optional>
#include <string_view>

namespace widgetkit {

// The sizes a widget can be shown at; the accessory families are the lock-screen ones.
enum class WidgetFamily {
    systemSmall,
    systemMedium,
    systemLarge,
    systemExtraLarge,
    accessoryCircular,
    accessoryRectangular,
    accessoryInline,
};

// The family's name as the platform spells it ("systemSmall", ...).
std::string_view name(WidgetFamily family);

// The family of that name, or nothing for a name the platform does not have.
std::optional<WidgetFamily> widgetFamilyNamed(std::string_view name);

namespace detail {
void setDrawingFamily(ui::Environment& environment, const WidgetFamily& family);
}

// The family a widget's view is shown in; setting it sets the space the drawing uses too.
inline constexpr ui::EnvironmentKey<WidgetFamily> widgetFamilyKey{"widgetFamily", WidgetFamily::systemSmall,
                                                                  &detail::setDrawingFamily};

// The major version of the phone's system, as a view's "if #available" tests it.
inline constexpr ui::EnvironmentKey<int> iOSMajorVersionKey{"iOSMajorVersion", 18};

} // namespace widgetkit
