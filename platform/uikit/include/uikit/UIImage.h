#pragma once

#include "uikit/Bitmap.h"
#include "uikit/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace uikit {

// An image as UIKit keeps it: its size in points and a scale (pixels per point). An image made
// from photo data keeps the encoded bytes and decodes when drawn, at no more pixels than the
// drawing needs; an image taken from a context holds its pixels. An empty image has no content
// and a zero size. A photo's Exif orientation is applied: its size and its drawing are those of
// the upright picture. Immutable, so it can be handed between threads.
class UIImage {
public:
    // The empty image.
    UIImage() = default;

    // UIImage(data:): an image for JPEG or PNG bytes, or null when the bytes are not an image.
    // Any bytes give an image or null, never a crash. The bytes are moved in, not copied: a
    // phone photo is megabytes.
    static std::shared_ptr<const UIImage> fromData(std::vector<std::uint8_t> data);
    static std::shared_ptr<const UIImage> fromBitmap(Bitmap bitmap, double scale);

    CGSize size() const;
    double scale() const { return scale_; }
    bool isEmpty() const { return !bitmap_ && encoded_.empty(); }

    // The pixels of an image taken from a context; null for one made from data or the empty one.
    const Bitmap* bitmap() const { return bitmap_ ? &*bitmap_ : nullptr; }

    // Draws the image scaled into rect (points) of the current image context. True when it was
    // drawn; false, with the context left as it was, without a context or a rectangle to draw
    // in, for the empty image, and for data that fails to decode (a PNG damaged after its
    // header, say; a JPEG cut short still draws what it has, grey below).
    bool draw(CGRect rect) const;

private:
    std::vector<std::uint8_t> encoded_;
    // Upright size.
    std::size_t pixelWidth_ = 0;
    std::size_t pixelHeight_ = 0;
    std::optional<Bitmap> bitmap_;
    double scale_ = 1;
};

} // namespace uikit
