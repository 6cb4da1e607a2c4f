#pragma once

#include "ui/ViewCore.h"

namespace ui {

// A colour filling the space it is given (View(Color) makes one).
struct ColorNode {
    Color color;
    NodeOutline describe() const { return {color.description()}; }
};

} // namespace ui
