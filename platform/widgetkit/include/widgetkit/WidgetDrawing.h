#pragma once

#include "widgetkit/WidgetFamily.h"
#include "widgetkit/WidgetRenderingMode.h"

#include "ui/drawing/Families.h"
#include "ui/drawing/Picture.h"

namespace widgetkit {

// The space the system draws a widget of the family into, on a 6.1-inch phone.
ui::drawing::Family drawingFamily(WidgetFamily family);

// How the system draws a widget in the rendering mode.
ui::drawing::RenderingStyle drawingStyle(WidgetRenderingMode mode);

} // namespace widgetkit
