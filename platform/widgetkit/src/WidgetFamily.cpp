/*
 * Converts widget families to and from the platform's spelling of their names. Both functions list
 * the same seven families, which keeps the conversion a round trip.
 */
#include "widgetkit/WidgetFamily.h"

namespace widgetkit {

std::string_view name(WidgetFamily family) {
    switch (family) {
    case WidgetFamily::systemSmall:
        return "systemSmall";
    case WidgetFamily::systemMedium:
        return "systemMedium";
    case WidgetFamily::systemLarge:
        return "systemLarge";
    case WidgetFamily::systemExtraLarge:
        return "systemExtraLarge";
    case WidgetFamily::accessoryCircular:
        return "accessoryCircular";
    case WidgetFamily::accessoryRectangular:
        return "accessoryRectangular";
    case WidgetFamily::accessoryInline:
        return "accessoryInline";
    }
    // Reached only for a value outside the enumerators.
    return "unknown";
}

// Compares the text against name() of each family, so every spelling is defined in one place.
// Matching is exact and case-sensitive: "systemsmall" gives nothing.
std::optional<WidgetFamily> widgetFamilyNamed(std::string_view text) {
    for (const auto family :
         {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge,
          WidgetFamily::systemExtraLarge, WidgetFamily::accessoryCircular, WidgetFamily::accessoryRectangular,
          WidgetFamily::accessoryInline})
        if (name(family) == text)
            return family;
    return std::nullopt;
}

} // namespace widgetkit
