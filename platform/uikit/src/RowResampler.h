#pragma once

#include "ExifOrientation.h"
#include "uikit/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace uikit::detail {

// Resamples a picture that arrives a row at a time, top to bottom, into a rectangle of a target,
// with the same arithmetic as drawScaled over the whole picture, so a photo that is only needed
// small never has to exist at full size. Each target row averages its source rows as they come
// (while a reduction is under way) or is made from the last few source rows once its last one
// has come (while enlarging), whichever holds fewer rows; either way only a few source rows and
// the drawn rectangle are kept.
class RowResampler {
public:
    // Draws a sourceWidth × sourceHeight picture, as stored, into [x, x + width) × [y, y + height)
    // of a target of targetWidth × targetHeight pixels, clipped to it, turned upright as the
    // orientation says (the rectangle is the upright picture's).
    RowResampler(std::size_t sourceWidth, std::size_t sourceHeight, std::size_t targetWidth,
                 std::size_t targetHeight, double x, double y, double width, double height,
                 ExifOrientation orientation = uprightOrientation);

    // Takes the next source row: sourceWidth pixels of 8-bit RGBA with straight alpha. Rows past
    // the source height are ignored.
    void addRow(const std::uint8_t* pixels);

    // Once every source row has come, writes the drawn pixels into the target (of the size given
    // above); its other pixels are left as they were. Nothing is written before, so a picture
    // that fails halfway leaves the target untouched.
    void drawInto(Bitmap& target) const;

    // For each target column (or row) the source pixels it is made from and the weight of each:
    // those it covers when reducing, the two nearest when enlarging.
    struct Span {
        std::size_t first = 0;
        std::vector<double> weights;
        std::size_t last() const { return first + weights.size() - 1; }
    };

private:
    // Sums one weighted source row into a target row's line.
    static void accumulate(std::vector<float>& line, const std::uint8_t* pixels, double weight);
    // Averages the columns of a finished line into target row ty.
    void finishRow(std::size_t ty, const std::vector<float>& line, double rowWeight);

    // Resampling works in the target's frame turned back to the stored picture's axes; drawInto
    // turns the drawn pixels into the target's own.
    ExifOrientation orientation_ = uprightOrientation;
    std::size_t sourceWidth_ = 0;
    std::size_t sourceHeight_ = 0;
    std::size_t x0_ = 0, y0_ = 0;
    std::vector<Span> columns_;
    std::vector<Span> rows_;
    // The drawn rectangle, (x0_, y0_) at its origin; none when nothing of the target is covered.
    std::optional<Bitmap> drawn_;
    std::size_t nextSourceRow_ = 0;
    // Target rows before this one are finished; rows from it up to nextStart_ are open.
    std::size_t nextFinish_ = 0;
    std::size_t nextStart_ = 0;

    // Reducing: one line per open target row, used as a ring by target row.
    bool accumulating_ = true;
    std::vector<std::vector<float>> lines_;
    std::vector<double> rowWeights_;
    // Enlarging: the last source rows, as a ring by source row, and one line to make a row in.
    std::vector<std::vector<std::uint8_t>> window_;
    std::vector<float> line_;
};

} // namespace uikit::detail
