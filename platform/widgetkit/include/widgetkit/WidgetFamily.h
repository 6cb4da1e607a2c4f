#pragma once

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

} // namespace widgetkit
