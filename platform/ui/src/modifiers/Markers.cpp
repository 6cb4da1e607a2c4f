/*
 * Outlines two marker modifiers as a single line each, with the URL quoted.
 */
#include "ui/modifiers/Markers.h"

#include "ui/OutlineWriter.h"

namespace ui {

void Unredacted::outline(OutlineWriter& writer) const {
    writer.line(".unredacted");
}

void WidgetURL::outline(OutlineWriter& writer) const {
    writer.line(".widgetURL(" + outlining::quotedText(url) + ")");
}

} // namespace ui
