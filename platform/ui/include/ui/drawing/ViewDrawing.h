#pragma once

#include "foundation/Date.h"
#include "ui/Drawable.h"
#include "ui/Environment.h"
#include "ui/View.h"
#include "ui/drawing/CanvasContext.h"
#include "ui/drawing/Picture.h"
#include "ui/drawing/Resources.h"

#include <memory>

namespace ui::drawing {

// The drawn form of a view as the system would draw it in the family and style its environment
// names (a default family when it names none): the view resolved for the environment and built
// by its kinds and modifiers. Dates in the relative style read the time since now.
std::unique_ptr<Drawable> layoutTree(const View& view, const Environment& environment, foundation::Date now);

// The picture of a view in the family and style its environment names; null when it names no
// family.
std::unique_ptr<Canvas> drawView(const View& view, const Environment& environment, const TextEngine& engine,
                                 foundation::Date now);

} // namespace ui::drawing
