// Choosing the window of 12 rows and 8 columns. Every window that could matter is costed at
// once from the font's pixel counts: the pixels it loses, and the glyphs it cuts. Among the
// windows of least cost, the one whose top is nearest the preferred row wins, ties to the
// higher, then the one nearest the cell's left edge, ties to the left.
#include "cell_window.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/counted.h"
#include "font_formats/font.h"
#include "support/refusal.h"

namespace fontpack {

namespace {

// The top left corner of a window in the font's own drawing coordinates, where either number may
// be negative. It covers rows top to top + 11 and columns left to left + 7.
struct Window {
    int top;
    int left;
};

// What a window leaves outside: pixels, and glyphs with at least one pixel there. Both are always
// filled in; best_window compares by one of them, and the messages show both.
struct Cost {
    long pixels = 0;
    int glyphs = 0;
};

// The bounds are inclusive and hold no value until the first pixel sets them, so empty has to be
// tested before they are read.
struct Box {
    int first_row, last_row, first_column, last_column;
    bool empty = true;
};

// The font's pixels counted by row and column, summed from the top left, so that a window's
// pixels take four look-ups.
class PixelCounts {
public:
    // Works in two passes, because the table of sums can be sized only once the extent of all the
    // pixels is known.
    explicit PixelCounts(const DrawnFont& font)
    {
        for (const DrawnGlyph& glyph : font.glyphs) {
            Box box;
            for (const Pixel& p : glyph.pixels) {
                if (box.empty) {
                    box = {p.row, p.row, p.column, p.column, false};
                    continue;
                }
                box.first_row = std::min(box.first_row, p.row);
                box.last_row = std::max(box.last_row, p.row);
                box.first_column = std::min(box.first_column, p.column);
                box.last_column = std::max(box.last_column, p.column);
            }
            // A blank glyph's box is pushed too, so that boxes[i] belongs to font.glyphs[i];
            // why_not_usual and place_in_cell index both with the same i.
            boxes.push_back(box);
            if (box.empty)
                continue;
            if (all.empty) {
                all = box;
                continue;
            }
            all.first_row = std::min(all.first_row, box.first_row);
            all.last_row = std::max(all.last_row, box.last_row);
            all.first_column = std::min(all.first_column, box.first_column);
            all.last_column = std::max(all.last_column, box.last_column);
        }
        // Without a pixel the table stays unallocated, so total() and cost() test all.empty before
        // they look anything up.
        if (all.empty)
            return;
        rows_ = all.last_row - all.first_row + 1;
        columns_ = all.last_column - all.first_column + 1;
        // Row 0 and column 0 are an extra border of zeros, which lets the sums and the look-ups
        // reach one row or column back without a special case.
        sums_.assign(static_cast<std::size_t>(rows_ + 1) * (columns_ + 1), 0);
        for (const DrawnGlyph& glyph : font.glyphs)
            for (const Pixel& p : glyph.pixels)
                ++at(p.row - all.first_row + 1, p.column - all.first_column + 1);
        // Turns each count into the sum of the rectangle above and to the left, itself included.
        // The entries above and to the left must be summed already, hence the ascending order; the
        // corner they share is counted twice and taken off once.
        for (int r = 1; r <= rows_; ++r)
            for (int c = 1; c <= columns_; ++c)
                at(r, c) += at(r - 1, c) + at(r, c - 1) - at(r - 1, c - 1);
    }

    long total() const { return all.empty ? 0 : at(rows_, columns_); }

