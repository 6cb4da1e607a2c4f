#pragma once

#include "EntryText.h"

#include "widgetkit/WidgetBundle.h"
#include "widgetkit/WidgetFamily.h"
#include "widgetkit/WidgetRenderingMode.h"

#include <optional>
#include <string>
#include <string_view>

namespace widgetextension {

// The system the widgets are shown on and how it draws them.
struct Display {
    int iOSMajorVersion = 18;
    widgetkit::WidgetRenderingMode renderingMode = widgetkit::WidgetRenderingMode::fullColor;
};

// "15" to "26"; nothing for any other text.
std::optional<int> iOSMajorVersionNamed(std::string_view text);
// "fullColor", "accented" or "vibrant"; nothing for any other text.
std::optional<widgetkit::WidgetRenderingMode> renderingModeNamed(std::string_view text);

// An entry of one of the three widgets, field by field; nothing for any other value.
std::optional<EntryFields> entryFields(const widgetkit::AnyEntry& entry);
std::string entryText(const widgetkit::AnyEntry& entry);

// What the platform kept of a widget: its kind, intent, title, description, families and
// content margins, one per line under the indent.
std::string settingsText(const widgetkit::WidgetSettings& settings, std::string_view indent);

// The entry's view as the widget shows it in the family on the display: a heading line, the
// view's outline, then where a tap goes ("links: none" when nowhere). Every line under the
// indent.
std::string viewText(const widgetkit::WidgetConfiguration& widget, const widgetkit::AnyEntry& entry,
                     widgetkit::WidgetFamily family, const Display& display, std::string_view indent);

} // namespace widgetextension
