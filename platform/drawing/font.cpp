// fontconfig finds the font file, FreeType rasterises it once per glyph into
// spans; drawing then only fills spans. Neither library is visible outside.
#include "platform/drawing/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>

#include "platform/drawing/span_fill.h"
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports AddressSanitizer through __has_feature, while GCC defines __SANITIZE_ADDRESS__;
// either way KAVRO_LEAK_CHECKED is set below.
#define KAVRO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(KAVRO_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
// Only a sanitized build includes the leak-checker header, so load_font_configuration uses
// ScopedDisabler only where it exists.
#define KAVRO_LEAK_CHECKED 1
#endif

namespace platform {
namespace {

// Pixel em height of system_font_request; through DEFAULT_EM_HEIGHT it is also the height a
// request of 0 gets.
constexpr int SYSTEM_EM_HEIGHT = 13;
// Pixel em height of fixed_font_request.
constexpr int FIXED_EM_HEIGHT = 10;
constexpr int DEFAULT_EM_HEIGHT = SYSTEM_EM_HEIGHT;
// Weights at or above this pick a bold face in both resolve and resolve_face_file: 600 is bold,
// 599 is not.
constexpr int BOLD_WEIGHT = 600;
// Slots in find_font's ring of recent requests. A request that has fallen out of the ring still
// reaches the same face and instance through resolve; it only costs a fontconfig match again.
constexpr int RECENT_REQUEST_COUNT = 64;
// Far beyond the widest run (2^31 characters of at most MAX_ADVANCE pixels),
// small enough that no sum of coordinates and offsets overflows.
constexpr std::int64_t COORDINATE_LIMIT = std::int64_t{1} << 52;
// Upper clamp for one glyph advance in glyph_of, eight times the largest allowed font height, so
// run sums stay far below COORDINATE_LIMIT.
constexpr int MAX_ADVANCE = 8 * MAX_FONT_HEIGHT;

// Families pinned_face falls back to when the requested family is not installed, also named by
// system_font_request and fixed_font_request.
constexpr const char* SANS_FAMILY = "DejaVu Sans";
// What a name nobody installed gets when it is not monospace: the metrics of
// the common sans-serif substitute, so that texts laid out for its widths fit.
constexpr const char* SUBSTITUTE_FAMILY = "Liberation Sans";
constexpr const char* MONO_FAMILY = "DejaVu Sans Mono";
// Last resort of pinned_face when fontconfig matches none of the fallback families: a file name is
// built under this directory.
constexpr const char* DEJAVU_DIRECTORY = "/usr/share/fonts/truetype/dejavu/";

// Unicode of the cp1252 codes 0x80-0x9F; 0 where cp1252 defines none.
constexpr std::uint16_t CP1252_80_TO_9F[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// 0: no character, drawn as the missing glyph.
std::uint32_t unicode_of(unsigned char code) {
    // Control codes and DEL give 0, which glyph_of turns into glyph index 0, the face's missing
    // glyph.
    if (code < 0x20 || code == 0x7F) return 0;
    if (code >= 0x80 && code < 0xA0) return CP1252_80_TO_9F[code - 0x80];
    // Printable ASCII and 0xA0-0xFF equal their Unicode code points.
    return code;
}

// One run of set pixels: row dy relative to the baseline row (negative above),
// columns x0 to x1 - 1 relative to the pen position.
struct Span {
    std::int32_t dy;
    std::int32_t x0;
    std::int32_t x1;
};

// One cached byte code: its advance in pixels and a slice [first_span, first_span + span_count) of
// the owning SizedFace's spans. Indices are used rather than pointers because that vector
// reallocates as more glyphs load.
struct Glyph {
    // Set before any FreeType call, so a glyph that fails to load is not tried again; it keeps the
    // average-width advance and no spans.
    bool loaded = false;
    int advance = 0;
    std::uint32_t first_span = 0;
    std::uint32_t span_count = 0;
    // Ink box relative to pen and baseline row, right and bottom exclusive.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Font file and face index inside it (a collection file holds several); with em height and style
// it is the key find_sized_face compares.
struct FaceFile {
    std::string path;
    int index = 0;
};

// One face at one pixel size and style, with its metrics and a lazily filled glyph cache.
// FontSystem::faces owns it and never removes it, so FontInstance pointers to it stay valid.
struct SizedFace {
    FaceFile file;
    int em_height = 0;
    bool bold = false;
    bool italic = false;
    FT_Face face = nullptr;  // null when the file could not be opened
    // True only when the style was asked for but the face's style flags lack it; glyph_of then
    // emboldens or slants the outline itself.
    bool synthetic_bold = false;
    bool synthetic_italic = false;
    TextMetrics metrics;
    // Rows relative to the baseline row, as for Span::dy.
    int underline_top = 0;
    int underline_thickness = 1;
    int strike_out_top = 0;
    int strike_out_thickness = 1;
    // Indexed directly by the byte being drawn, so every unsigned char has a slot.
    std::array<Glyph, 256> glyphs{};
    // The runs of all loaded glyphs end to end, each glyph's runs appended top row first when it
    // is first measured or drawn.
    std::vector<Span> spans;
};

}  // namespace

// The handle callers receive: a shared sized face plus decoration flags read only by draw_text.
// Requests that differ only in underline or strike-out share one face and glyph cache.
class FontInstance {
public:
    SizedFace* face = nullptr;
    bool underline = false;
    bool strike_out = false;
};

namespace {

// A normalized request and what it resolved to; a null font marks a slot never filled.
struct RecentRequest {
    FontRequest request;
    const FontInstance* font = nullptr;
};

// Process-wide state. library or config stays null when initialization failed, and the code below
// then falls back to faces without a FreeType face. Both owning vectors only grow.
struct FontSystem {
    FT_Library library = nullptr;
    FcConfig* config = nullptr;
    std::vector<std::unique_ptr<SizedFace>> faces;
    std::vector<std::unique_ptr<FontInstance>> instances;
    std::array<RecentRequest, RECENT_REQUEST_COUNT> recent{};
    // Slot find_font overwrites next, cycling from 0 to RECENT_REQUEST_COUNT - 1.
    int next_recent = 0;
};

FcConfig* load_font_configuration() {
    // fontconfig loses a block while parsing its configuration files, once per
    // process; that is not ours to fix, so the leak checker looks away.
#if defined(KAVRO_LEAK_CHECKED)
    __lsan::ScopedDisabler ignore_fontconfig_allocations;
#endif
    return FcInitLoadConfigAndFonts();
}

// Never destroyed: glyph caches live until the process ends, and a reachable
// pointer keeps leak checkers quiet.
FontSystem& font_system() {
    // A function-local static is initialized once, even with several threads calling. A failed
    // FT_Init_FreeType leaves library null, and every face opened later gets fallback metrics.
    static FontSystem* system = [] {
        auto* created = new FontSystem;
        if (FT_Init_FreeType(&created->library) != 0) created->library = nullptr;
        created->config = load_font_configuration();
        return created;
    }();
    return *system;
}

// FreeType's 26.6 fixed point has 64 units a pixel; adding 32 before the shift rounds to nearest:
// 96 (1.5 px) gives 2, 95 gives 1, and -96 gives -1.
int round_26_6(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }
// Rounds up: 65 gives 2, 64 gives 1.
int ceil_26_6(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

// The face array need not be terminated; strnlen stops at its size, so a name filling the whole
// array is not read past.
std::size_t face_length(const FontRequest& request) { return strnlen(request.face, sizeof request.face); }

// Makes requests that resolve alike into one key for the recent ring: height -13 and 13 both give
// 13, 0 gives the default, heights cap at MAX_FONT_HEIGHT; weight 0 or less becomes 400, and
// weights above 1000 become 1000.
FontRequest normalized(const FontRequest& request) {
    FontRequest result;
    // Widened to 64 bits so that negating INT_MIN cannot overflow.
    std::int64_t height = request.height;
    if (height < 0) height = -height;
    if (height == 0) height = DEFAULT_EM_HEIGHT;
    result.height = static_cast<int>(std::min<std::int64_t>(height, MAX_FONT_HEIGHT));
    result.weight = request.weight <= 0 ? 400 : std::min(request.weight, 1000);
    result.italic = request.italic;
    result.underline = request.underline;
    result.strike_out = request.strike_out;
    // Only the name's bytes are copied; the rest of result.face keeps what a fresh FontRequest
    // holds, so trailing bytes of the caller's array never reach the memcmp in same_request.
    std::memcpy(result.face, request.face, face_length(request));
    return result;
}

// Compares the whole face array, which is why normalized copies only the name's bytes.
bool same_request(const FontRequest& a, const FontRequest& b) {
    return a.height == b.height && a.weight == b.weight && a.italic == b.italic && a.underline == b.underline &&
           a.strike_out == b.strike_out && std::memcmp(a.face, b.face, sizeof a.face) == 0;
}

// A matched font can list several family names; any one equal to the request, ignoring case,
// counts.
bool has_family(FcPattern* pattern, const std::string& family) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) return true;
    }
    return false;
}

// The first generic family in fontconfig's substituted list says how the
// configuration classes a name ("Courier New" is monospace, unknown names are sans-serif).
bool classed_as_monospace(FcPattern* substituted) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(substituted, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>("monospace")) == 0) return true;
        if (FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>("sans-serif")) == 0 ||
            FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>("serif")) == 0) {
            return false;
        }
    }
    // No generic family in the list: not classed as monospace.
    return false;
}