    Cost cost(Window window) const
    {
        Cost cost;
        if (all.empty)
            return cost;
        // The window's edges become indices into the table, clamped to the pixels' extent. With
        // pixels in rows 2 to 15, rows_ is 14; a window at top 0 gives top 0 and bottom 10, so
        // rows 2 to 11 are inside and 12 to 15 are lost.
        const int top = std::clamp(window.top - all.first_row, 0, rows_);
        const int bottom = std::clamp(window.top + rows_per_glyph - all.first_row, 0, rows_);
        const int left = std::clamp(window.left - all.first_column, 0, columns_);
        const int right = std::clamp(window.left + marks_per_row - all.first_column, 0, columns_);
        cost.pixels = total() - (at(bottom, right) - at(top, right) - at(bottom, left) +
                                 at(top, left));
        // Cut glyphs cannot be read from the sums, so each window costs a pass over the boxes.
        for (const Box& box : boxes)
            if (!box.empty && !holds(window, box))
                ++cost.glyphs;
        return cost;
    }

    // Expects a box that is not empty; the callers test that first.
    static bool holds(Window window, const Box& box)
    {
        return box.first_row >= window.top && box.last_row < window.top + rows_per_glyph &&
               box.first_column >= window.left &&
               box.last_column < window.left + marks_per_row;
    }

    // The extent of the whole font's pixels, blank glyphs left out.
    Box all;
    std::vector<Box> boxes;  // each glyph's, in the font's order

private:
    long& at(int r, int c) { return sums_[static_cast<std::size_t>(r) * (columns_ + 1) + c]; }
    long at(int r, int c) const
    {
        return sums_[static_cast<std::size_t>(r) * (columns_ + 1) + c];
    }

