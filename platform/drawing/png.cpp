// libpng reports errors by longjmp, so every function that calls it after a
// setjmp holds no object with a destructor; buffers are made by the callers.
#include "platform/drawing/png.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/replacing_file.h"
#include "platform/drawing/palette_map.h"

namespace platform {
namespace {

// Decoded pictures larger than this are refused rather than allocated.
constexpr std::size_t MAX_PIXELS = std::size_t{1} << 26;

// libpng's own words for what it refused, kept for the caller who asks why.
thread_local char png_error_text[128];

// The handler must not return: it keeps libpng's message, truncated to the buffer, then longjmps
// back into whichever of write_rows, read_header or read_rows is running, and that function
// returns false.
[[noreturn]] void on_png_error(png_structp png, png_const_charp message) {
    std::snprintf(png_error_text, sizeof png_error_text, "%s", message ? message : "libpng failed");
    png_longjmp(png, 1);
}
// Warnings are dropped; only errors stop reading or writing.
void on_png_warning(png_structp, png_const_charp) {}

// The picture as palette indices, when it has at most 256 colours.
struct IndexedPicture {
    PaletteMap palette;
    std::vector<png_byte> indices;  // one a pixel, rows packed
};

// Stops and returns false at the first colour the palette cannot index; write_png then writes RGB
// instead. A row A A A B B costs two look-ups and two memsets.
bool index_picture(const Pixel* pixels, int width, int height, int stride, IndexedPicture& picture) {
    // One byte a pixel with rows packed, sized in size_t before any row is read.
    picture.indices.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const Pixel* source = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        png_byte* out = picture.indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        // Drawn pictures come in runs of one colour: one look-up a run.
        for (int x = 0; x < width;) {
            const Pixel pixel = source[x];
            const int index = picture.palette.index_of(pixel);
            if (index < 0) return false;
            int end = x + 1;
            while (end < width && source[end] == pixel) ++end;
            std::memset(out + x, index, static_cast<std::size_t>(end - x));
            x = end;
        }
    }
    return true;
}

// Smallest PNG palette depth that holds the colours: 2 gives 1 bit, 3 gives 2, 5 gives 4, 17 gives
// 8.
int palette_depth(int colours) { return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8; }

// One row of indices packed at `depth` bits, leftmost pixel in the high bits.
void pack_row(const png_byte* indices, int width, int depth, png_bytep row) {
    // Two pixels a byte; an odd last pixel fills the high nibble and leaves the low one zero.
    if (depth == 4) {
        int x = 0;
        for (; x + 1 < width; x += 2) *row++ = static_cast<png_byte>(indices[x] << 4 | indices[x + 1]);
        if (x < width) *row = static_cast<png_byte>(indices[x] << 4);
        return;
    }
    // Depths 1 and 2 shift pixels in from the left and pad past the row end with 0: depth 2 with
    // indices 1, 2, 3 gives 0x6C.
    const int per_byte = 8 / depth;
    for (int x = 0; x < width; x += per_byte) {
        unsigned byte = 0;
        for (int k = 0; k < per_byte; ++k) byte = byte << depth | (x + k < width ? indices[x + k] : 0u);
        *row++ = static_cast<png_byte>(byte);
    }
}

// Every libpng call that may longjmp comes after the setjmp here, and the caller provides the row
// buffer, so no destructor is skipped.
bool write_rows(png_structp png, png_infop info, std::FILE* file, const Pixel* pixels, int width, int height,
                int stride, const IndexedPicture* indexed, int level, png_bytep row) {
    // Nonzero when on_png_error jumps back.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    // Level -1 leaves libpng's default compression.
    if (level >= 0) png_set_compression_level(png, level);
    if (indexed) {
        const int colours = indexed->palette.size();
        const int depth = palette_depth(colours);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth,
                     PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Sized for the largest palette, and filled only up to colours.
        png_color entries[PaletteMap::MAX_COLOURS];
        for (int i = 0; i < colours; ++i) {
            const Pixel colour = indexed->palette.colour(i);
            // Red comes from bits 16-23, green from 8-15, blue from 0-7, the layout read_file
            // builds.
            entries[i] = png_color{static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
                                   static_cast<png_byte>(colour)};
        }
        png_set_PLTE(png, info, entries, colours);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            const png_byte* indices =
                indexed->indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            // At depth 8 the index row is already in PNG layout. Smaller depths are packed into
            // the caller's row buffer, whose width * 3 bytes exceed any packed row.
            if (depth == 8) {
                png_write_row(png, indices);
            } else {
                pack_row(indices, width, depth, row);
                png_write_row(png, row);
            }
        }
    } else {
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            const Pixel* source = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
            for (int x = 0; x < width; ++x) {
                const Pixel pixel = source[x];
                row[3 * x] = static_cast<png_byte>(pixel >> 16);
                row[3 * x + 1] = static_cast<png_byte>(pixel >> 8);
                row[3 * x + 2] = static_cast<png_byte>(pixel);
            }
            png_write_row(png, row);
        }
    }
    // Ends the image stream; null info means no chunks after the image.
    png_write_end(png, nullptr);
    return true;
}

