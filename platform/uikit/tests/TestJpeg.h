#pragma once

#include <turbojpeg.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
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

// Encodes tightly packed samples of the given count per pixel, rows top to bottom; configure
// sets the encoder up once its defaults are in place.
template <typename Configure>
std::vector<std::uint8_t> compressJpeg(const std::vector<std::uint8_t>& samples, int width, int height,
                                       int components, J_COLOR_SPACE colourSpace, Configure configure) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = colourSpace;
    jpeg_set_defaults(&info);
    configure(info);
    jpeg_start_compress(&info, TRUE);
    const auto rowBytes = static_cast<std::size_t>(components) * static_cast<std::size_t>(width);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + std::size_t{info.next_scanline} * rowBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

// Encodes tightly packed 4-byte ink samples as a JPEG that stores them as CMYK or as YCCK (the
// inks' colour part turned into luma and chroma), with or without Adobe's segment. The samples
// are stored as given: a caller writing as Adobe's applications do passes them inverted.
inline std::vector<std::uint8_t> jpegFromInks(const std::vector<std::uint8_t>& inks, int width, int height,
                                              bool ycck, bool adobeSegment) {
    return compressJpeg(inks, width, height, 4, JCS_CMYK, [&](jpeg_compress_struct& info) {
        jpeg_set_colorspace(&info, ycck ? JCS_YCCK : JCS_CMYK);
        info.write_Adobe_marker = adobeSegment ? TRUE : FALSE;
        jpeg_set_quality(&info, 95, TRUE);
    });
}

// How a JPEG's scans carry its colours: all in one scan, as a baseline file; a progressive
// series of scans; or one scan for each colour. The last two make the decoder gather the whole
// picture before it gives a row.
enum class JpegScans { interleaved, progressive, onePerColour };

// Encodes tightly packed RGB pixels with colour at every pixel, in the given scans.
inline std::vector<std::uint8_t> jpegWithScans(const std::vector<std::uint8_t>& rgb, int width, int height,
                                               JpegScans scans) {
    jpeg_scan_info perColour[3]{};
    return compressJpeg(rgb, width, height, 3, JCS_RGB, [&](jpeg_compress_struct& info) {
        jpeg_set_quality(&info, 90, TRUE);
        for (int c = 0; c < 3; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
        if (scans == JpegScans::progressive)
            jpeg_simple_progression(&info);
        if (scans == JpegScans::onePerColour) {
            for (int c = 0; c < 3; ++c) {
                perColour[c].comps_in_scan = 1;
                perColour[c].component_index[0] = c;
                perColour[c].Se = 63;
            }
            info.scan_info = perColour;
            info.num_scans = 3;
        }
    });
}

// The JPEG with its frame header changed to claim another size; the rest stays as it was, so
// the picture data ends early, as in a file cut short.
inline std::vector<std::uint8_t> claimingSize(std::vector<std::uint8_t> jpeg, int width, int height) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    }
    return {};
}

} // namespace uikit::testing