    int rows_ = 0, columns_ = 0;
    std::vector<long> sums_;
};

// Whether window a is preferred to window b of the same cost.
bool nearer(Window a, Window b, int preferred_top)
{
    // With preferred_top 2, tops 1 and 3 are equally near and 1 wins. A window is never nearer
    // than itself, so equal windows leave the earlier choice standing.
    const int a_rows = std::abs(a.top - preferred_top), b_rows = std::abs(b.top - preferred_top);
    if (a_rows != b_rows)
        return a_rows < b_rows;
    if (a.top != b.top)
        return a.top < b.top;
    if (std::abs(a.left) != std::abs(b.left))
        return std::abs(a.left) < std::abs(b.left);
    return a.left < b.left;
}

struct Choice {
    Window window;
    Cost cost;
};

// The best window by the measure: lost pixels, or cut glyphs for --skip.
Choice best_window(const DrawnFont& font, const PixelCounts& counts, bool by_glyphs)
{
    const Box& all = counts.all;
    // With nothing to lose every window costs the same, so the preferred one is taken at no cost.
    if (all.empty)
        return {{font.preferred_top, 0}, {}};
    // A window above the first inked row, or below the one that ends at the last, holds no pixel
    // that the window at that limit misses, so the search stops there. The usual and preferred
    // tops are included because they can win a tie, and they keep the range from being empty for a
    // font under 12 rows tall. Pixels in rows 0 to 15 with both tops at 2 give tops 0 to 4.
    const int first_top = std::min({all.first_row, font.usual_top, font.preferred_top});
    const int last_top = std::max({all.last_row - rows_per_glyph + 1, font.usual_top,
                                   font.preferred_top});
    const int first_left = std::min(all.first_column, 0);
    const int last_left = std::max(all.last_column - marks_per_row + 1, 0);
    // The search starts from the preferred window, which no other window of equal cost can
    // displace: its distance is 0 and its left edge is 0.
    Choice best{{font.preferred_top, 0}, counts.cost({font.preferred_top, 0})};
    for (int top = first_top; top <= last_top; ++top)
        for (int left = first_left; left <= last_left; ++left) {
            const Window window{top, left};
            const Cost cost = counts.cost(window);
            const long a = by_glyphs ? cost.glyphs : cost.pixels;
            const long b = by_glyphs ? best.cost.glyphs : best.cost.pixels;
            if (a < b || (a == b && nearer(window, best.window, font.preferred_top)))
                best = {window, cost};
        }
    return best;
}

// "rows 0-1 and 14-15", "column 8", "no row": what of the cell and the pixels' extent lies
// outside [first, first + size).
std::string dropped(int first, int size, int extent_first, int extent_last, const char* what)
{
    // At most two ranges arise, one before the window and one after it. A window at 2 of size 12
    // over an extent of 0 to 15 gives 0-1 and 14-15.
    std::vector<std::string> ranges;
    auto add = [&](int a, int b) {
        ranges.push_back(a == b ? std::to_string(a) : std::to_string(a) + "-" + std::to_string(b));
    };
    // The min, like the max below, keeps the range within the extent when the window lies wholly
    // beyond it.
    if (extent_first < first)
        add(extent_first, std::min(first - 1, extent_last));
    if (extent_last >= first + size)
        add(std::max(first + size, extent_first), extent_last);
    if (ranges.empty())
        return std::string("no ") + what;
    const bool several = ranges.size() > 1 || ranges[0].find('-') != std::string::npos;
    std::string text = std::string(what) + (several ? "s " : " ") + ranges[0];
    if (ranges.size() > 1)
        text += " and " + ranges[1];
    return text;
}

std::string dropped_text(const DrawnFont& font, const PixelCounts& counts, Window window)
{
    // The cell, and the pixels drawn outside it.
    Box extent{0, font.height - 1, 0, font.width - 1, false};
    // The extent can only grow from the cell, so the text also names dropped rows and columns that
    // are blank.
    if (const Box& all = counts.all; !all.empty)
        extent = {std::min(0, all.first_row), std::max(extent.last_row, all.last_row),
                  std::min(0, all.first_column), std::max(extent.last_column, all.last_column),
                  false};
    return dropped(window.top, rows_per_glyph, extent.first_row, extent.last_row, "row") +
           " and " +
           dropped(window.left, marks_per_row, extent.first_column, extent.last_column,
                   "column");
}

std::string glyph_name(const Charset& charset, std::uint8_t code)
{
    return "the glyph for " + charset.describe(character_from_code(code));
}

// Why the usual window does not do: the cell's size, or the first pixel outside it.
std::string why_not_usual(const DrawnFont& font, const PixelCounts& counts,
                          const Charset& charset)
{
    if (!font.oversize.empty())
        return font.oversize;
    // The usual window starts at column 0. Glyphs are tried in the font's order, and the row
    // reported is counted from the window's top: with usual_top 2, a pixel in row 14 is reported
    // as row 12.
    const Window usual{font.usual_top, 0};
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        if (counts.boxes[i].empty || PixelCounts::holds(usual, counts.boxes[i]))
            continue;
        for (const Pixel& p : font.glyphs[i].pixels) {
            const int row = p.row - usual.top;
            if (row >= 0 && row < rows_per_glyph && p.column >= 0 && p.column < marks_per_row)
                continue;
            return glyph_name(charset, font.glyphs[i].code) +
                   " has a pixel outside the 8 x 12 cell where the font draws it (row " +
                   std::to_string(row) + ", column " + std::to_string(p.column) +
                   ", counted from 0 at the top left); ";
        }
    }
    return "";
}

// The two choices come from separate searches and may be different windows, so the numbers for
// --clip and --skip need not describe the same cut.
std::string costs_text(const Choice& clip, const Choice& skip)
{
    return "--clip loses " + counted(clip.cost.pixels, "pixel") + " in " +
           counted(clip.cost.glyphs, "glyph") + ", --skip leaves out " +
           counted(skip.cost.glyphs, "glyph");
}

} // namespace

// Meant for a size that exceeds the cell in at least one direction, as the last wording is chosen
// without a test of its own: 10 x 12 is "wider than 8", 8 x 16 "taller than 12", 10 x 16 "more
// than 8 x 12". The closing "; " lets the caller append the rest of the refusal.
std::string oversize_text(const std::string& subject, int width, int height)
{
    const bool wide = width > marks_per_row, tall = height > rows_per_glyph;
    return subject + " " + std::to_string(width) + " x " + std::to_string(height) + " pixels, " +
           (wide && tall ? "more than 8 x 12" : wide ? "wider than 8" : "taller than 12") + "; ";
}

