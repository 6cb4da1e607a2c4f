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

struct TextEngine::Impl {
    PangoFontMap* fontMap = nullptr;
    // The one context texts are laid out in, for measuring and drawing alike.
    PangoContext* context = nullptr;
    // Sizes measured so far, by what decides them.
    std::mutex mutex;
    std::unordered_map<std::string, uikit::CGSize> measured;

    // A layout of text for the proposal, its colours passed through mode. The caller owns it.
    PangoLayout* makeLayout(PangoContext* on, const TextBlock& text, std::optional<double> width,
                            std::optional<double> height, const PaintMode& mode) const;
};

} // namespace ui::drawing
