#pragma once

#include "ui/Environment.h"
#include "ui/drawing/Canvas.h"
#include "uikit/Geometry.h"

#include <optional>
#include <string_view>

namespace ui::drawing {

// A space the system draws a view into (a widget family, a complication family): its size in
// points on the device the pictures stand for, and that device's screen scale (pixels per point).
// The layer that owns the families declares them.
struct Family {
    std::string_view name;
    uikit::CGSize size;
    double scale = 1;
    // The outline the system clips the family to.
    Shape outline;
    // What shows behind a widget in full colour where it draws nothing (the system's widget
    // background, the lock screen, the watch face), and the colour of text that sets none.
    Color surface = Color::black();
    Color primary = Color::black();
    // The size of text that sets no font.
    double bodySize = 17;
};

// The space a view is drawn into. The layer that owns a family sets it together with its own
// family key; a view drawn where none is set draws nothing.
inline constexpr EnvironmentKey<std::optional<Family>> familyKey{"drawingFamily", std::nullopt};

} // namespace ui::drawing