// The installed scalable face of exactly this family closest in weight and
// slant. Tells whether the configuration classes the family as monospace.
bool match_family(FcConfig* config, const std::string& family, int weight, bool italic, FaceFile& file,
                  bool& monospace) {
    monospace = false;
    // An empty name fails without asking fontconfig, so resolve_face_file falls straight to
    // pinned_face with monospace false.
    if (!config || family.empty()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // The request's 1-1000 OpenType weight is converted to fontconfig's own weight scale.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Only scalable fonts are asked for, since open_sized_face sets any pixel size; the match's
    // FC_SCALABLE is checked again below.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Substitution has to run before FcFontMatch; it also appends the configuration's generic
    // families, which classed_as_monospace reads before the match.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    monospace = classed_as_monospace(pattern);
    bool found = false;
    FcResult result = FcResultNoMatch;
    // FcFontMatch can return the nearest font of another family, so has_family rejects such a
    // substitute and a name nobody installed fails here.
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
        FcChar8* path = nullptr;
        FcBool scalable = FcFalse;
        int index = 0;
        int spacing = 0;
        // A matched font declaring mono spacing counts as monospace even when the family check
        // below rejects it, steering pinned_face to the mono fallback.
        if (FcPatternGetInteger(match, FC_SPACING, 0, &spacing) == FcResultMatch && spacing == FC_MONO) {
            monospace = true;
        }
        if (has_family(match, family) && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
            FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable) {
            // The path string belongs to match, so it is copied before FcPatternDestroy(match).
            file.path = reinterpret_cast<const char*>(path);
            // FC_INDEX picks the face within a collection file; when it is absent, the first face
            // is used.
            file.index = FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
            found = true;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// Non-monospace requests try the substitute family first, then the sans or mono family, at weight
// 400 or 700 only. When fontconfig finds neither, a fixed name is built: bold italic monospace
// gives DejaVuSansMono-BoldOblique.ttf. Whether that file exists is learned only when
// open_sized_face opens it.
FaceFile pinned_face(FcConfig* config, bool monospace, bool bold, bool italic) {
    FaceFile file;
    // The fallback families' own monospace classing is not needed.
    bool ignored = false;
    if (!monospace && match_family(config, SUBSTITUTE_FAMILY, bold ? 700 : 400, italic, file, ignored)) return file;
    if (match_family(config, monospace ? MONO_FAMILY : SANS_FAMILY, bold ? 700 : 400, italic, file, ignored)) {
        return file;
    }
    file.path = DEJAVU_DIRECTORY;
    file.path += monospace ? "DejaVuSansMono" : "DejaVuSans";
    if (bold || italic) file.path += "-";
    if (bold) file.path += "Bold";
    if (italic) file.path += "Oblique";
    file.path += ".ttf";
    return file;
}

// match_family sets monospace from the configuration's classing even when it finds no file, and
// that choice steers pinned_face.
FaceFile resolve_face_file(FontSystem& system, const FontRequest& request) {
    const std::string family(request.face, face_length(request));
    const bool bold = request.weight >= BOLD_WEIGHT;
    FaceFile file;
    bool monospace = false;
    if (match_family(system.config, family, request.weight, request.italic, file, monospace)) return file;
    return pinned_face(system.config, monospace, bold, request.italic);
}

// Keeps layout working with no face. With em 13: ascent (52 + 2) / 5 = 10, descent 3, height 13,
// both widths 6, underline one row below the baseline, strike-out 13 / 3 = 4 rows above.
void set_fallback_metrics(SizedFace& sized) {
    const int em = sized.em_height;
    TextMetrics& m = sized.metrics;
    m.ascent = std::max(1, (em * 4 + 2) / 5);
    m.descent = std::max(0, em - m.ascent);
    m.height = m.ascent + m.descent;
    m.average_char_width = std::max(1, em / 2);
    m.max_char_width = m.average_char_width;
    sized.underline_top = m.descent > 1 ? 1 : 0;
    sized.strike_out_top = -std::max(1, em / 3);
}

// Runs after FT_Set_Pixel_Sizes. Ascent and descent round up from 26.6 so every ink row fits
// inside height.
void set_face_metrics(SizedFace& sized) {
    FT_Face face = sized.face;
    const FT_Size_Metrics& size = face->size->metrics;
    TextMetrics& m = sized.metrics;
    m.ascent = std::max(1, ceil_26_6(size.ascender));
    m.descent = std::max(0, ceil_26_6(-size.descender));
    m.height = m.ascent + m.descent;
    // Internal leading is how much the face's box exceeds the requested em; external is the extra
    // line gap that FreeType's recommended height adds.
    m.internal_leading = std::max(0, m.height - sized.em_height);
    m.external_leading = std::max(0, round_26_6(size.height) - m.height);
    m.max_char_width = std::max(1, ceil_26_6(size.max_advance));
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Version 0xFFFF is FreeType's mark for a font without an OS/2 table. xAvgCharWidth is in font
    // units, so x_scale turns it into 26.6 before rounding.
    if (os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0) {
        m.average_char_width = round_26_6(FT_MulFix(os2->xAvgCharWidth, size.x_scale));
    }
    // Without a usable OS/2 width, half the widest advance.
    if (m.average_char_width <= 0) m.average_char_width = std::max(1, m.max_char_width / 2);

    // Default: a 1-pixel line centred half the descent below the baseline.
    int underline_center = std::max(1, m.descent / 2);
    int underline_thickness = 1;
    if (FT_IS_SCALABLE(face) && face->underline_thickness > 0) {
        // underline_position is negative below the baseline in font units; negated and scaled, it
        // becomes rows below the baseline, the sign Span::dy uses.
        underline_center = round_26_6(FT_MulFix(-face->underline_position, size.y_scale));
        underline_thickness = std::max(1, round_26_6(FT_MulFix(face->underline_thickness, size.y_scale)));
    }
    // The line is kept inside the descent. With descent 3, thickness 1 and centre 2: top 2 - 0 =
    // 2, clamped to [0, 2], so row 2 below the baseline.
    sized.underline_thickness = std::min(underline_thickness, std::max(1, m.descent));
    sized.underline_top = std::clamp(underline_center - sized.underline_thickness / 2, 0,
                                     std::max(0, m.descent - sized.underline_thickness));

    // Default top about three tenths of the em above the baseline, negative as for Span::dy.
    int strike_top = -std::max(1, sized.em_height * 3 / 10);
    int strike_thickness = sized.underline_thickness;
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
        // yStrikeoutPosition is measured upward from the baseline, so its negation gives a row
        // above it.
        strike_top = -round_26_6(FT_MulFix(os2->yStrikeoutPosition, size.y_scale));
        strike_thickness = std::max(1, round_26_6(FT_MulFix(os2->yStrikeoutSize, size.y_scale)));
    }
    // The stroke keeps between the ascent and the row just above the baseline, and its thickness
    // is cut to reach no lower than that row: top -4 with thickness 6 gives 4.
    sized.strike_out_top = std::clamp(strike_top, -m.ascent, -1);
    sized.strike_out_thickness = std::min(strike_thickness, -sized.strike_out_top);
}

// Returns a face object even on failure, with a null face and fallback metrics; find_sized_face
// caches it, so that file and size are not opened again.
std::unique_ptr<SizedFace> open_sized_face(FT_Library library, const FaceFile& file, int em_height, bool bold,
                                           bool italic) {
    auto sized = std::make_unique<SizedFace>();
    sized->file = file;
    sized->em_height = em_height;
    sized->bold = bold;
    sized->italic = italic;
    if (library && FT_New_Face(library, file.path.c_str(), file.index, &sized->face) == 0) {
        // A width of 0 lets FreeType use the height for both, so em_height sets the pixel em.
        if (FT_Set_Pixel_Sizes(sized->face, 0, static_cast<FT_UInt>(em_height)) != 0) {
            FT_Done_Face(sized->face);
            sized->face = nullptr;
        }
    } else {
        sized->face = nullptr;
    }
    if (!sized->face) {
        // Text then keeps its place but shows nothing: say so once, not per string.
        static bool said = false;
        if (!said) {
            said = true;
            std::fprintf(stderr,
                         "kavro: no font was found (not even %s): text will not show; install fonts-dejavu-core\n",
                         file.path.c_str());
        }
        set_fallback_metrics(*sized);
        return sized;
    }
    // The style is synthesized only when the file's own flags lack it.
    sized->synthetic_bold = bold && !(sized->face->style_flags & FT_STYLE_FLAG_BOLD);
    sized->synthetic_italic = italic && !(sized->face->style_flags & FT_STYLE_FLAG_ITALIC);
    set_face_metrics(*sized);
    return sized;
}

// MONO holds 8 pixels a byte, leftmost in the high bit: column 10 is bit 5 of byte 1. A GRAY pixel
// is set from half coverage.
bool bitmap_pixel_set(const FT_Bitmap& bitmap, const unsigned char* row, unsigned int column) {
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[column / 8] >> (7 - column % 8)) & 1;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) return row[column] >= 128;
    return false;
}

