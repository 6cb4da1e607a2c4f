#pragma once

#include "ui/drawing/Canvas.h"
#include "uikit/Geometry.h"

#include <optional>
#include <span>
#include <string_view>

namespace ui::drawing {

// A space the system draws a widget or complication into: its size in points on the device the
// pictures stand for, and that device's screen scale (pixels per point).
struct Family {
    std::string_view name;
    uikit::CGSize size;
    double scale = 1;
    // The outline the system clips the family to.
    Shape outline;
    // What shows behind a widget in full colour where it draws nothing (the system's widget
    // background, the lock screen, the watch face), and the colour of text that sets none.
    RGBA surface;
    RGBA primary;
    // The size of text that sets no font.
    double bodySize = 17;
};

// Every family, named as the platform names it: the phone's widget families on a 6.1-inch
// phone, and the watch's graphic rectangular complication on a 44 mm watch.
std::span<const Family> families();

// The family of that name, or nothing.
std::optional<Family> familyNamed(std::string_view name);

} // namespace ui::drawing
