#include "uikit/UIImage.h"

#include "ImageDecoder.h"
#include "uikit/UIGraphics.h"

#include <cmath>

namespace uikit {

std::shared_ptr<const UIImage> UIImage::fromData(std::vector<std::uint8_t> data) {
    const auto header = detail::readImageHeader(data);
    if (!header)
        return nullptr;
    auto image = std::make_shared<UIImage>();
    image->encoded_ = std::move(data);
    image->pixelWidth_ = header->orientedWidth();
    image->pixelHeight_ = header->orientedHeight();
    return image;
}

std::shared_ptr<const UIImage> UIImage::fromBitmap(Bitmap bitmap, double scale) {
    auto image = std::make_shared<UIImage>();
    image->pixelWidth_ = bitmap.width();
    image->pixelHeight_ = bitmap.height();
    image->bitmap_ = std::move(bitmap);
    image->scale_ = scale > 0 ? scale : 1;
    return image;
}

CGSize UIImage::size() const {
    return {static_cast<double>(pixelWidth_) / scale_, static_cast<double>(pixelHeight_) / scale_};
}

bool UIImage::draw(CGRect rect) const {
    auto* context = detail::currentImageContext();
    if (!context || isEmpty())
        return false;
    Bitmap* target = detail::bitmapOf(*context);
    if (!target)
        return false;
    const double scale = detail::scaleOf(*context);
    const double x = rect.origin.x * scale, y = rect.origin.y * scale;
    const double width = rect.size.width * scale, height = rect.size.height * scale;
    if (!(width > 0) || !(height > 0))
        return false;
    if (bitmap_) {
        drawScaled(*bitmap_, *target, x, y, width, height);
        return true;
    }
    // Read again rather than kept: the header is a few hundred bytes into the data.
    const auto header = detail::readImageHeader(encoded_);
    if (!header)
        return false;
    if (header->format == detail::ImageFormat::png) {
        // A PNG goes through the resampler a row at a time: a large one is never held whole.
        return detail::drawPng(encoded_, header->orientation, *target, x, y, width, height);
    }
    // The decoded pixels live only for this call: the caller keeps what was drawn, not the photo.
    const auto wanted = [](double v) {
        return std::isfinite(v) && v < static_cast<double>(Bitmap::maximumPixelCount)
                   ? static_cast<std::size_t>(std::ceil(v))
                   : Bitmap::maximumPixelCount;
    };
    const auto decoded = detail::decodeImage(encoded_, *header, wanted(width), wanted(height));
    if (!decoded)
        return false;
    drawScaled(*decoded, *target, x, y, width, height);
    return true;
}

} // namespace uikit
