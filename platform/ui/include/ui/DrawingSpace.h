#pragma once

#include "ui/Environment.h"
#include "ui/Painting.h"

#include <optional>
#include <string_view>

// Where and how a view is drawn, as environment values the layer that owns them sets.
namespace ui {

// A space the system draws a view into (a widget family, a complication family): its size in
// points on the device the pictures stand for, and that device's screen scale (pixels per point).
// The layer that owns the families declares them.
struct Family {
    std::string_view name;
    Size size;
    double scale = 1;
    // The outline the system clips the family to.
    ShapeGeometry outline;
    // What shows behind a widget in full colour where it draws nothing (the system's widget
    // background, the lock screen, the watch face), and the colour of text that sets none.
    Color surface = Color::black();
    Color primary = Color::black();
    // The size of text that sets no font.
    double bodySize = 17;
    // Whether the system shows a view's container background here in any rendering mode.
    bool showsContainerBackground = true;
};

// The space a view is drawn into. The layer that owns a family sets it together with its own
// family key; a view drawn where none is set draws nothing.
inline constexpr EnvironmentKey<std::optional<Family>> familyKey{"drawingFamily", std::nullopt};

// How the system draws a widget in one of its rendering modes: full colour as the views say;
// accented with the accentable group in the accent colour and the rest in white at reduced
// opacity, over a backdrop of its own and without the container background; vibrant in grey
// levels of the colours' luminance, over the lock screen.
struct RenderingStyle {
    std::string_view name;
    std::optional<Color> backdrop;
    PaintMode content;
    PaintMode accent;
    bool showsContainerBackground = true;
};

// The style a view is drawn in; full colour unless the layer that owns the modes sets another.
inline constexpr EnvironmentKey<RenderingStyle> renderingStyleKey{
    "drawingStyle", RenderingStyle{"fullColor", std::nullopt, PaintMode::asIs(), PaintMode::asIs(), true}};

} // namespace ui
