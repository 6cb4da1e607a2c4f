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
    return "unknown";
}

std::string_view name(WidgetAccentedRenderingMode mode) {
    switch (mode) {
    case WidgetAccentedRenderingMode::fullColor:
        return "fullColor";
    case WidgetAccentedRenderingMode::accented:
        return "accented";
    case WidgetAccentedRenderingMode::desaturated:
        return "desaturated";
    case WidgetAccentedRenderingMode::accentedDesaturated:
        return "accentedDesaturated";
    }
    return "unknown";
}

std::string_view name(ContainerBackgroundPlacement placement) {
    switch (placement) {
    case ContainerBackgroundPlacement::widget:
        return "widget";
    }
    return "unknown";
}

} // namespace widgetkit
