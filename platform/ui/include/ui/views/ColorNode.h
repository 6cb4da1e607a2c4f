#pragma once

#include "ui/ViewCore.h"
#include "ui/views/Shapes.h"

namespace ui {

// A colour filling the space it is given (View(Color) makes one).
struct ColorNode {
    Color color;
    NodeOutline describe() const { return {color.description()}; }
    std::unique_ptr<Drawable> makeDrawable(const View&, const DrawableBuilder&, const Inherited&) const {
        return std::make_unique<ShapeDrawable>(ShapeGeometry{}, color);
    }
};

} // namespace ui
