/*
 * Keeps a per-thread stack of image contexts. Begin pushes a bitmap sized in pixels from points
 * times scale, get makes an image of the top one, and end pops it, so begin and end must pair on
 * the same thread. Drawing reaches the top context through currentImageContext, bitmapOf and
 * scaleOf.
 */
#include "uikit/UIGraphics.h"

#include "uikit/UIScreen.h"

#include <cmath>
#include <vector>

namespace uikit {

namespace detail {

struct ImageContext {
    std::optional<Bitmap> bitmap;
    double scale = 1;
};

namespace {
thread_local std::vector<ImageContext> contexts;
}

ImageContext* currentImageContext() {
    return contexts.empty() ? nullptr : &contexts.back();
}
Bitmap* bitmapOf(ImageContext& context) {
    return context.bitmap ? &*context.bitmap : nullptr;
}
double scaleOf(const ImageContext& context) {
    return context.scale;
}

} // namespace detail

namespace {

std::size_t pixels(double points, double scale) {
    // Rounds up, e.g. 10.2 points at scale 3 is 30.6, giving 31 pixels.
    const double value = std::ceil(points * scale);
    // Non-finite, below one or over the bitmap limit gives 0.
    if (!std::isfinite(value) || value < 1 || value > static_cast<double>(Bitmap::maximumPixelCount))
        return 0;
    return static_cast<std::size_t>(value);
}

} // namespace

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale) {
    detail::ImageContext context;
    // Zero, negative or NaN scale takes the main screen's.
    context.scale = scale > 0 ? scale : UIScreen::main().scale();
    context.bitmap = Bitmap::make(pixels(size.width, context.scale), pixels(size.height, context.scale));
    if (opaque && context.bitmap) {
        // An opaque context starts black with full alpha.
        for (std::size_t i = 3; i < context.bitmap->pixels().size(); i += 4)
            context.bitmap->pixels()[i] = 255;
    }
    // Pushed even without a bitmap, so every begin still pairs with an end.
    detail::contexts.push_back(std::move(context));
}

std::shared_ptr<const UIImage> UIGraphicsGetImageFromCurrentImageContext() {
    auto* context = detail::currentImageContext();
    if (!context || !context->bitmap)
        return nullptr;
    return UIImage::fromBitmap(*context->bitmap, context->scale);
}

void UIGraphicsEndImageContext() {
    if (!detail::contexts.empty())
        detail::contexts.pop_back();
}

} // namespace uikit
