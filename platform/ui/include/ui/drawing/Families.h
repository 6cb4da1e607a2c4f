#pragma once

#include "ui/DrawingSpace.h"
#include "ui/drawing/Canvas.h"

namespace ui::drawing {

using ui::Family;
using ui::familyKey;

} // namespace ui::drawing