PlacedFont place_in_cell(const DrawnFont& font, Fitting fitting, const Charset& charset)
{
    const PixelCounts counts(font);
    Window window{font.usual_top, 0};
    PlacedFont placed;
    // A font that loses nothing in its usual window is placed there, whatever the fitting option,
    // and gets no note. One with an oversize text goes through the search even if all its ink
    // would fit.
    if (!font.oversize.empty() || counts.cost(window).pixels > 0) {
        const Choice fit = best_window(font, counts, false);
        // No lost pixel also means no cut glyph, so in this case both searches settle on the same
        // window.
        const bool fits = fit.cost.pixels == 0;
        const Choice skip = best_window(font, counts, true);
        const std::string why = why_not_usual(font, counts, charset);
        if (fitting == Fitting::none)
            refuse(why +
                   (fits ? std::string("--fit takes it and loses nothing")
                         : "no 12 rows and 8 columns hold every pixel: " +
                               costs_text(fit, skip)));
        if (fitting == Fitting::fit && !fits)
            refuse(why + "--fit finds no 12 rows and 8 columns that hold every "
                   "pixel: " + costs_text(fit, skip));
        // A blank glyph is never counted as cut, so a single one in the font is enough to pass
        // this test.
        if (fitting == Fitting::skip && skip.cost.glyphs == static_cast<int>(font.glyphs.size()))
            refuse(why + "--skip would leave out every glyph");
        // --clip shares the window of --fit, the one with the fewest lost pixels; --skip takes the
        // one that cuts the fewest glyphs, even if those lose more pixels.
        const Choice& chosen = fitting == Fitting::skip ? skip : fit;
        window = chosen.window;
        const char* option = fitting == Fitting::fit    ? "--fit"
                             : fitting == Fitting::clip ? "--clip"
                                                        : "--skip";
        std::string note = std::string(option) + " dropped " + dropped_text(font, counts, window);
        if (fits)
            note += "; no glyph draws there";
        else if (fitting == Fitting::clip)
            note += ", losing " + counted(chosen.cost.pixels, "pixel") + " in " +
                    counted(chosen.cost.glyphs, "glyph");
        else
            note += ", leaving out " + counted(chosen.cost.glyphs, "glyph");
        placed.notes.push_back(note);
    }

    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        const DrawnGlyph& drawn = font.glyphs[i];
        // A blank glyph is whole in any window, so --skip keeps it.
        const bool whole = counts.boxes[i].empty || PixelCounts::holds(window, counts.boxes[i]);
        if (!whole && fitting == Fitting::skip) {
            placed.notes.push_back("left out " + glyph_name(charset, drawn.code));
            continue;
        }
        // The rows start at zero because the pixels are added with |=, which also makes a pixel
        // listed twice harmless to the drawing.
        GlyphRecord glyph{drawn.code, {}};
        long lost = 0;
        for (const Pixel& p : drawn.pixels) {
            // The window's corner becomes row 0, column 0 of the cell, and the leftmost column is
            // the highest bit: column 0 sets 0x80, column 7 sets 0x01. The range test must precede
            // the write, as a clipped pixel's row would fall outside glyph.rows.
            const int row = p.row - window.top, column = p.column - window.left;
            if (row < 0 || row >= rows_per_glyph || column < 0 || column >= marks_per_row)
                ++lost;
            else
                glyph.rows[row] |= static_cast<std::uint8_t>(0x80 >> column);
        }
        // Only --clip gets here with lost pixels: --fit has a window that holds them all, and
        // --skip has already left the cut glyphs out. The glyph itself is still kept.
        if (lost > 0)
            placed.notes.push_back(glyph_name(charset, drawn.code) + " lost " +
                                   counted(lost, "pixel"));
        placed.glyphs.push_back(glyph);
    }
    return placed;
}

} // namespace fontpack