// A plain struct, filled by read_header across its setjmp.
struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

// Reads the header and sets the transforms that turn every colour type and
// depth into 8-bit RGB.
bool read_header(png_structp png, png_infop info, std::FILE* file, PngHeader& header) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    // read_png has already read the 8 signature bytes from this file, so libpng is told they are
    // consumed.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    const int color_type = png_get_color_type(png, info);
    const int bit_depth = png_get_bit_depth(png, info);
    // The transforms below give 8-bit RGB for every input: palettes expanded, low-depth grey
    // widened, tRNS made alpha and then all alpha stripped, 16-bit cut to 8, grey copied into
    // three channels.
    if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bit_depth == 16) png_set_strip_16(png);
    if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    // libpng combines interlaced passes itself, so png_read_image returns whole rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    // The transforms must have produced exactly 3 bytes a pixel, the layout read_file assumes;
    // anything else fails.
    return png_get_rowbytes(png, info) == static_cast<std::size_t>(header.width) * 3;
}

// Interlaced pictures need all rows at once, so the whole RGB picture is read.
bool read_rows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    // Reads the chunks after the image data; a damaged end also jumps back and returns false.
    png_read_end(png, info);
    return true;
}

// The vectors live here, outside the setjmp functions, so they are freed normally. bitmap is
// replaced only after every row was read, so on failure the caller's bitmap is untouched.
bool read_file(std::FILE* file, png_structp png, png_infop info, Bitmap& bitmap) {
    PngHeader header;
    if (!read_header(png, info, file, header)) return false;
    // Sizes are checked before allocating: 8192 x 8192 is exactly 2^26 pixels and passes, 8193 x
    // 8192 is refused.
    if (header.width == 0 || header.height == 0 || header.width > static_cast<png_uint_32>(INT32_MAX) ||
        header.height > static_cast<png_uint_32>(INT32_MAX) ||
        static_cast<std::size_t>(header.width) * header.height > MAX_PIXELS) {
        return false;
    }
    const std::size_t row_bytes = static_cast<std::size_t>(header.width) * 3;
    std::vector<png_byte> rgb(row_bytes * header.height);
    std::vector<png_bytep> rows(header.height);
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = rgb.data() + y * row_bytes;
    if (!read_rows(png, info, rows.data())) return false;

    Bitmap result(static_cast<int>(header.width), static_cast<int>(header.height));
    for (std::size_t i = 0; i < result.pixels.size(); ++i) {
        const png_byte* source = rgb.data() + 3 * i;
        // Packs R, G and B into bits 16-23, 8-15 and 0-7.
        result.pixels[i] = (Pixel{source[0]} << 16) | (Pixel{source[1]} << 8) | Pixel{source[2]};
    }
    bitmap = std::move(result);
    return true;
}

}  // namespace

