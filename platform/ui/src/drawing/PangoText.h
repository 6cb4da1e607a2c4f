#pragma once

#include "ui/drawing/Canvas.h"
#include "ui/drawing/Text.h"

#include <pango/pangocairo.h>

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace ui::drawing {

// How pixels are turned on their way into cairo.
enum class PixelTurn { asIs, grey, luminanceAsAlpha };

// Straight RGBA into a premultiplied cairo surface; the caller destroys it.
cairo_surface_t* surfaceFrom(const uikit::Bitmap& bitmap, PixelTurn turn);

// Pango's context and font map are not safe to use from two threads at once, so everything that
// lays a text out or draws it holds the engine's lock.
struct TextEngine::Impl {
    PangoFontMap* fontMap = nullptr;
    // The one context texts are laid out in, for measuring and drawing alike.
    PangoContext* context = nullptr;
    std::mutex mutex;
    // Sizes measured so far, by what decides them.
    std::unordered_map<std::string, uikit::CGSize> measured;

    // A layout of text for the proposal in the engine's context, its colours passed through mode.
    // The caller holds the lock while it uses the layout, and unrefs it.
    PangoLayout* makeLayout(const TextBlock& text, std::optional<double> width, std::optional<double> height,
                            const PaintMode& mode) const;
    // The size of the text wrapped at width with every line kept, in time in proportion to its
    // length. The caller holds the lock.
    uikit::CGSize wrappedSize(const TextBlock& text, double width) const;
    // Draws the text laid out for the proposal with its first line's top at the current point.
    void show(cairo_t* cr, const TextBlock& text, double width, double height, const PaintMode& mode);
};

} // namespace ui::drawing
