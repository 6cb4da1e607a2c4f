/*
 * Turns stored photo bytes into a small image for a widget entry. downscaledSize keeps the aspect
 * ratio while setting the longer side to photoLongerSide. redrawnPhoto decodes the bytes and
 * redraws them at that size. downscaledImage runs the redraw on a global queue and hands the
 * result to its continuation on the main queue.
 */
#include "widget/DownscaledImage.h"

#include "dispatch/Dispatch.h"
#include "uikit/UIGraphics.h"

#include <cmath>

namespace widget {

// With longer side L, a 4000 by 3000 photo gives L by 0.75 L and a square gives L by L; smaller
// photos are scaled up the same way.
std::optional<uikit::CGSize> downscaledSize(uikit::CGSize size) {
    const double w = size.width, h = size.height;
    // The negated comparisons also reject NaN, so a zero, negative, infinite or NaN side gives no
    // size.
    if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0))
        return std::nullopt;
    if (w > h)
        return uikit::CGSize{photoLongerSide, h * photoLongerSide / w};
    return uikit::CGSize{w * photoLongerSide / h, photoLongerSide};
}

std::shared_ptr<const uikit::UIImage> redrawnPhoto(std::optional<foundation::Data> data) {
    if (!data)
        return nullptr;
    const auto photo = uikit::UIImage::fromData(std::move(*data));
    if (!photo)
        return nullptr;
    const auto target = downscaledSize(photo->size());
    if (!target)
        return nullptr;
    // Not opaque, at the screen's scale (0).
    uikit::UIGraphicsBeginImageContextWithOptions(*target, false, 0);
    const bool drawn = photo->draw(uikit::CGRect{{0, 0}, *target});
    auto image = uikit::UIGraphicsGetImageFromCurrentImageContext();
    uikit::UIGraphicsEndImageContext();
    if (!image)
        return std::make_shared<const uikit::UIImage>();
    // Data whose pixels fail to decode is no photo: no image rather than a transparent one.
    if (!drawn)
        return nullptr;
    return image;
}

void downscaledImage(std::optional<foundation::Data> data,
                     std::function<void(std::optional<ui::Image>)> continuation) {
    dispatch::globalQueue(dispatch::QoS::standard)
        .async([data = std::move(data), continuation = std::move(continuation)]() mutable {
            auto image = redrawnPhoto(std::move(data));
            // Frees the bytes here, before the hop to the main queue.
            data.reset();
            dispatch::mainQueue().async([image = std::move(image), continuation = std::move(continuation)] {
                continuation(image ? std::optional<ui::Image>(ui::Image(image)) : std::nullopt);
            });
        });
}

} // namespace widget
