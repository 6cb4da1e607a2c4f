/*
 * Maps a complication family to the drawing space its view is laid out in and stores that space in
 * a UI environment. Only graphicRectangular has a space; every other family gives none.
 */
#include "clockkit/ComplicationEnvironment.h"

namespace clockkit {

std::optional<ui::Family> drawingFamily(CLKComplicationFamily family) {
    using ui::Color;
    if (family == CLKComplicationFamily::graphicRectangular)
        return ui::Family{"graphicRectangular", {171, 54},      2, {ui::ShapeKind::roundedRectangle, 10},
                          Color::black(),       Color::white(), 15};
    return std::nullopt;
}

namespace detail {

void setDrawingFamily(ui::Environment& environment, const std::optional<CLKComplicationFamily>& family) {
    environment.set(ui::familyKey, family ? drawingFamily(*family) : std::nullopt);
}

} // namespace detail

} // namespace clockkit
