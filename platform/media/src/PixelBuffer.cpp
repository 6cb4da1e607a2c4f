/*
 * Creates and guards the pixel memory. create checks that a row holds its pixels and that the
 * whole size fits in size_t, then allocates zeroed bytes. A nesting lock count decides whether
 * baseAddress hands them out. Purging frees the bytes but leaves the count alone, so new locks
 * fail while existing ones can still be released.
 */
#include "media/PixelBuffer.h"

#include <cstdlib>
#include <limits>
#include <new>

namespace media {

void PixelBuffer::FreeBytes::operator()(std::uint8_t* bytes) const {
    std::free(bytes);
}

std::shared_ptr<PixelBuffer> PixelBuffer::create(std::size_t width, std::size_t height,
                                                 std::size_t bytesPerRow) {
    constexpr std::size_t maxSize = std::numeric_limits<std::size_t>::max();
    // Testing width against max / 4 first keeps width * 4 from wrapping; for example, 10 pixels
    // need 40 bytes, so bytesPerRow 39 is refused.
    if (width > maxSize / 4 || bytesPerRow < width * 4) {
        return nullptr;
    }
    // Height 0 skips the division and gives a zero-sized frame; otherwise bytesPerRow * height,
    // which is dataSize, must not wrap.
    if (height != 0 && bytesPerRow > maxSize / height) {
        return nullptr;
    }
    // The constructor throws bad_alloc when calloc fails; the catch turns that into a null buffer.
    try {
        return std::shared_ptr<PixelBuffer>(new PixelBuffer(width, height, bytesPerRow));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::shared_ptr<PixelBuffer> PixelBuffer::create(std::size_t width, std::size_t height) {
    if (width > std::numeric_limits<std::size_t>::max() / 4) {
        return nullptr;
    }
    // Width was just checked, so width * 4 cannot wrap here.
    return create(width, height, width * 4);
}

PixelBuffer::PixelBuffer(std::size_t width, std::size_t height, std::size_t bytesPerRow)
    : width_(width)
    , height_(height)
    , bytesPerRow_(bytesPerRow) {
    // At least one byte, so that a locked buffer without pixels still has an address.
    const std::size_t size = dataSize() == 0 ? 1 : dataSize();
    // Zeroed by the allocator, which large frames get straight from fresh pages.
    bytes_.reset(static_cast<std::uint8_t*>(std::calloc(size, 1)));
    if (!bytes_) {
        throw std::bad_alloc();
    }
}

bool PixelBuffer::lockBaseAddress() {
    if (!bytes_) {
        return false;
    }
    // Each successful lock must be matched by one unlock before baseAddress returns null again.
    ++lockCount_;
    return true;
}

bool PixelBuffer::unlockBaseAddress() {
    if (lockCount_ == 0) {
        return false;
    }
    --lockCount_;
    return true;
}

std::uint8_t* PixelBuffer::baseAddress() const {
    return lockCount_ > 0 ? bytes_.get() : nullptr;
}

void PixelBuffer::purge() {
    // The lock count is kept, so a lock taken before the purge still unlocks successfully.
    bytes_.reset();
}

} // namespace media
