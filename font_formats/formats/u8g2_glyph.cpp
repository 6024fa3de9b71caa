// A glyph of a u8g2 font: its place, its runs and its bits (u8g2_glyph.h).
#include "u8g2_glyph.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace fontpack::u8g2 {

namespace {

int unsigned_bits(int value)
{
    int bits = 0;
    for (; value > 0; value >>= 1)
        ++bits;
    return bits;
}

int signed_bits(int value) { return unsigned_bits(value < 0 ? -value - 1 : value) + 1; }

class Bits {
public:
    void put(unsigned value, int count)
    {
        for (int i = 0; i < count; ++i, ++used_) {
            if (used_ % 8 == 0)
                bytes_.push_back(0);
            if ((value >> i) & 1)
                bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | 1u << (used_ % 8));
        }
    }
    // As the library reads it: the value plus half the field's range.
    void put_signed(int value, int count)
    {
        put(static_cast<unsigned>(value + (1 << (count - 1))), count);
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    long used_ = 0;
};

// The runs in pairs of fields this wide: a run too long for its field is split into pairs
// whose other run is 0, and a pair equal to the one before is its repeat bit alone. Gives the
// number of bits, and puts them into `bits` where it is given.
long put_runs(Bits* bits, const std::vector<RunPair>& runs, RunBits widths)
{
    const int most_unset = (1 << widths.unset) - 1, most_set = (1 << widths.set) - 1;
    long count = 0;
    auto put = [&](unsigned value, int n) {
        count += n;
        if (bits)
            bits->put(value, n);
    };
    bool first = true;
    RunPair last{0, 0};
    auto put_pair = [&](RunPair pair) {
        if (!first && pair == last) {
            put(1, 1);
            return;
        }
        if (!first)
            put(0, 1);
        put(static_cast<unsigned>(pair.unset), widths.unset);
        put(static_cast<unsigned>(pair.set), widths.set);
        first = false;
        last = pair;
    };
    for (RunPair pair : runs) {
        for (; pair.unset > most_unset; pair.unset -= most_unset)
            put_pair({most_unset, 0});
        for (; pair.set > most_set; pair.set -= most_set) {
            put_pair({pair.unset, most_set});
            pair.unset = 0;
        }
        if (pair.unset > 0 || pair.set > 0)
            put_pair(pair);
    }
    // The pixels are all drawn: no repeat, and the library stops.
    put(0, 1);
    return count;
}

} // namespace

GlyphPlace place_of(const Glyph& glyph)
{
    GlyphPlace place;
    place.box = inked_box(glyph);
    // A character cell: every glyph advances by its width.
    place.advance = marks_per_row;
    if (!place.box.empty()) {
        place.x_offset = place.box.left;
        place.y_offset = baseline_row - (place.box.top + place.box.height - 1);
    }
    return place;
}


std::vector<RunPair> runs_of(const Glyph& glyph, const GlyphBox& box)
{
    std::vector<RunPair> runs;
    RunPair pair{0, 0};
    for (int row = box.top; row < box.top + box.height; ++row)
        for (int mark = box.left; mark < box.left + box.width; ++mark)
            if (pixel_set(glyph, row, mark)) {
                ++pair.set;
            } else {
                if (pair.set > 0) {
                    runs.push_back(pair);
                    pair = {0, 0};
                }
                ++pair.unset;
            }
    if (pair.unset > 0 || pair.set > 0)
        runs.push_back(pair);
    return runs;
}


void FieldBits::fit(const GlyphPlace& place)
{
    width = std::max(width, unsigned_bits(place.box.width));
    height = std::max(height, unsigned_bits(place.box.height));
    x = std::max(x, signed_bits(place.x_offset));
    y = std::max(y, signed_bits(place.y_offset));
    advance = std::max(advance, signed_bits(place.advance));
}

RunBits whole_run_bits(const std::vector<RunPair>& runs)
{
    RunBits widths{1, 1};
    for (const RunPair& pair : runs) {
        widths.unset = std::max(widths.unset, unsigned_bits(pair.unset));
        widths.set = std::max(widths.set, unsigned_bits(pair.set));
    }
    return widths;
}

long run_bits(const std::vector<RunPair>& runs, RunBits widths)
{
    return put_runs(nullptr, runs, widths);
}

std::vector<std::uint8_t> glyph_bits(const GlyphPlace& place, const std::vector<RunPair>& runs,
                                     const FieldBits& fields, RunBits widths)
{
    Bits bits;
    bits.put(static_cast<unsigned>(place.box.width), fields.width);
    bits.put(static_cast<unsigned>(place.box.height), fields.height);
    bits.put_signed(place.x_offset, fields.x);
    bits.put_signed(place.y_offset, fields.y);
    bits.put_signed(place.advance, fields.advance);
    if (!place.box.empty())
        put_runs(&bits, runs, widths);
    return bits.bytes();
}

} // namespace fontpack::u8g2