// Turns a rendered bitmap into runs of set pixels, visiting rows top first. A negative pitch means
// rows are stored bottom first, so memory_row flips the index.
void add_spans(SizedFace& sized, Glyph& glyph, const FT_GlyphSlot slot) {
    const FT_Bitmap& bitmap = slot->bitmap;
    if (!bitmap.buffer || bitmap.rows == 0 || bitmap.width == 0) return;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    const int pitch = bitmap.pitch;
    const unsigned int stride = static_cast<unsigned int>(pitch < 0 ? -pitch : pitch);
    glyph.first_span = static_cast<std::uint32_t>(sized.spans.size());
    // Start values that the first run always replaces.
    glyph.left = INT_MAX;
    glyph.right = INT_MIN;
    for (unsigned int y = 0; y < bitmap.rows; ++y) {
        const unsigned int memory_row = pitch >= 0 ? y : bitmap.rows - 1 - y;
        const unsigned char* row = bitmap.buffer + static_cast<std::size_t>(memory_row) * stride;
        // bitmap_top counts rows from the baseline up to the top row: with bitmap_top 9 the top
        // row gets dy -9.
        const int dy = static_cast<int>(y) - slot->bitmap_top;
        unsigned int x = 0;
        while (x < bitmap.width) {
            while (x < bitmap.width && !bitmap_pixel_set(bitmap, row, x)) ++x;
            if (x == bitmap.width) break;
            const unsigned int start = x;
            while (x < bitmap.width && bitmap_pixel_set(bitmap, row, x)) ++x;
            const Span span{dy, slot->bitmap_left + static_cast<int>(start), slot->bitmap_left + static_cast<int>(x)};
            sized.spans.push_back(span);
            glyph.left = std::min(glyph.left, span.x0);
            glyph.right = std::max(glyph.right, span.x1);
        }
    }
    glyph.span_count = static_cast<std::uint32_t>(sized.spans.size()) - glyph.first_span;
    // No ink: the box is zeroed, and draw_glyph returns on span_count 0 before reading it.
    if (glyph.span_count == 0) {
        glyph.left = glyph.right = 0;
        return;
    }
    // Rows are visited top down and this glyph's runs end the vector, so the first has the
    // smallest dy and the last the largest; bottom is exclusive.
    glyph.top = sized.spans[glyph.first_span].dy;
    glyph.bottom = sized.spans.back().dy + 1;
}

