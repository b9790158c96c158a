// PNG files for pictures a person looks at and for reference pictures in tests.
#pragma once

#include <string>

#include "platform/base/bitmap.h"

namespace platform {

struct PngSettings {
    // A picture of at most 256 colours goes as a palette of 1, 2, 4 or 8 bits
    // a pixel; any other as 8-bit RGB.
    bool palette = true;
    // zlib's level, 0 to 9, or -1 for libpng's own; the default is the
    // benchmark's pick for drawn pictures (bench/picture_bench.cpp).
    int compression_level = 2;
};

// False, with the reason in why, when the file cannot be written. The file
// is replaced only once complete; a target that is no plain file is refused.
bool write_png(const char* path, const Pixel* pixels, int width, int height, int stride,
               const PngSettings& settings = {}, std::string* why = nullptr);
bool write_png(const char* path, const Bitmap& bitmap, const PngSettings& settings = {}, std::string* why = nullptr);
// Reads any PNG libpng understands into 0x00RRGGBB pixels; false, with the
// reason in why, on failure.
bool read_png(const char* path, Bitmap& bitmap, std::string* why = nullptr);
// Reads only a PNG file's picture size, without decoding it.
bool read_png_size(const char* path, int& width, int& height, std::string* why = nullptr);

}  // namespace platform
