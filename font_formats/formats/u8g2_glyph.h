// A glyph of a u8g2 font: where it stands, its pixels as runs, and its bits as the library
// reads them, packed from bit 0 of each byte on: the width and height of its box of set
// pixels, the box's x offset and the y offset of its bottom row from the baseline, the
// advance, then (unless the box is empty) the box's pixels row after row as pairs of a run of
// unset and a run of set pixels, each pair followed by a bit that repeats it.
#ifndef FONT_FORMATS_FORMATS_U8G2_GLYPH_H
#define FONT_FORMATS_FORMATS_U8G2_GLYPH_H

#include <cstdint>
#include <vector>

#include "font_formats/font.h"
#include "font_formats/support/glyph_box.h"

namespace fontpack::u8g2 {

// The widest run field the search tries; the library reads at most 8 bits at once.
constexpr int most_run_bits = 8;

// Where a glyph stands: its box of set pixels, the box's offsets from the origin on the
// baseline (x to the right, y up to the box's bottom row) and the advance.
struct GlyphPlace {
    GlyphBox box;
    int x_offset = 0, y_offset = 0, advance = 0;
};

GlyphPlace place_of(const Glyph& glyph);

// A run of unset pixels and the run of set pixels after it.
struct RunPair {
    int unset, set;
    bool operator==(const RunPair& other) const { return unset == other.unset && set == other.set; }
};

// The box's pixels, row after row, as pairs; the last pair's set run may be 0.
std::vector<RunPair> runs_of(const Glyph& glyph, const GlyphBox& box);

// The bits of each field of a glyph's start, as few as every glyph's values fit in.
struct FieldBits {
    int width = 0, height = 0, x = 1, y = 1, advance = 1;
    // Widened where the glyph's values do not fit.
    void fit(const GlyphPlace& place);
    int total() const { return width + height + x + y + advance; }
};

// The bits of a run of unset and of set pixels.
struct RunBits {
    int unset, set;
};

// The fields that hold the longest run of each kind whole, at least 1 bit each. Wider ones
// split no run these do not, so they only make each pair longer.
RunBits whole_run_bits(const std::vector<RunPair>& runs);

// The number of bits the runs take in fields this wide, with the bit that ends them.
long run_bits(const std::vector<RunPair>& runs, RunBits widths);

// The glyph's bits, its last byte padded with zero bits.
std::vector<std::uint8_t> glyph_bits(const GlyphPlace& place, const std::vector<RunPair>& runs,
                                     const FieldBits& fields, RunBits widths);

} // namespace fontpack::u8g2

#endif
