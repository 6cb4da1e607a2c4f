/*
 * A Color converts to a View holding a ColorNode.
 */
#include "ui/views/ColorNode.h"

namespace ui {

View::View(const Color& color)
    : View(make(ColorNode{color})) {}

} // namespace ui
