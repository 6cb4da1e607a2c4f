#include "ImageDecoder.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace uikit::detail {

namespace {

constexpr std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

struct TurboJpegDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboJpeg = std::unique_ptr<void, TurboJpegDeleter>;

bool fitsTurboJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() <= std::numeric_limits<unsigned long>::max();
}

std::optional<ImageHeader> readJpegHeader(std::span<const std::uint8_t> bytes) {
    TurboJpeg handle(tjInitDecompress());
    if (!handle || !fitsTurboJpeg(bytes))
        return std::nullopt;
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width,
                            &height, &subsampling, &colorspace) != 0)
        return std::nullopt;
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return ImageHeader{ImageFormat::jpeg, static_cast<std::size_t>(width), static_cast<std::size_t>(height),
                       readExifOrientation(bytes)};
}

std::optional<ImageHeader> readPngHeader(std::span<const std::uint8_t> bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return std::nullopt;
    ImageHeader header{ImageFormat::png, image.width, image.height};
    png_image_free(&image);
    if (header.width == 0 || header.height == 0)
        return std::nullopt;
    return header;
}

std::optional<Bitmap> decodeJpeg(std::span<const std::uint8_t> bytes, const ImageHeader& header,
                                 std::size_t minimumWidth, std::size_t minimumHeight) {
    TurboJpeg handle(tjInitDecompress());
    if (!handle || !fitsTurboJpeg(bytes))
        return std::nullopt;
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    // The wanted size is upright; the decoder works on the stored pixels.
    if (swapsSides(header.orientation))
        std::swap(minimumWidth, minimumHeight);

    // The decoder reduces by whole DCT fractions (1/8 .. 1); take the smallest result that is
    // not below the wanted size.
    int scaledWidth = width, scaledHeight = height;
    int count = 0;
    if (const tjscalingfactor* factors = tjGetScalingFactors(&count)) {
        for (int i = 0; i < count; ++i) {
            const tjscalingfactor f = factors[i];
            if (f.num > f.denom)
                continue;
            const int w = TJSCALED(width, f);
            const int h = TJSCALED(height, f);
            if (static_cast<std::size_t>(w) >= minimumWidth && static_cast<std::size_t>(h) >= minimumHeight &&
                static_cast<long long>(w) * h < static_cast<long long>(scaledWidth) * scaledHeight) {
                scaledWidth = w;
                scaledHeight = h;
            }
        }
    }
    auto bitmap = Bitmap::make(static_cast<std::size_t>(scaledWidth), static_cast<std::size_t>(scaledHeight));
    if (!bitmap)
        return std::nullopt;
    // Progressive files with absurd scan counts are refused rather than decoded for minutes.
    const int result =
        tjDecompress2(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()),
                      bitmap->pixels().data(), scaledWidth, 0, scaledHeight, TJPF_RGBA, TJFLAG_LIMITSCANS);
    // A warning (a truncated file, say) still leaves a usable picture, as the platform shows it.
    if (result != 0 && tjGetErrorCode(handle.get()) != TJERR_WARNING)
        return std::nullopt;
    return oriented(std::move(*bitmap), header.orientation);
}

std::optional<Bitmap> decodePng(std::span<const std::uint8_t> bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    auto bitmap = Bitmap::make(image.width, image.height);
    if (!bitmap) {
        png_image_free(&image);
        return std::nullopt;
    }
    if (!png_image_finish_read(&image, nullptr, bitmap->pixels().data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return bitmap;
}

} // namespace

std::optional<ImageHeader> readImageHeader(std::span<const std::uint8_t> bytes) {
    std::optional<ImageHeader> header;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        header = readJpegHeader(bytes);
    } else if (bytes.size() >= sizeof pngSignature &&
               std::memcmp(bytes.data(), pngSignature, sizeof pngSignature) == 0) {
        header = readPngHeader(bytes);
    }
    if (header && header->width > maximumSourcePixelCount / header->height)
        return std::nullopt;
    return header;
}

std::optional<Bitmap> decodeImage(std::span<const std::uint8_t> bytes, const ImageHeader& header,
                                  std::size_t minimumWidth, std::size_t minimumHeight) {
    switch (header.format) {
    case ImageFormat::jpeg:
        return decodeJpeg(bytes, header, minimumWidth, minimumHeight);
    case ImageFormat::png:
        return decodePng(bytes);
    }
    return std::nullopt;
}

} // namespace uikit::detail