// Loads a byte's glyph on first use and caches failures too. The advance starts as the average
// width, so a missing face or failed load still moves the pen. glyph_of may reallocate spans, so
// span pointers are taken only after it returns.
const Glyph& glyph_of(SizedFace& sized, unsigned char code) {
    Glyph& glyph = sized.glyphs[code];
    if (glyph.loaded) return glyph;
    glyph.loaded = true;
    glyph.advance = sized.metrics.average_char_width;
    FT_Face face = sized.face;
    if (!face) return glyph;
    const std::uint32_t character = unicode_of(code);
    const FT_UInt index = character ? FT_Get_Char_Index(face, character) : 0;
    // FT_LOAD_TARGET_MONO hints outlines for the 1-bit rendering done below.
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Both changes only work on outlines; embedded bitmaps stay as stored.
        if (sized.synthetic_italic) FT_GlyphSlot_Oblique(slot);
        if (sized.synthetic_bold) FT_GlyphSlot_Embolden(slot);
    }
    // The advance is known before rendering, so a failed render still moves the pen.
    glyph.advance = std::clamp(round_26_6(slot->advance.x), 0, MAX_ADVANCE);
    // Embedded bitmaps are already rendered; outlines become 1-bit bitmaps.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return glyph;
    add_spans(sized, glyph, slot);
    return glyph;
}

