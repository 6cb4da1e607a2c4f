#pragma once

#include <string_view>

namespace widgetkit {

// How the system draws a widget: in its own colours, tinted in accent groups, or vibrant on the
// lock screen.
enum class WidgetRenderingMode { fullColor, accented, vibrant };

// How an image inside an accented widget is drawn.
enum class WidgetAccentedRenderingMode { fullColor, accented, desaturated, accentedDesaturated };

// Where a container background goes; widgets have one place.
enum class ContainerBackgroundPlacement { widget };

std::string_view name(WidgetRenderingMode mode);
std::string_view name(WidgetAccentedRenderingMode mode);
std::string_view name(ContainerBackgroundPlacement placement);

} // namespace widgetkit
