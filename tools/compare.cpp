// Frame names, pixel-exact comparison and the difference picture for a
// frame that does not match its reference.
#include "tools/compare.h"

#include <cstdio>
#include <filesystem>
#include <ostream>

#include "platform/drawing/png.h"

namespace replay {
namespace fs = std::filesystem;

namespace {

// The colour that marks each differing pixel in a difference picture.
constexpr platform::Pixel HIGHLIGHT = 0xFF0000;

std::string frame_name(std::int64_t frame, const char* suffix) {
    char name[48];
    // Six zero-padded digits, so frame 83 with the suffix "-difference" is named
    // "frame-000083-difference.png". Larger frame numbers simply get more digits.
    std::snprintf(name, sizeof name, "frame-%06lld%s.png", static_cast<long long>(frame), suffix);
    return name;
}

// Three quarters of the way to white, so the highlight stands out.
platform::Pixel faded(platform::Pixel p) {
    // Only the low three bytes are rebuilt, so the top byte of the result is 0.
    platform::Pixel result = 0;
    for (int shift : {0, 8, 16}) {
        platform::Pixel channel = (p >> shift) & 0xFF;
        // Each channel c becomes (c + 765) / 4: 0 becomes 191, 100 becomes 216 and 255 stays 255.
        result |= ((channel + 3 * 255) / 4) << shift;
    }
    return result;
}

}  // namespace

namespace {

void write_difference(std::int64_t frame, const std::string& out_dir, const platform::Bitmap& actual,
                      const platform::Bitmap& expected, std::ostream& err) {
    std::string difference = (fs::path(out_dir) / frame_name(frame, "-difference")).string();
    std::string why;
    std::error_code ignored;
    // A folder that cannot be made is not reported here; the write then fails, and that failure is
    // reported.
    fs::create_directories(out_dir, ignored);
    // A picture that cannot be written is only reported. The frame has already been counted as
    // differing by the caller.
    if (!platform::write_png(difference.c_str(), difference_picture(actual, expected), {}, &why))
        err << "kavro-replay: cannot write " << difference << ": " << why << "\n";
}

}  // namespace

std::int64_t differing_pixels(const platform::Bitmap& actual, const platform::Bitmap& expected) {
    if (actual.width != expected.width || actual.height != expected.height)
        return static_cast<std::int64_t>(actual.width) * actual.height;
    std::int64_t count = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i)
        count += (actual.pixels[i] & 0xFFFFFF) != (expected.pixels[i] & 0xFFFFFF);
    return count;
}

platform::Bitmap difference_picture(const platform::Bitmap& actual, const platform::Bitmap& expected) {
    platform::Bitmap picture(actual.width, actual.height);
    bool same_size = actual.width == expected.width && actual.height == expected.height;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        // When the sizes differ, every pixel is marked, and the picture takes the actual picture's
        // size.
        bool differs = !same_size || (actual.pixels[i] & 0xFFFFFF) != (expected.pixels[i] & 0xFFFFFF);
        picture.pixels[i] = differs ? HIGHLIGHT : faded(actual.pixels[i]);
    }
    return picture;
}

bool compare_frames(const std::vector<std::int64_t>& frames, const std::string& out_dir,
                    const std::string& reference_dir, const std::string& difference_dir, std::ostream& out,
                    std::ostream& err) {
    std::int64_t differing = 0;
    std::string first;
    // Each frame ends in exactly one of four ways: equal, counted as differing with a reason,
    // counted with a difference picture, or counted as unreadable. first keeps the description of
    // the earliest one counted.
    for (std::int64_t frame : frames) {
        std::string name = frame_name(frame, "");
        fs::path reference = fs::path(reference_dir) / name;
        platform::Bitmap actual, expected;
        std::string why;
        auto differs = [&](const std::string& what) {
            ++differing;
            if (first.empty()) first = "frame " + std::to_string(frame) + ", " + what;
        };
        if (!platform::read_png((fs::path(out_dir) / name).c_str(), actual, &why)) {
            err << "kavro-replay: cannot read " << (fs::path(out_dir) / name).string() << ": " << why << "\n";
            differs("unreadable");
            continue;
        }
        std::error_code failed;
        // An error while checking for the reference is treated as no reference.
        if (!fs::exists(reference, failed)) {
            err << "kavro-replay: no reference picture " << reference.string() << "\n";
            differs("no reference");
            continue;
        }
        // The header first: a reference of another size differs, however large it claims to be.
        int width = 0, height = 0;
        // Only the header is read first, so a reference of another size is never decoded in full.
        // Its mismatch is counted as all of the actual frame's pixels, and an all-marked
        // difference picture is written.
        bool readable = platform::read_png_size(reference.c_str(), width, height, &why);
        if (readable && (width != actual.width || height != actual.height)) {
            err << "kavro-replay: the reference picture " << reference.string() << " is " << width << " x " << height
                << ", the frame " << actual.width << " x " << actual.height << "\n";
            differs(std::to_string(differing_pixels(actual, platform::Bitmap())) + " pixels");
            write_difference(frame, difference_dir, actual, platform::Bitmap(), err);
            continue;
        }
        // An unreadable reference is counted but gets no difference picture.
        if (!readable || !platform::read_png(reference.c_str(), expected, &why)) {
            err << "kavro-replay: the reference picture " << reference.string() << " is unreadable: " << why << "\n";
            differs("unreadable reference");
            continue;
        }
        std::int64_t pixels = differing_pixels(actual, expected);
        if (pixels == 0) continue;
        differs(std::to_string(pixels) + " pixels");
        write_difference(frame, difference_dir, actual, expected, err);
    }
    out << frames.size() << " frames compared, " << differing << " differ";
    if (!first.empty()) out << "; first: " << first;
    out << "\n";
    // True only when no frame differs. An empty list prints "0 frames compared, 0 differ" and
    // returns true.
    return differing == 0;
}

}  // namespace replay
