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
    image->orientation_ = header->orientation;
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

void UIImage::draw(CGRect rect) const {
    auto* context = detail::currentImageContext();
    if (!context || isEmpty())
        return;
    Bitmap* target = detail::bitmapOf(*context);
    if (!target)
        return;
    const double scale = detail::scaleOf(*context);
    const double x = rect.origin.x * scale, y = rect.origin.y * scale;
    const double width = rect.size.width * scale, height = rect.size.height * scale;
    if (!(width > 0) || !(height > 0))
        return;
    if (bitmap_) {
        drawScaled(*bitmap_, *target, x, y, width, height);
        return;
    }
    if (encoded_[0] != 0xFF) {
        // A PNG goes through the resampler a row at a time: a large one is never held whole.
        detail::drawPng(encoded_, *target, x, y, width, height);
        return;
    }
    const bool swapped = detail::swapsSides(orientation_);
    const detail::ImageHeader header{
        encoded_[0] == 0xFF ? detail::ImageFormat::jpeg : detail::ImageFormat::png,
        swapped ? pixelHeight_ : pixelWidth_, swapped ? pixelWidth_ : pixelHeight_, orientation_};
    // The decoded pixels live only for this call: the caller keeps what was drawn, not the photo.
    const auto wanted = [](double v) {
        return std::isfinite(v) && v < static_cast<double>(Bitmap::maximumPixelCount)
                   ? static_cast<std::size_t>(std::ceil(v))
                   : Bitmap::maximumPixelCount;
    };
    if (auto decoded = detail::decodeImage(encoded_, header, wanted(width), wanted(height)))
        drawScaled(*decoded, *target, x, y, width, height);
}

} // namespace uikit
