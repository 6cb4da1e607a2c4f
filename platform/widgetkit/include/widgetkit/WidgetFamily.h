#pragma once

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

} // namespace widgetkit
