/*
 * Paints a Placed tree. Painter::paint hands each node to its drawable, whose default paint only
 * paints its children. The free paint function builds a Painter from the accent mode and a flag
 * for whether the context's paint mode is tinted.
 */
#include "ui/Drawable.h"

namespace ui {

void Drawable::paint(GraphicsContext& context, const Placed& placed, const Painter& painter) const {
    painter.paintChildren(context, placed);
}

void Painter::paint(GraphicsContext& context, const Placed& placed) const {
    placed.drawable->paint(context, placed, *this);
}

void Painter::paintChildren(GraphicsContext& context, const Placed& placed) const {
    for (const auto& child : placed.children)
        paint(context, child);
}

void paint(GraphicsContext& context, const Placed& placed, const PaintMode& accentMode) {
    Painter(accentMode, context.paintMode().kind == PaintMode::Kind::tinted).paint(context, placed);
}

} // namespace ui
