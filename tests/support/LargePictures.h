#pragma once

// Large pictures in small files, made in memory for the tests and benchmarks of the
// decoded-size limit and of decoding pictures at the size they are shown at.

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace tomelet::testing {

namespace detail {

inline void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

inline void flushNothing(png_structp) {}

} // namespace detail

// A 1-bit grey PNG of width x height (width a multiple of 8): the left half black, the right
// half white. Every row is alike, so 16384 x 16384 takes about 120 kB: a small file that
// once cost 2.1 GB when decoded whole. Different `variant`s give
// different files (a text chunk tells them apart) of the same picture.
inline std::string halvesPng(int width, int height, int variant = 0) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) throw std::runtime_error("libpng cannot write");
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed to write the picture");
    }
    png_set_write_fn(png, &bytes, detail::appendPngBytes, detail::flushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    std::string variantText = std::to_string(variant);
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>("Variant");
    text.text = variantText.data();
    png_set_text(png, info, &text, 1);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(width) / 8, 0);
    for (std::size_t index = row.size() / 2; index < row.size(); ++index)
        row[index] = 0xFF;
    for (int y = 0; y < height; ++y)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// A JPEG at quality 90 of width x height pixels of `components` samples each (1 grey, 3 RGB),
// the rows top to bottom from `rowAt(y)`.
template <typename RowAt>
std::string encodeJpeg(int width, int height, int components, RowAt rowAt,
                       bool progressive = false) {
    jpeg_compress_struct jpeg;
    jpeg_error_mgr errors;
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &buffer, &size);
    jpeg.image_width = JDIMENSION(width);
    jpeg.image_height = JDIMENSION(height);
    jpeg.input_components = components;
    jpeg.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, 90, TRUE);
    if (progressive) jpeg_simple_progression(&jpeg);
    jpeg_start_compress(&jpeg, TRUE);
    while (jpeg.next_scanline < jpeg.image_height) {
        JSAMPROW rows[1] = {const_cast<JSAMPLE*>(rowAt(int(jpeg.next_scanline)))};
        jpeg_write_scanlines(&jpeg, rows, 1);
    }
    jpeg_finish_compress(&jpeg);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&jpeg);
    std::free(buffer);
    return bytes;
}

// A grey JPEG of width x height: the left half black, the right half white.
inline std::string halvesJpeg(int width, int height, bool progressive = false) {
    std::vector<JSAMPLE> row(std::size_t(width), 0);
    for (std::size_t x = row.size() / 2; x < row.size(); ++x)
        row[x] = 255;
    return encodeJpeg(
        width, height, 1, [&row](int) { return row.data(); }, progressive);
}

} // namespace tomelet::testing