// Linear search over every opened face. A miss opens one even when opening fails, so that failure
// is remembered under its key.
SizedFace* find_sized_face(FontSystem& system, const FaceFile& file, int em_height, bool bold, bool italic) {
    for (const auto& sized : system.faces) {
        if (sized->em_height == em_height && sized->bold == bold && sized->italic == italic &&
            sized->file.index == file.index && sized->file.path == file.path) {
            return sized.get();
        }
    }
    system.faces.push_back(open_sized_face(system.library, file, em_height, bold, italic));
    return system.faces.back().get();
}

// Two levels of sharing: one SizedFace per file, size and style, and one FontInstance per face and
// decoration pair. Both lists hold unique_ptrs and never shrink, so the returned pointer stays
// valid.
const FontInstance* resolve(FontSystem& system, const FontRequest& request) {
    const bool bold = request.weight >= BOLD_WEIGHT;
    SizedFace* sized =
        find_sized_face(system, resolve_face_file(system, request), request.height, bold, request.italic);
    for (const auto& instance : system.instances) {
        if (instance->face == sized && instance->underline == request.underline &&
            instance->strike_out == request.strike_out) {
            return instance.get();
        }
    }
    auto instance = std::make_unique<FontInstance>();
    instance->face = sized;
    instance->underline = request.underline;
    instance->strike_out = request.strike_out;
    system.instances.push_back(std::move(instance));
    return system.instances.back().get();
}

