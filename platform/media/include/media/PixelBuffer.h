#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace media {

// A frame of 32-bit BGRA pixels (byte 0 blue, 1 green, 2 red, 3 alpha), rows bytesPerRow apart.
// Rows may carry padding after their 4 * width bytes. The pixels are reachable only while the
// base address is locked; a buffer whose memory was purged can no longer be locked.
//
// One thread at a time: the lock count is not synchronised, as a camera frame belongs to the
// callback that handles it.
class PixelBuffer {
public:
    // No buffer when bytesPerRow is shorter than a row of pixels or the size does not fit in memory.
    static std::shared_ptr<PixelBuffer> create(std::size_t width, std::size_t height,
                                               std::size_t bytesPerRow);
    // Rows without padding.
    static std::shared_ptr<PixelBuffer> create(std::size_t width, std::size_t height);

    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    std::size_t width() const { return width_; }
    std::size_t height() const { return height_; }
    std::size_t bytesPerRow() const { return bytesPerRow_; }
    std::size_t dataSize() const { return bytesPerRow_ * height_; }

    // False when the memory is gone; locks nest.
    bool lockBaseAddress();
    // False when the buffer was not locked.
    bool unlockBaseAddress();
    // Null unless locked. Never null while locked, even for a buffer without pixels.
    std::uint8_t* baseAddress() const;

    // Gives the memory back, as the system does with a purgeable surface under memory pressure.
    void purge();

private:
    PixelBuffer(std::size_t width, std::size_t height, std::size_t bytesPerRow);

    struct FreeBytes {
        void operator()(std::uint8_t* bytes) const;
    };

    std::size_t width_;
    std::size_t height_;
    std::size_t bytesPerRow_;
    std::unique_ptr<std::uint8_t[], FreeBytes> bytes_;
    int lockCount_ = 0;
};

// Locks a pixel buffer for the lifetime of the guard; check locked() before touching pixels.
class PixelBufferLock {
public:
    explicit PixelBufferLock(PixelBuffer& buffer)
        : buffer_(buffer)
        , locked_(buffer.lockBaseAddress()) {}
    ~PixelBufferLock() {
        if (locked_) {
            buffer_.unlockBaseAddress();
        }
    }
    PixelBufferLock(const PixelBufferLock&) = delete;
    PixelBufferLock& operator=(const PixelBufferLock&) = delete;

    bool locked() const { return locked_; }

private:
    PixelBuffer& buffer_;
    bool locked_;
};

} // namespace media
