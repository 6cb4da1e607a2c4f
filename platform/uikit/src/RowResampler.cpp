#include "RowResampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace uikit::detail {

namespace {

using Span = RowResampler::Span;

// An enlarged side interpolates linearly between the two source pixels whose centres are nearest
// the target pixel's centre, as the platform does, so that pixels do not show as steps; at the
// picture's edges it keeps the edge pixel.
Span interpolated(std::size_t sourceLength, double centre) {
    Span span;
    const double last = static_cast<double>(sourceLength - 1);
    if (!(centre > 0)) {
        span.weights.push_back(1.0);
    } else if (!(centre < last)) {
        span.first = sourceLength - 1;
        span.weights.push_back(1.0);
    } else {
        const double below = std::floor(centre);
        span.first = static_cast<std::size_t>(below);
        span.weights = {1 - (centre - below), centre - below};
    }
    return span;
}

std::vector<Span> spans(std::size_t sourceLength, double targetOrigin, double targetLength,
                        std::size_t targetBegin, std::size_t targetEnd) {
    std::vector<Span> result;
    const double scale = static_cast<double>(sourceLength) / targetLength;
    for (std::size_t t = targetBegin; t < targetEnd; ++t) {
        if (scale < 1) {
            result.push_back(
                interpolated(sourceLength, (static_cast<double>(t) + 0.5 - targetOrigin) * scale - 0.5));
            continue;
        }
        // A reduced side averages every source pixel the target pixel covers, so that fine detail
        // keeps its average instead of aliasing.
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

// Whether the stored picture's columns (or rows) run against the upright picture's axis.
bool flipsColumns(ExifOrientation o) {
    return o == 2 || o == 3 || o == 7 || o == 8;
}
bool flipsRows(ExifOrientation o) {
    return o == 3 || o == 4 || o == 6 || o == 7;
}

} // namespace

RowResampler::RowResampler(std::size_t sourceWidth, std::size_t sourceHeight, std::size_t targetWidth,
                           std::size_t targetHeight, double x, double y, double width, double height,
                           ExifOrientation orientation)
    : orientation_(orientation >= 1 && orientation <= 8 ? orientation : uprightOrientation)
    , sourceWidth_(sourceWidth)
    , sourceHeight_(sourceHeight) {
    // Express the target and the rectangle along the stored picture's axes.
    if (swapsSides(orientation_)) {
        std::swap(targetWidth, targetHeight);
        std::swap(x, y);
        std::swap(width, height);
    }
    if (flipsColumns(orientation_))
        x = static_cast<double>(targetWidth) - x - width;
    if (flipsRows(orientation_))
        y = static_cast<double>(targetHeight) - y - height;
    if (sourceWidth == 0 || sourceHeight == 0 || !(width > 0) || !(height > 0) || !std::isfinite(x) ||
        !std::isfinite(y))
        return;
    const auto clampTo = [](double v, std::size_t limit) {
        return static_cast<std::size_t>(std::clamp(v, 0.0, static_cast<double>(limit)));
    };
    x0_ = clampTo(std::floor(x), targetWidth);
    const std::size_t x1 = clampTo(std::ceil(x + width), targetWidth);
    y0_ = clampTo(std::floor(y), targetHeight);
    const std::size_t y1 = clampTo(std::ceil(y + height), targetHeight);
    if (x0_ >= x1 || y0_ >= y1)
        return;
    drawn_ = Bitmap::make(x1 - x0_, y1 - y0_);
    if (!drawn_)
        return;
    columns_ = spans(sourceWidth, x, width, x0_, x1);
    rows_ = spans(sourceHeight, y, height, y0_, y1);

    // Play the rows through once to learn how many target rows are open at a time and how many
    // source rows one target row needs; keep whichever takes less memory.
    std::size_t open = 1, window = 1, started = 0, finished = 0;
    for (std::size_t s = 0; s < sourceHeight && finished < rows_.size(); ++s) {
        while (started < rows_.size() && rows_[started].first <= s)
            ++started;
        open = std::max(open, started - finished);
        while (finished < started && rows_[finished].last() <= s) {
            window = std::max(window, s - rows_[finished].first + 1);
            ++finished;
        }
    }
    // Bytes per source pixel: a line of floats per open row, or the raw rows and one line.
    accumulating_ = open * 16 <= window * 4 + 16;
    if (accumulating_) {
        lines_.assign(open, std::vector<float>(sourceWidth * 4));
        rowWeights_.assign(open, 0.0);
    } else {
        window_.assign(window, std::vector<std::uint8_t>(sourceWidth * 4));
        line_.assign(sourceWidth * 4, 0.0f);
    }
}

void RowResampler::accumulate(std::vector<float>& line, const std::uint8_t* src, double weight) {
    // Colours are weighted by their alpha while averaging (premultiplied, as a bitmap context
    // keeps them), so the colour of a transparent pixel, which means nothing, does not bleed
    // into its neighbours.
    float* const accumulated = line.data();
    const std::size_t lineLength = line.size();
    const float w = static_cast<float>(weight);
    for (std::size_t k = 0; k < lineLength; k += 4) {
        const float alpha = w * static_cast<float>(src[k + 3]);
        accumulated[k] += alpha * static_cast<float>(src[k]);
        accumulated[k + 1] += alpha * static_cast<float>(src[k + 1]);
        accumulated[k + 2] += alpha * static_cast<float>(src[k + 2]);
        accumulated[k + 3] += alpha;
    }
}

void RowResampler::finishRow(std::size_t ty, const std::vector<float>& line, double rowWeight) {
    // The source rows of this target row are collapsed; now the columns. The result is stored
    // straight again.
    std::uint8_t* dst = drawn_->row(ty);
    for (std::size_t tx = 0; tx < columns_.size(); ++tx) {
        const Span& columnSpan = columns_[tx];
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

void RowResampler::addRow(const std::uint8_t* pixels) {
    if (!drawn_ || nextSourceRow_ >= sourceHeight_)
        return;
    const std::size_t s = nextSourceRow_++;
    while (nextStart_ < rows_.size() && rows_[nextStart_].first <= s) {
        if (accumulating_) {
            const std::size_t slot = nextStart_ % lines_.size();
            std::fill(lines_[slot].begin(), lines_[slot].end(), 0.0f);
            rowWeights_[slot] = 0;
        }
        ++nextStart_;
    }
    if (accumulating_) {
        for (std::size_t ty = nextFinish_; ty < nextStart_; ++ty) {
            const Span& span = rows_[ty];
            if (s < span.first || s > span.last())
                continue;
            const std::size_t slot = ty % lines_.size();
            accumulate(lines_[slot], pixels, span.weights[s - span.first]);
            rowWeights_[slot] += span.weights[s - span.first];
        }
    } else {
        std::memcpy(window_[s % window_.size()].data(), pixels, sourceWidth_ * 4);
    }
    while (nextFinish_ < nextStart_ && rows_[nextFinish_].last() <= s) {
        const std::size_t ty = nextFinish_++;
        if (accumulating_) {
            finishRow(ty, lines_[ty % lines_.size()], rowWeights_[ty % lines_.size()]);
            continue;
        }
        const Span& span = rows_[ty];
        std::fill(line_.begin(), line_.end(), 0.0f);
        double rowWeight = 0;
        for (std::size_t i = 0; i < span.weights.size(); ++i) {
            accumulate(line_, window_[(span.first + i) % window_.size()].data(), span.weights[i]);
            rowWeight += span.weights[i];
        }
        finishRow(ty, line_, rowWeight);
    }
}

void RowResampler::drawInto(Bitmap& target) const {
    if (!drawn_ || nextFinish_ < rows_.size())
        return;
    if (orientation_ == uprightOrientation) {
        const std::size_t width = std::min(drawn_->width(), target.width() - std::min(x0_, target.width()));
        for (std::size_t y = 0; y < drawn_->height() && y0_ + y < target.height(); ++y)
            std::memcpy(target.row(y0_ + y) + x0_ * 4, drawn_->row(y), width * 4);
        return;
    }
    const bool swap = swapsSides(orientation_);
    // The target's sides along the stored picture's axes, as the constructor saw them.
    const std::size_t alongColumns = swap ? target.height() : target.width();
    const std::size_t alongRows = swap ? target.width() : target.height();
    for (std::size_t j = 0; j < drawn_->height(); ++j) {
        std::size_t q = y0_ + j;
        if (q >= alongRows)
            break;
        if (flipsRows(orientation_))
            q = alongRows - 1 - q;
        for (std::size_t i = 0; i < drawn_->width(); ++i) {
            std::size_t p = x0_ + i;
            if (p >= alongColumns)
                break;
            if (flipsColumns(orientation_))
                p = alongColumns - 1 - p;
            const std::size_t tx = swap ? q : p, ty = swap ? p : q;
            std::memcpy(target.row(ty) + tx * 4, drawn_->row(j) + i * 4, 4);
        }
    }
}

} // namespace uikit::detail