// A null font means the font of a default request, whose normalized height and weight are the
// defaults.
const FontInstance* usable(const FontInstance* font) { return font ? font : find_font(FontRequest{}); }

// Sum of advances in 64 bits, each at most MAX_ADVANCE; any glyph not yet cached is loaded.
std::int64_t run_width(SizedFace& sized, const unsigned char* text, int length) {
    std::int64_t width = 0;
    for (int i = 0; i < length; ++i) width += glyph_of(sized, text[i]).advance;
    return width;
}

// The glyph box is either wholly outside the clip (nothing drawn), wholly inside (runs written
// without clipping), or straddling (each run clipped by fill_span). Positions are 64-bit, so
// adding span offsets cannot overflow.
void draw_glyph(const PixelTarget& target, const Clip& clip, const SizedFace& sized, const Glyph& glyph,
                std::int64_t pen, std::int64_t baseline, Pixel pixel) {
    if (glyph.span_count == 0) return;
    // Glyph box and clip compare as half-open ranges: a box whose right edge reaches clip.left is
    // wholly outside.
    if (pen + glyph.right <= clip.left || pen + glyph.left >= clip.right || baseline + glyph.bottom <= clip.top ||
        baseline + glyph.top >= clip.bottom) {
        return;
    }
    const Span* span = sized.spans.data() + glyph.first_span;
    const Span* end = span + glyph.span_count;
    if (pen + glyph.left >= clip.left && pen + glyph.right <= clip.right && baseline + glyph.top >= clip.top &&
        baseline + glyph.bottom <= clip.bottom) {
        // Wholly inside, as nearly every glyph is: no clipping per run.
        Pixel* origin = target.pixels + baseline * target.stride + pen;
        // When a span observer is installed, each run is reported through detail::observe_span and
        // then filled with fill_row.
        if (detail::span_observer) {
            for (; span != end; ++span) {
                Pixel* run = origin + span->dy * target.stride + span->x0;
                detail::observe_span(run, span->x1 - span->x0, pixel);
                fill_row(run, span->x1 - span->x0, pixel);
            }
            return;
        }
        // Runs of a few pixels: plain stores cost less than a call each.
        for (; span != end; ++span) {
            Pixel* run = origin + span->dy * target.stride + span->x0;
            for (std::int32_t i = 0, count = span->x1 - span->x0; i < count; ++i) run[i] = pixel;
        }
        return;
    }
    // fill_span takes an inclusive right end, hence x1 - 1.
    for (; span != end; ++span) fill_span(target, clip, baseline + span->dy, pen + span->x0, pen + span->x1 - 1, pixel);
}

