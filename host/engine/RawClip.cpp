/*
 * Opens a raw clip file, checks its 12-byte header and then streams fixed-size frames from that
 * same opened file, and can write the same header for others to build clips. open() reads the
 * header through readLittleEndian, refuses out-of-range sizes or rates with a reason, and hands
 * the opened file to the private constructor. Each nextFrame() call then reads one frame's bytes
 * into a new PixelBuffer until the data runs out, and remembers in truncated_ whether it ended on
 * a partial frame or a read failure. writeHeader emits bytes in the order readLittleEndian
 * expects.
 */
#include "RawClip.h"

#include "cli/InputFile.h"
#include "foundation/Escaping.h"

#include <array>
#include <utility>
#include <variant>

namespace engine_demo {

namespace {

// Least significant byte first: bytes 0x80 0x02 0x00 0x00 give 640. Callers pass at as 0, 4 or 8,
// so all four bytes lie inside the header.
std::uint32_t readLittleEndian(const std::array<std::uint8_t, 12>& header, std::size_t at) {
    return static_cast<std::uint32_t>(header[at]) | static_cast<std::uint32_t>(header[at + 1]) << 8 |
           static_cast<std::uint32_t>(header[at + 2]) << 16 |
           static_cast<std::uint32_t>(header[at + 3]) << 24;
}

// Low byte first, the mirror of readLittleEndian, so a written header reads back unchanged.
void writeLittleEndian(std::ostream& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.put(static_cast<char>((value >> shift) & 0xff));
    }
}

} // namespace

std::optional<RawClip> RawClip::open(const std::string& path, std::string& error) {
    auto opened = cli::openInputFile(path);
    if (const auto* problem = std::get_if<cli::InputFileError>(&opened)) {
        error = problem->message;
        return std::nullopt;
    }
    auto& file = std::get<foundation::OpenedStoredFile>(opened);
    const std::string named = foundation::escapedText(path);
    std::array<std::uint8_t, 12> header{};
    // A short count while the file still reports no error means it ended before 12 bytes;
    // otherwise the file's own error reason is given.
    if (file.read(header) != header.size()) {
        error = file ? named + ": shorter than the 12-byte header"
                     : "cannot read " + named + ": " + file.error()->reason;
        return std::nullopt;
    }
    const std::uint32_t width = readLittleEndian(header, 0);
    const std::uint32_t height = readLittleEndian(header, 4);
    const std::uint32_t framesPerSecond = readLittleEndian(header, 8);
    // Caps each side at 8192, so one frame of width * height * 4 bytes is at most 256 MiB.
    if (width == 0 || height == 0 || width > maximumSide || height > maximumSide) {
        error = named + ": frame size " + std::to_string(width) + " x " + std::to_string(height) +
                " is outside 1 to " + std::to_string(maximumSide);
        return std::nullopt;
    }
    if (framesPerSecond == 0 || framesPerSecond > 1000) {
        error = named + ": frame rate " + std::to_string(framesPerSecond) + " is outside 1 to 1000";
        return std::nullopt;
    }
    // The file that passed the checks is moved in, so frames come from that handle and not from a
    // reopened name.
    return RawClip(std::move(file), width, height, framesPerSecond);
}

RawClip::RawClip(foundation::OpenedStoredFile file, std::uint32_t width, std::uint32_t height,
                 std::uint32_t framesPerSecond)
    : file_(std::move(file))
    , width_(width)
    , height_(height)
    , framesPerSecond_(framesPerSecond) {}

std::shared_ptr<media::PixelBuffer> RawClip::nextFrame() {
    // Once a clip has ended short, later calls stop here without reading again.
    if (truncated_)
        return nullptr;
    auto buffer = media::PixelBuffer::create(width_, height_);
    // A buffer that cannot be made yields no frame but leaves truncated_ unset.
    if (!buffer)
        return nullptr;
    media::PixelBufferLock lock(*buffer);
    // A whole frame is dataSize bytes, e.g. 24 for 3 x 2; with 10 bytes left, read is 10 and the
    // clip ends short.
    const std::size_t read = file_.read({buffer->baseAddress(), buffer->dataSize()});
    if (read == buffer->dataSize())
        return buffer;
    // Nothing more is the end of the clip; a part of a frame, or a failure, ends it short.
    truncated_ = read > 0 || !file_;
    return nullptr;
}

void RawClip::writeHeader(std::ostream& out, std::uint32_t width, std::uint32_t height,
                          std::uint32_t framesPerSecond) {
    writeLittleEndian(out, width);
    writeLittleEndian(out, height);
    writeLittleEndian(out, framesPerSecond);
}

} // namespace engine_demo
