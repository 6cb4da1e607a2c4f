/*
 * Maps a colour through a paint mode: it is kept as it is, replaced by the tint with the alpha
 * values multiplied, or turned to a grey of its luminance with its alpha kept.
 */
#include "ui/Painting.h"

namespace ui {

Color PaintMode::apply(Color colour) const {
    switch (kind) {
    case Kind::asIs:
        return colour;
    case Kind::tinted: {
        const auto t = tint.components();
        return {t.red, t.green, t.blue, t.alpha * colour.components().alpha};
    }
    case Kind::grey: {
        const auto c = colour.components();
        const double level = luminance(c.red, c.green, c.blue);
        return {level, level, level, c.alpha};
    }
    }
    return colour;
}

} // namespace ui
