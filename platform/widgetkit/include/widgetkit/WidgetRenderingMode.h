#pragma once

#include "ui/Environment.h"
#include "ui/View.h"

#include <string_view>

namespace widgetkit {

// How the system draws a widget: in its own colours, tinted in accent groups, or vibrant on the
// lock screen.
enum class WidgetRenderingMode { fullColor, accented, vibrant };

std::string_view name(WidgetRenderingMode mode);

// The view framework's own types, under the names widgets use.
using WidgetAccentedRenderingMode = ui::AccentedRenderingMode;
using ContainerBackgroundPlacement = ui::ContainerBackgroundPlacement;

namespace detail {
void setDrawingStyle(ui::Environment& environment, const WidgetRenderingMode& mode);
}

// The rendering mode a widget's view is shown in; setting it sets the drawing's style too.
inline constexpr ui::EnvironmentKey<WidgetRenderingMode> widgetRenderingModeKey{
    "widgetRenderingMode", WidgetRenderingMode::fullColor, &detail::setDrawingStyle};

} // namespace widgetkit
