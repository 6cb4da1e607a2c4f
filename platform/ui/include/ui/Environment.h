#pragma once

#include "widgetkit/WidgetFamily.h"
#include "widgetkit/WidgetRenderingMode.h"

namespace ui {

// What a view's body may read about where it is shown, set by whoever asks for the body (the
// widget host, the complication server, a test).
struct Environment {
    widgetkit::WidgetFamily widgetFamily = widgetkit::WidgetFamily::systemSmall;
    widgetkit::WidgetRenderingMode widgetRenderingMode = widgetkit::WidgetRenderingMode::fullColor;
    // The major version of the system the view runs on, as "if #available" tests it.
    int iOSMajorVersion = 18;
    int watchOSMajorVersion = 26;
};

} // namespace ui
