#pragma once

#include "foundation/Files.h"
#include "media/PixelBuffer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace engine_demo {

// A raw clip file: a 12-byte header of three little-endian unsigned 32-bit numbers, width,
// height and frames per second, then the frames one after another, each width * height
// pixels of 4 bytes in blue, green, red, alpha order, rows top to bottom without padding.
class RawClip {
public:
    static constexpr std::uint32_t maximumSide = 8192;

    // Nothing, with the reason in `error`, when the file cannot be read (missing, a folder,
    // empty, no permission) or its header is not one of a clip.
    static std::optional<RawClip> open(const std::string& path, std::string& error);

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    std::uint32_t framesPerSecond() const { return framesPerSecond_; }

    // The next frame; nothing at the end of the file. A last frame cut short (or one that cannot
    // be read) counts as the end and is reported through truncated().
    std::shared_ptr<media::PixelBuffer> nextFrame();
    bool truncated() const { return truncated_; }

    static void writeHeader(std::ostream& out, std::uint32_t width, std::uint32_t height,
                            std::uint32_t framesPerSecond);

private:
    RawClip(foundation::OpenedStoredFile file, std::uint32_t width, std::uint32_t height,
            std::uint32_t framesPerSecond);

    // Streamed, not read whole: the file that was checked when the clip was opened.
    foundation::OpenedStoredFile file_;
    std::uint32_t width_;
    std::uint32_t height_;
    std::uint32_t framesPerSecond_;
    bool truncated_ = false;
};

} // namespace engine_demo
