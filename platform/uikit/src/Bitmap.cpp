#include "uikit/Bitmap.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace uikit {

std::optional<Bitmap> Bitmap::make(std::size_t width, std::size_t height) {
    if (width == 0 || height == 0)
        return std::nullopt;
    if (width > maximumPixelCount / height)
        return std::nullopt;
    return Bitmap(width, height);
}

namespace {

// For one target column (or row) the source span it covers and the weight of each source
// pixel in it.
struct Span {
    std::size_t first = 0;
    std::vector<double> weights;
};

std::vector<Span> spans(std::size_t sourceLength, double targetOrigin, double targetLength,
                        std::size_t targetBegin, std::size_t targetEnd) {
    std::vector<Span> result;
    const double scale = static_cast<double>(sourceLength) / targetLength;
    for (std::size_t t = targetBegin; t < targetEnd; ++t) {
        double from = (static_cast<double>(t) - targetOrigin) * scale;
        double to = (static_cast<double>(t) + 1 - targetOrigin) * scale;
        from = std::clamp(from, 0.0, static_cast<double>(sourceLength));
        to = std::clamp(to, 0.0, static_cast<double>(sourceLength));
        Span span;
        if (to <= from) {
            // A target pixel that only grazes the image edge takes the nearest source pixel.
            span.first = std::min(static_cast<std::size_t>(from), sourceLength - 1);
            span.weights.push_back(1.0);
        } else {
            span.first = static_cast<std::size_t>(std::floor(from));
            const auto last = std::min(static_cast<std::size_t>(std::ceil(to)), sourceLength);
            for (std::size_t s = span.first; s < last; ++s) {
                const double lo = std::max(from, static_cast<double>(s));
                const double hi = std::min(to, static_cast<double>(s + 1));
                span.weights.push_back(std::max(hi - lo, 0.0));
            }
        }
        result.push_back(std::move(span));
    }
    return result;
}

} // namespace

void drawScaled(const Bitmap& source, Bitmap& target, double x, double y, double width, double height) {
    if (!(width > 0) || !(height > 0) || !std::isfinite(x) || !std::isfinite(y))
        return;
    const auto clampTo = [](double v, std::size_t limit) {
        return static_cast<std::size_t>(std::clamp(v, 0.0, static_cast<double>(limit)));
    };
    const std::size_t x0 = clampTo(std::floor(x), target.width());
    const std::size_t x1 = clampTo(std::ceil(x + width), target.width());
    const std::size_t y0 = clampTo(std::floor(y), target.height());
    const std::size_t y1 = clampTo(std::ceil(y + height), target.height());
    if (x0 >= x1 || y0 >= y1)
        return;

    const auto columns = spans(source.width(), x, width, x0, x1);
    const auto rows = spans(source.height(), y, height, y0, y1);
    // Colours are weighted by their alpha while averaging (premultiplied, as a bitmap context
    // keeps them), so the colour of a transparent pixel, which means nothing, does not bleed
    // into its neighbours. The result is stored straight again.
    std::vector<float> line(source.width() * 4);
    const std::size_t lineLength = line.size();
    for (std::size_t ty = y0; ty < y1; ++ty) {
        // Collapse the source rows of this target row first, then the columns.
        const Span& rowSpan = rows[ty - y0];
        float* const accumulated = line.data();
        std::fill(accumulated, accumulated + lineLength, 0.0f);
        double rowWeight = 0;
        for (std::size_t i = 0; i < rowSpan.weights.size(); ++i) {
            const std::uint8_t* const src = source.row(rowSpan.first + i);
            const float w = static_cast<float>(rowSpan.weights[i]);
            rowWeight += rowSpan.weights[i];
            for (std::size_t k = 0; k < lineLength; k += 4) {
                const float alpha = w * static_cast<float>(src[k + 3]);
                accumulated[k] += alpha * static_cast<float>(src[k]);
                accumulated[k + 1] += alpha * static_cast<float>(src[k + 1]);
                accumulated[k + 2] += alpha * static_cast<float>(src[k + 2]);
                accumulated[k + 3] += alpha;
            }
        }
        std::uint8_t* dst = target.row(ty);
        for (std::size_t tx = x0; tx < x1; ++tx) {
            const Span& columnSpan = columns[tx - x0];
            std::array<double, 4> sum{};
            double weight = 0;
            for (std::size_t i = 0; i < columnSpan.weights.size(); ++i) {
                const double w = columnSpan.weights[i];
                weight += w;
                for (std::size_t c = 0; c < 4; ++c)
                    sum[c] += w * line[(columnSpan.first + i) * 4 + c];
            }
            const double total = weight * rowWeight;
            const double alpha = sum[3];
            const auto store = [](double v) {
                return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0));
            };
            for (std::size_t c = 0; c < 3; ++c)
                dst[tx * 4 + c] = store(alpha > 0 ? sum[c] / alpha : 0.0);
            dst[tx * 4 + 3] = store(total > 0 ? alpha / total : 0.0);
        }
    }
}

} // namespace uikit