// Copies at most the array's size; a name that long is left unterminated, which face_length's
// strnlen allows.
void copy_face_name(FontRequest& request, const char* name) {
    const std::size_t length = std::min(std::strlen(name), sizeof request.face);
    std::memcpy(request.face, name, length);
}

}  // namespace

// Returns a cached result for a normalized request seen recently, otherwise resolves it; the
// result is never null, because resolve always returns an instance.
const FontInstance* find_font(const FontRequest& request) {
    FontSystem& system = font_system();
    const FontRequest key = normalized(request);
    for (const RecentRequest& recent : system.recent) {
        if (recent.font && same_request(recent.request, key)) return recent.font;
    }
    const FontInstance* font = resolve(system, key);
    // A hit returns earlier, so a key enters the ring once and overwrites the oldest slot.
    system.recent[static_cast<std::size_t>(system.next_recent)] = RecentRequest{key, font};
    system.next_recent = (system.next_recent + 1) % RECENT_REQUEST_COUNT;
    return font;
}

FontRequest system_font_request() {
    FontRequest request;
    request.height = SYSTEM_EM_HEIGHT;
    copy_face_name(request, SANS_FAMILY);
    return request;
}

FontRequest fixed_font_request() {
    FontRequest request;
    request.height = FIXED_EM_HEIGHT;
    copy_face_name(request, MONO_FAMILY);
    return request;
}

// Null gives the metrics of the default font.
TextMetrics text_metrics(const FontInstance* font) { return usable(font)->face->metrics; }

Size text_extent(const FontInstance* font, const char* text, int length) {
    SizedFace& sized = *usable(font)->face;
    std::int64_t width = 0;
    if (text && length > 0) width = run_width(sized, reinterpret_cast<const unsigned char*>(text), length);
    // Width is capped at INT_MAX; height is the line height even for empty text.
    return Size{static_cast<int>(std::min<std::int64_t>(width, INT_MAX)), sized.metrics.height};
}

// y is the top of the line and the baseline lies ascent rows below it. Origins beyond
// COORDINATE_LIMIT return before any drawing, so every later sum stays within 64 bits.
void draw_text(const PixelTarget& target, const FontInstance* font, std::int64_t x, std::int64_t y, const char* text,
               int length, Pixel text_pixel, bool opaque, Pixel background_pixel) {
    const Clip clip = clip_of(target);
    if (clip.empty()) return;
    if (x < -COORDINATE_LIMIT || x > COORDINATE_LIMIT || y < -COORDINATE_LIMIT || y > COORDINATE_LIMIT) return;
    const FontInstance& instance = *usable(font);
    SizedFace& sized = *instance.face;
    // A null text or negative length draws no glyphs, and the background and lines are then zero
    // wide.
    if (!text || length < 0) length = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const std::int64_t baseline = y + sized.metrics.ascent;

    const bool decorated = instance.underline || instance.strike_out;
    // The width is needed only for the background and lines, so plain text skips this extra pass
    // over advances.
    const std::int64_t width = opaque || decorated ? run_width(sized, bytes, length) : 0;
    // Background first, so glyphs land on top; it covers the full line height from y.
    if (opaque) fill_clipped(target, clip, x, y, x + width, y + sized.metrics.height, background_pixel);

    std::int64_t pen = x;
    for (int i = 0; i < length; ++i) {
        const Glyph& glyph = glyph_of(sized, bytes[i]);
        draw_glyph(target, clip, sized, glyph, pen, baseline, text_pixel);
        pen += glyph.advance;
    }

    // Lines are drawn after the glyphs, over the whole run width, at rows relative to the
    // baseline.
    if (instance.underline) {
        const std::int64_t top = baseline + sized.underline_top;
        fill_clipped(target, clip, x, top, x + width, top + sized.underline_thickness, text_pixel);
    }
    if (instance.strike_out) {
        const std::int64_t top = baseline + sized.strike_out_top;
        fill_clipped(target, clip, x, top, x + width, top + sized.strike_out_thickness, text_pixel);
    }
}

}  // namespace platform
