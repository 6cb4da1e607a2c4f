/*
 * Gives each rendering mode its name. drawingStyle looks styles up by these names, so they must
 * match.
 */
#include "widgetkit/WidgetRenderingMode.h"

namespace widgetkit {

std::string_view name(WidgetRenderingMode mode) {
    switch (mode) {
    case WidgetRenderingMode::fullColor:
        return "fullColor";
    case WidgetRenderingMode::accented:
        return "accented";
    case WidgetRenderingMode::vibrant:
        return "vibrant";
    }
    // Only for values outside the three enumerators.
    return "unknown";
}

} // namespace widgetkit
