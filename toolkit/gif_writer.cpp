// The palette is known only once every frame is in, so the frames are kept
// in memory and the file is written at close, palette first.
#include "toolkit/gif_writer.h"

#include <algorithm>
#include <cstring>

namespace kavro {
namespace {

// GIF codes are at most 12 bits wide, so one string table holds at most 4096 codes.
constexpr unsigned MAX_CODES = 4096;
constexpr int MAX_CODE_BITS = 12;
// Disposal method 1 leaves each frame on screen, so the transparent pixels of a later rectangle
// show the picture beneath.
constexpr int DISPOSE_KEEP = 1;  // the next frame is drawn over this one

// GIF stores 16-bit fields low byte first: 600 goes out as 0x58, 0x02.
void put_u16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// The bits needed to write `value`.
int bits_for(int value) {
    // For example, 0 gives 0, 1 gives 1, and both 4 and 7 give 3.
    int bits = 0;
    while ((1 << bits) <= value) ++bits;
    return bits;
}

// Codes in GIF order, low bits first, in sub-blocks of up to 255 bytes.
class CodeWriter {
public:
    // The first sub-block's length byte is reserved at once; put_byte fills it in at 255 bytes and
    // finish fills in the last one.
    explicit CodeWriter(std::vector<std::uint8_t>& out) : out_(out) { start_block(); }
    void put(unsigned code, int width) {
        // At most 7 bits remain after each put, and encode_codes never asks for more than 12, so
        // the 64-bit buffer cannot overflow.
        bits_ |= static_cast<std::uint64_t>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            put_byte(static_cast<std::uint8_t>(bits_));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    void finish() {
        if (count_ > 0) put_byte(static_cast<std::uint8_t>(bits_));
        // A block opened right after a full one may still be empty; its reserved byte is dropped,
        // because a zero length byte would end the data early.
        if (block_bytes_ == 0)
            out_.pop_back();
        else
            out_[block_start_] = static_cast<std::uint8_t>(block_bytes_);
        out_.push_back(0);
    }

private:
    void start_block() {
        block_start_ = out_.size();
        block_bytes_ = 0;
        out_.push_back(0);
    }
    void put_byte(std::uint8_t byte) {
        out_.push_back(byte);
        if (++block_bytes_ == 255) {
            out_[block_start_] = 255;
            start_block();
        }
    }

    std::vector<std::uint8_t>& out_;
    std::uint64_t bits_ = 0;
    int count_ = 0;
    std::size_t block_start_ = 0;
    int block_bytes_ = 0;
};

// The rows and columns where `now` differs from `before`; empty when none.
platform::Rect changed_area(const platform::Pixel* now, const platform::Pixel* before, int width, int height) {
    // Each row is compared whole first, so an unchanged row costs a single memcmp.
    const std::size_t row_bytes = static_cast<std::size_t>(width) * sizeof(platform::Pixel);
    auto row_differs = [&](int y) {
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        return std::memcmp(now + at, before + at, row_bytes) != 0;
    };
    int top = 0;
    while (top < height && !row_differs(top)) ++top;
    if (top == height) return {};
    int bottom = height;
    while (!row_differs(bottom - 1)) --bottom;
    int left = width;
    int right = 0;
    for (int y = top; y < bottom; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        const platform::Pixel* a = now + at;
        const platform::Pixel* b = before + at;
        // Each row searches only the columns outside [left, right), so the scan shrinks as the box
        // grows. On a 4 x 3 picture where only (2, 1) differs: top 1, bottom 2, left 2, right 3, a
        // 1 x 1 rectangle.
        int x = 0;
        while (x < left && a[x] == b[x]) ++x;
        left = std::min(left, x);
        int end = width;
        while (end > right && a[end - 1] == b[end - 1]) --end;
        right = std::max(right, end);
    }
    // The rectangle is kept at least one column wide.
    return {left, top, std::max(left + 1, right), bottom};
}

}  // namespace

// A GIF never closed is incomplete, and what was at its path stays.
GifWriter::~GifWriter() { output_.abandon(); }

bool GifWriter::open(const std::string& path, int width, int height, int centiseconds_per_frame, std::string* why) {
    // Calling open again drops any unclosed file, and every piece of per-animation state below is
    // reset.
    output_.abandon();
    frames_ = 0;
    // GIF keeps sizes and the delay in 16-bit fields, hence the clamps.
    width_ = std::clamp(width, 1, 0xFFFF);
    height_ = std::clamp(height, 1, 0xFFFF);
    delay_ = std::clamp(centiseconds_per_frame, 0, 0xFFFF);
    highest_index_ = 0;
    palette_.clear();
    body_.clear();
    shown_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    return output_.open(path, why);
}

bool GifWriter::add_frame(const platform::Bitmap& frame) {
    // Without an open file the frame is refused and frames_ is not counted.
    if (!output_.file()) return false;
    const platform::Bitmap* picture = &frame;
    platform::Bitmap fitted;
    // Only the overlap of the two sizes is copied into fitted.
    if (frame.width != width_ || frame.height != height_) {
        fitted = platform::Bitmap(width_, height_);
        for (int y = 0; y < std::min(height_, frame.height); ++y)
            std::copy_n(frame.row(y), std::min(width_, frame.width), fitted.row(y));
        picture = &fitted;
    }
    if (frames_ == 0) {
        // The first frame covers the whole canvas and has no transparent index.
        encode_rectangle(*picture, {0, 0, width_, height_}, true);
    } else {
        platform::Rect area = changed_area(picture->pixels.data(), shown_.data(), width_, height_);
        // A frame that changes nothing still holds its place in time: one transparent pixel.
        if (area.empty()) area = {0, 0, 1, 1};
        encode_rectangle(*picture, area, false);
    }
    ++frames_;
    return true;
}

void GifWriter::encode_rectangle(const platform::Bitmap& frame, platform::Rect area, bool first) {
    const std::size_t count = static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height());
    // These buffers only grow and are reused across frames.
    if (indices_.size() < count) {
        indices_.resize(count);
        unchanged_.resize(count);
    }
    bool used[platform::PaletteMap::MAX_COLOURS] = {};
    std::uint8_t* indices = indices_.data();
    std::uint8_t* unchanged = unchanged_.data();
    for (int y = area.top; y < area.bottom; ++y) {
        const platform::Pixel* row = frame.row(y);
        platform::Pixel* shown = shown_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        // Pictures are drawn in runs of one colour: one look-up a run.
        for (int x = area.left; x < area.right;) {
            const platform::Pixel pixel = row[x];
            // A negative index means the colour has no entry of its own, and nearest picks an
            // existing one.
            int index = palette_.index_of(pixel);
            if (index < 0) index = palette_.nearest(pixel);
            used[index] = true;
            int end = x + 1;
            while (end < area.right && row[end] == pixel) ++end;
            std::memset(indices, index, static_cast<std::size_t>(end - x));
            indices += end - x;
            x = end;
        }
        // A pixel counts as unchanged when it equals what the viewer shows. shown_ is updated only
        // after this comparison, so it compares against the previous frame.
        for (int x = area.left; x < area.right; ++x) *unchanged++ = row[x] == shown[x];
        std::copy(row + area.left, row + area.right, shown + area.left);
    }
    // The first frame has no earlier picture beneath it, so none of its pixels counts as
    // unchanged.
    if (first) std::fill_n(unchanged_.begin(), count, std::uint8_t{0});
    // The lowest index the rectangle does not use keeps the code size small.
    int transparent = -1;
    if (!first) {
        // With all 256 indexes used, transparent stays -1 and the frame has no transparency.
        for (int i = 0; i < platform::PaletteMap::MAX_COLOURS; ++i)
            if (!used[i]) {
                transparent = i;
                break;
            }
    }
    // highest is the largest index the codes carry, the transparent one included. Example: indexes
    // 0 to 4 used, transparent 5, bits_for(5) gives 3, so clear is 8 and end 9.
    int highest = std::max(transparent, 0);
    for (int i = platform::PaletteMap::MAX_COLOURS - 1; i > highest; --i)
        if (used[i]) {
            highest = i;
            break;
        }
    highest_index_ = std::max(highest_index_, highest);
    put_frame_header(area, transparent);
    // GIF needs a minimum code size of at least 2.
    encode_codes(count, std::max(2, bits_for(highest)), transparent);
}

void GifWriter::put_frame_header(platform::Rect area, int transparent) {
    // This is the graphic control extension. Its packed byte holds the disposal method in bits 2
    // to 4, and bit 0 is set when there is a transparent index.
    const std::uint8_t control[] = {0x21, 0xF9, 4, static_cast<std::uint8_t>(DISPOSE_KEEP << 2 | (transparent >= 0))};
    body_.insert(body_.end(), std::begin(control), std::end(control));
    put_u16(body_, delay_);
    // Without transparency this byte is 0, and viewers ignore it because the flag is clear.
    body_.push_back(static_cast<std::uint8_t>(std::max(transparent, 0)));
    body_.push_back(0);
    // This is the image descriptor; the rectangle is given in canvas pixels.
    body_.push_back(0x2C);
    put_u16(body_, area.left);
    put_u16(body_, area.top);
    put_u16(body_, area.width());
    put_u16(body_, area.height());
    body_.push_back(0);  // no local palette, not interlaced
}

// LZW with a direct string table (code and index to the longer code). An
// unchanged pixel may go as its colour or as `transparent`: where the table
// holds both, the search follows both, up to BRANCHES times a string, and
// keeps the longer; a new string starts there as transparent unless only its
// colour leads on.
void GifWriter::encode_codes(std::size_t count, int min_code_size, int transparent) {
    constexpr int BRANCHES = 16;
    const unsigned clear = 1u << min_code_size;
    const unsigned end_of_data = clear + 1;
    const int shift = min_code_size;
    // The table has one row per code, each 2^min_code_size slots wide. A 0 entry means no longer
    // string, since table codes start above end_of_data.
    const std::size_t table_size = std::size_t{MAX_CODES} << shift;
    // The table is only allocated when it must grow. Each call zeroes the rows it used before
    // returning, so the table is all zero on entry whatever the previous minimum code size.
    if (children_.size() < table_size) children_.assign(table_size, 0);
    body_.push_back(static_cast<std::uint8_t>(min_code_size));
    CodeWriter out(body_);
    unsigned next_code = end_of_data + 1;
    // Codes start one bit wider than the minimum code size, and the clear code goes first.
    int width = min_code_size + 1;
    out.put(clear, width);
    const std::uint8_t* indices = indices_.data();
    // Without a free index, no pixel counts as unchanged.
    const std::uint8_t* unchanged = transparent >= 0 ? unchanged_.data() : nullptr;
    const unsigned keep = static_cast<unsigned>(std::max(transparent, 0));
    const std::uint16_t* children = children_.data();
    auto child = [&](unsigned code, unsigned index) { return children[(code << shift) | index]; };
    auto leads_on = [&](unsigned index, std::size_t i) {
        return child(index, indices[i]) || (unchanged[i] && child(index, keep));
    };
    // The symbol a string starting at pixel i begins with.
    auto first_symbol = [&](std::size_t i) {
        // A string at an unchanged pixel begins as keep, unless keep leads nowhere from the next
        // pixel and the colour does.
        if (!unchanged || !unchanged[i]) return static_cast<unsigned>(indices[i]);
        if (i + 1 < count && !leads_on(keep, i + 1) && leads_on(indices[i], i + 1))
            return static_cast<unsigned>(indices[i]);
        return keep;
    };

    struct Branch {
        unsigned code;
        std::size_t end;
    };
    Branch pending[BRANCHES + 1];
    // The rectangle always has at least one pixel, so pixel 0 exists; i is the first pixel after
    // prefix.
    unsigned prefix = first_symbol(0);
    std::size_t i = 1;
    for (;;) {
        // The longest string in the table from pixel i on, after `prefix`.
        Branch best{prefix, i};
        int branches = BRANCHES;
        int waiting = 0;
        Branch at = best;
        for (;;) {
            while (at.end < count) {
                const unsigned as_colour = child(at.code, indices[at.end]);
                const unsigned as_kept = unchanged && unchanged[at.end] ? child(at.code, keep) : 0;
                // When both readings lead to different codes, the colour reading is saved and the
                // kept one is followed first. The BRANCHES budget caps saves per string at 16, so
                // pending cannot overflow.
                if (as_colour && as_kept && as_colour != as_kept && branches > 0) {
                    --branches;
                    pending[waiting++] = Branch{as_colour, at.end + 1};
                }
                const unsigned next = as_kept ? as_kept : as_colour;
                if (!next) break;
                at = Branch{next, at.end + 1};
            }
            // On equal length the string found earlier stays.
            if (at.end > best.end) best = at;
            if (waiting == 0) break;
            at = pending[--waiting];
        }
        out.put(best.code, width);
        if (best.end >= count) break;
        const unsigned symbol = first_symbol(best.end);
        // Width grows once the code about to be assigned no longer fits. With minimum size 2,
        // codes 6 and 7 fit in 3 bits; at next_code 8, later codes take 4 bits, up to 12.
        if (next_code >= (1u << width) && width < MAX_CODE_BITS) ++width;
        // When the table is nearly full, a clear code resets encoder and decoder instead of adding
        // an entry. Only the rows assigned so far need zeroing.
        if (next_code >= MAX_CODES - 1) {
            out.put(clear, width);
            std::fill_n(children_.begin(), static_cast<std::size_t>(next_code) << shift, std::uint16_t{0});
            next_code = end_of_data + 1;
            width = min_code_size + 1;
        } else {
            // The new entry is best's string extended by the next string's first symbol, which is
            // why that symbol is chosen first.
            children_[(best.code << shift) | symbol] = static_cast<std::uint16_t>(next_code++);
        }
        prefix = symbol;
        // Pixel best.end is already covered by prefix.
        i = best.end + 1;
    }
    if (next_code >= (1u << width) && width < MAX_CODE_BITS) ++width;
    out.put(end_of_data, width);
    out.finish();
    // This restores the all-zero table that the next call relies on.
    std::fill_n(children_.begin(), static_cast<std::size_t>(next_code) << shift, std::uint16_t{0});
}

bool GifWriter::close(std::string* why) {
    std::FILE* file = output_.file();
    if (!file) return true;
    // Example: 5 palette colours with highest index 5 gives bits_for(5) = 3, an 8-entry table
    // padded with zero bytes.
    const int palette_bits = std::max(1, bits_for(std::max(highest_index_, palette_.size() - 1)));
    std::vector<std::uint8_t> head = {'G', 'I', 'F', '8', '9', 'a'};
    put_u16(head, width_);
    put_u16(head, height_);
    // In the logical screen descriptor, the global table flag is set, and both colour resolution
    // and table size are palette_bits - 1.
    head.push_back(static_cast<std::uint8_t>(0x80 | (palette_bits - 1) << 4 | (palette_bits - 1)));
    head.push_back(0);  // background index
    head.push_back(0);  // square pixels
    for (int i = 0; i < 1 << palette_bits; ++i) {
        const platform::Pixel colour = i < palette_.size() ? palette_.colour(i) : 0;
        // Bits 16-23, 8-15 and 0-7 of each colour become its three table bytes.
        head.push_back(static_cast<std::uint8_t>(colour >> 16));
        head.push_back(static_cast<std::uint8_t>(colour >> 8));
        head.push_back(static_cast<std::uint8_t>(colour));
    }
    // This application extension carries a 3-byte sub-block with loop count 0, which tells viewers
    // to repeat the animation without end.
    const std::uint8_t loop_forever[] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                         'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
    head.insert(head.end(), std::begin(loop_forever), std::end(loop_forever));
    // The trailer byte ends the file.
    body_.push_back(0x3B);
    // The header can go out only now that the palette is complete; body_ holds every frame already
    // encoded against it.
    std::fwrite(head.data(), 1, head.size(), file);
    std::fwrite(body_.data(), 1, body_.size(), file);
    body_.clear();
    body_.shrink_to_fit();
    return output_.commit(why);
}

}  // namespace kavro
