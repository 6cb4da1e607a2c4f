/*
 * Makes bitmaps within the pixel limit and draws one scaled into another by feeding every source
 * row, top to bottom, to a RowResampler, which then writes the target.
 */
#include "uikit/Bitmap.h"

#include "RowResampler.h"

namespace uikit {

std::optional<Bitmap> Bitmap::make(std::size_t width, std::size_t height) {
    if (width == 0 || height == 0)
        return std::nullopt;
    // Dividing instead of computing width * height keeps the check from overflowing: a height of
    // 10,000 allows widths up to 10,000.
    if (width > maximumPixelCount / height)
        return std::nullopt;
    return Bitmap(width, height);
}

void drawScaled(const Bitmap& source, Bitmap& target, double x, double y, double width, double height) {
    detail::RowResampler resampler(source.width(), source.height(), target.width(), target.height(), x, y,
                                   width, height);
    for (std::size_t row = 0; row < source.height(); ++row)
        resampler.addRow(source.row(row));
    resampler.drawInto(target);
}

} // namespace uikit
