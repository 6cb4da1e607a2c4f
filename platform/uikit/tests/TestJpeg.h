#pragma once

#include <turbojpeg.h>

#include <cstdint>
#include <vector>

namespace uikit::testing {

// Encodes tightly packed RGB pixels, rows top to bottom, as a baseline JPEG.
inline std::vector<std::uint8_t> jpegFromRgb(const std::vector<std::uint8_t>& rgb, int width, int height) {
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgb.data(), width, 0, height, TJPF_RGB, &out, &size, TJSAMP_444, 95, 0);
    std::vector<std::uint8_t> bytes(out, out + size);
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

} // namespace uikit::testing
