/*
 * Makes test images in memory with libjpeg and libpng, and a variant of a JPEG that carries an
 * Exif orientation. Both encoders fill one reusable row buffer per scanline from the same pixel
 * function and write it before filling the next. Memory therefore grows with the output rather
 * than with the pixel count. The PNG path runs libpng's setjmp error handling in a frame of its
 * own that owns no C++ objects.
 */
#include "widget/testing/TestPhotos.h"

#include <png.h>

// jpeglib.h needs FILE and size_t declared first.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <stdexcept>
#include <vector>

namespace widget::testing {

namespace {

// Each channel is a gradient plus noise of 0 to 23, and red and green reach at most 230 + 23 =
// 253, so no value wraps past a byte. Example: width 100 and x 99 give 99 * 231 / 100 = 228 before
// noise. Alpha, when present, is 128.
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
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row(width * 3);
    // next_scanline counts the rows written so far, so it serves as the row's y.
    while (cinfo.next_scanline < cinfo.image_height) {
        fillRow(row.data(), cinfo.next_scanline, width, height, 3);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The size is final only after jpeg_finish_compress; the bytes are copied before the
    // destination buffer, which libjpeg allocated, is freed.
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
    // value keeps only the low byte of orientation.
    const std::uint8_t segment[] = {0xFF, 0xE1, 0x00, 34,   'E',  'x',   'i',  'f',  0,    0,    'M',  'M',
                                    0x00, 42,   0x00, 0x00, 0x00, 0x08,  0x00, 0x01, 0x01, 0x12, 0x00, 0x03,
                                    0x00, 0x00, 0x00, 0x01, 0x00, value, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    foundation::Data data;
    data.reserve(jpeg.size() + sizeof segment);
    // The first two bytes are the JPEG start marker; the segment goes right after it, ahead of
    // every segment the encoder wrote.
    data.insert(data.end(), jpeg.begin(), jpeg.begin() + 2);
    data.insert(data.end(), std::begin(segment), std::end(segment));
    data.insert(data.end(), jpeg.begin() + 2, jpeg.end());
    return data;
}

namespace {

// libpng calls this for each chunk of output; the target Data comes back through the io pointer
// that writePng sets.
void appendToData(png_structp png, png_bytep bytes, png_size_t length) {
    auto* data = static_cast<foundation::Data*>(png_get_io_ptr(png));
    data->insert(data->end(), bytes, bytes + length);
}

// All output goes straight into memory, so there is nothing to flush.
void flushNothing(png_structp) {}

// Writes the PNG a row at a time; false when libpng fails. No C++ object with a destructor may
// live in this frame: an error jumps back into it.
bool writePng(png_structp png, png_infop info, std::size_t width, std::size_t height, std::uint8_t* row,
              foundation::Data* data) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, data, appendToData, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    // Fast compression: the memory probe makes PNGs of a hundred million pixels.
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (std::size_t y = 0; y < height; ++y) {
        fillRow(row, y, width, height, 4);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

foundation::Data makePng(std::size_t width, std::size_t height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<std::uint8_t> row(width * 4);
    foundation::Data data;
    // The row buffer and the output live here, outside writePng's setjmp frame; a failed info
    // struct skips the write entirely.
    const bool written = info && writePng(png, info, width, height, row.data(), &data);
    png_destroy_write_struct(&png, &info);
    // Both structs are destroyed before the throw, so a failed encode frees them as well.
    if (!written)
        throw std::runtime_error("PNG encode");
    return data;
}

} // namespace widget::testing
