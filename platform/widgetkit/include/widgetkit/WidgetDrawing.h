#pragma once

#include "widgetkit/WidgetFamily.h"
#include "widgetkit/WidgetRenderingMode.h"

#include "ui/DrawingSpace.h"
#include "ui/drawing/Picture.h"

namespace widgetkit {

// The space the system draws a widget of the family into, on a 6.1-inch phone.
ui::Family drawingFamily(WidgetFamily family);

// How the system draws a widget in the rendering mode.
ui::RenderingStyle drawingStyle(WidgetRenderingMode mode);

} // namespace widgetkit
