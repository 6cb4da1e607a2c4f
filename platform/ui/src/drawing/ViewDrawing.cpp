/*
 * Turns a view into a drawable tree and, when the environment names a family, into a rendered
 * canvas. Both paths first resolve the view against the environment, then build it with a
 * DrawableBuilder carrying the family, rendering style and time.
 */
#include "ui/drawing/ViewDrawing.h"

namespace ui::drawing {

namespace {

std::unique_ptr<Drawable> build(const View& view, const Environment& environment, const Family& family,
                                const RenderingStyle& style, foundation::Date now) {
    return DrawableBuilder(family, style, now).build(view.resolved(environment));
}

} // namespace

std::unique_ptr<Drawable> layoutTree(const View& view, const Environment& environment, foundation::Date now) {
    // Without a family in the environment, a default Family is used, so a layout tree is always
    // built.
    return build(view, environment, environment[familyKey].value_or(Family{}), environment[renderingStyleKey],
                 now);
}

std::unique_ptr<Canvas> drawView(const View& view, const Environment& environment, const TextEngine& engine,
                                 foundation::Date now) {
    const auto family = environment[familyKey];
    // Rendering needs a real family, so a missing one yields null rather than a default.
    if (!family)
        return nullptr;
    const auto style = environment[renderingStyleKey];
    return render(*build(view, environment, *family, style, now), *family, style, engine);
}

} // namespace ui::drawing