// Uses palette form when settings.palette asks for it and every colour can be indexed, otherwise
// 8-bit RGB. commit is reached only when libpng wrote every row.
bool write_png(const char* path, const Pixel* pixels, int width, int height, int stride, const PngSettings& settings,
               std::string* why) {
    if (!path || !pixels || width <= 0 || height <= 0 || stride < width) {
        if (why) *why = "no picture";
        return false;
    }
    // Both buffers are made here, before any setjmp.
    auto indexed = std::make_unique<IndexedPicture>();
    const bool as_palette = settings.palette && index_picture(pixels, width, height, stride, *indexed);
    // One row of 3 bytes a pixel serves both RGB rows and packed palette rows.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    ReplacingFile output;
    if (!output.open(path, why)) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Clamped to -1 to 9; -1 keeps libpng's default.
    const int level = std::clamp(settings.compression_level, -1, 9);
    bool written = info && write_rows(png, info, output.file(), pixels, width, height, stride,
                                      as_palette ? indexed.get() : nullptr, level, row.data());
    // Called whether or not creation succeeded.
    png_destroy_write_struct(&png, &info);
    if (!written) {
        // A failure to create the libpng structures is reported the same way.
        if (why) *why = "a write failed (is the disk full?)";
        return false;
    }
    return output.commit(why);
}

bool write_png(const char* path, const Bitmap& bitmap, const PngSettings& settings, std::string* why) {
    // The pixel vector must hold width * height pixels; rows are packed, so the stride is the
    // width.
    if (bitmap.pixels.size() < static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height)) {
        if (why) *why = "no picture";
        return false;
    }
    return write_png(path, bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.width, settings, why);
}

// The 8-byte signature is checked before libpng is involved, so other files are reported as not
// PNG; after that, the reason is libpng's message or a generic one.
bool read_png(const char* path, Bitmap& bitmap, std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (!path) return fail("no file name");
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return fail(std::strerror(errno));
    png_byte signature[8] = {};
    bool read = std::fread(signature, 1, sizeof signature, file) == sizeof signature &&
                png_sig_cmp(signature, 0, sizeof signature) == 0;
    const char* reason = "not a PNG file";
    if (read) {
        // Cleared so a message left by an earlier read on this thread is not reported for this
        // one.
        png_error_text[0] = 0;
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error, on_png_warning);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        read = info && read_file(file, png, info, bitmap);
        png_destroy_read_struct(&png, &info, nullptr);
        // Set even on success, when it goes unused.
        reason = png_error_text[0] ? png_error_text : "damaged or too large";
    }
    std::fclose(file);
    return read || fail(reason);
}

// Reads only the first 24 bytes and decodes the size without libpng: signature, then chunk length,
// chunk type at 12, width at 16 and height at 20, big-endian. Bytes 00 00 01 00 give 256.
bool read_png_size(const char* path, int& width, int& height, std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (!path) return fail("no file name");
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return fail(std::strerror(errno));
    // The signature, then the IHDR chunk: its length, its name, width, height.
    png_byte start[24] = {};
    const bool complete = std::fread(start, 1, sizeof start, file) == sizeof start;
    std::fclose(file);
    if (!complete) return fail("cut short");
    if (png_sig_cmp(start, 0, 8) != 0) return fail("not a PNG file");
    if (std::memcmp(start + 12, "IHDR", 4) != 0) return fail("no picture header where a PNG file has it");
    auto big_endian = [&](int at) {
        return (std::uint32_t{start[at]} << 24) | (std::uint32_t{start[at + 1]} << 16) |
               (std::uint32_t{start[at + 2]} << 8) | std::uint32_t{start[at + 3]};
    };
    const std::uint32_t w = big_endian(16), h = big_endian(20);
    // The same bounds as read_file, without the pixel limit.
    if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) return fail("an impossible picture size");
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace platform
