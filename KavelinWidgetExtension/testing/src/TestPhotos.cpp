#include "widget/testing/TestPhotos.h"

#include <png.h>

// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <stdexcept>
#include <vector>

namespace widget::testing {

namespace {

void fillRow(std::uint8_t* row, std::size_t y, std::size_t width, std::size_t height, std::size_t channels) {
    for (std::size_t x = 0; x < width; ++x) {
        const std::uint32_t noise = static_cast<std::uint32_t>((x * 73856093u) ^ (y * 19349663u)) % 24;
        row[x * channels + 0] = static_cast<std::uint8_t>((x * 231 / width + noise));
        row[x * channels + 1] = static_cast<std::uint8_t>((y * 231 / height + noise));
        row[x * channels + 2] = static_cast<std::uint8_t>((x + y) * 127 / (width + height) + noise);
        if (channels == 4)
            row[x * channels + 3] = 128;
    }
}

} // namespace

foundation::Data makeJpeg(std::size_t width, std::size_t height, int quality) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row(width * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        fillRow(row.data(), cinfo.next_scanline, width, height, 3);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    foundation::Data data(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return data;
}

foundation::Data withExifOrientation(const foundation::Data& jpeg, int orientation) {
    if (jpeg.size() < 2)
        throw std::runtime_error("not a JPEG");
    // APP1 "Exif", then a big-endian TIFF block with one directory of one entry: Orientation,
    // a SHORT, one value.
    const auto value = static_cast<std::uint8_t>(orientation);
    const std::uint8_t segment[] = {0xFF, 0xE1, 0x00, 34,   'E',  'x',   'i',  'f',  0,    0,    'M',  'M',
                                    0x00, 42,   0x00, 0x00, 0x00, 0x08,  0x00, 0x01, 0x01, 0x12, 0x00, 0x03,
                                    0x00, 0x00, 0x00, 0x01, 0x00, value, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    foundation::Data data;
    data.reserve(jpeg.size() + sizeof segment);
    data.insert(data.end(), jpeg.begin(), jpeg.begin() + 2);
    data.insert(data.end(), std::begin(segment), std::end(segment));
    data.insert(data.end(), jpeg.begin() + 2, jpeg.end());
    return data;
}

foundation::Data makePng(std::size_t width, std::size_t height) {
    std::vector<std::uint8_t> pixels(width * height * 4);
    for (std::size_t y = 0; y < height; ++y)
        fillRow(pixels.data() + y * width * 4, y, width, height, 4);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("PNG size");
    foundation::Data data(size);
    if (!png_image_write_to_memory(&image, data.data(), &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("PNG encode");
    data.resize(size);
    return data;
}

} // namespace widget::testing
