#include "chart_frame.h"

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "chart_digits.h"
#include "font_formats/font.h"
#include "support/refusal.h"

namespace fontpack {

namespace {

// How near to its colour a pixel of the frame must be, and how much of the frame must be near,
// for an image of a chart's size to be taken for a chart. A chart saved by a paint program or
// ImageMagick in any colour type keeps its greys to within a step; saved as JPEG and back, 99%
// of its frame is within 8; smoothed by resizing and resized back without smoothing, as the
// size's refusal advises, 97% of its grid is within 0x20 of mid grey (78% within 0x10) and 96%
// of its margins within 0x30 of white or black; and a chart whose margins are blacked out and
// one of its grid lines painted over keeps 96% of its grid. Random colour noise has 42% and
// 15%, a picture in flat colours none. The grid's tolerance stops short of the missing codes'
// light grey, so that a picture of that grey is no grid. The margins are held to their
// colours, white and black, rather than to the digits drawn in them, so that notes written
// over them in black leave a chart a chart. The middles of the cells' squares must be further
// than the grid's tolerance from its grey, as a chart's white, black and light grey are: saved
// as JPEG at quality 50 and back, 99% of them are at scales 1 to 8, smoothed by resizing and
// resized back 99% at scale 2 and up (75% at scale 1, where such a chart no longer reads back
// as its font), and a grey rectangle none.
constexpr int grid_tolerance = 0x20;
constexpr int margin_tolerance = 0x30;
constexpr int quarters_needed = 3;
constexpr int percent_needed = 25 * quarters_needed;

// How many of a part of the frame's pixels are near its colour.
struct Share {
    std::size_t near = 0, all = 0;

    bool enough() const { return 4 * near >= quarters_needed * all; }
    int percent() const { return static_cast<int>(all ? near * 100 / all : 0); }
};

bool near(unsigned char value, unsigned char grey, int tolerance)
{
    return std::abs(static_cast<int>(value) - grey) <= tolerance;
}

// Calls square(x, y) for the top left pixel of each scale-by-scale square of the margins'
// digits that a chart draws black.
template <typename Square>
void for_each_digit_square(const ChartLayout& layout, Square square)
{
    const int s = layout.scale;
    const auto digit = [&](int x, int y, int value) {
        for (int row = 0; row < digit_height; ++row)
            for (int column = 0; column < digit_width; ++column)
                if ((chart_digits[value][row] >> (digit_width - 1 - column)) & 1)
                    square(x + column * s, y + row * s);
    };
    for (int i = 0; i < cells_per_line; ++i) {
        digit(layout.cell_x(i) + (layout.cell_width - digit_width * s) / 2,
              (layout.margin_top - digit_height * s) / 2, i);
        const int high_digit = character_from_code(cells_per_line * i) / cells_per_line;
        digit((layout.margin_left - digit_width * s) / 2,
              layout.cell_y(i) + (layout.cell_height - digit_height * s) / 2, high_digit);
    }
}

// "a", "a<last>b", "a, b<last>c".
std::string listed(const std::vector<std::string>& items, const char* last)
{
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i)
        list += (i == 0 ? "" : i + 1 < items.size() ? ", " : last) + items[i];
    return list;
}

} // namespace

void draw_chart_frame(ChartCanvas& canvas, const ChartLayout& layout)
{
    const int s = layout.scale;
    for (int line = 0; line <= cells_per_line; ++line) {
        canvas.fill(layout.grid_x(line), layout.margin_top, 1,
                    layout.height - layout.margin_top, grid_grey);
        canvas.fill(layout.margin_left, layout.grid_y(line), layout.width - layout.margin_left,
                    1, grid_grey);
    }
    for_each_digit_square(layout, [&](int x, int y) { canvas.fill(x, y, s, s, chart_black); });
}

static Share grid_share(const ChartCanvas& image, const ChartLayout& layout)
{
    Share share;
    const auto count = [&](int x, int y) {
        ++share.all;
        share.near += near(image.at(x, y), grid_grey, grid_tolerance);
    };
    for (int line = 0; line <= cells_per_line; ++line)
        for (int x = layout.margin_left; x < layout.width; ++x)
            count(x, layout.grid_y(line));
    // The upright lines between the level ones, whose crossings are counted already.
    for (int line = 0; line <= cells_per_line; ++line)
        for (int row = 0; row < cells_per_line; ++row)
            for (int y = layout.cell_y(row); y < layout.cell_y(row) + layout.cell_height; ++y)
                count(layout.grid_x(line), y);
    return share;
}

static Share margin_share(const ChartCanvas& image, const ChartLayout& layout)
{
    Share share;
    for (int y = 0; y < layout.height; ++y)
        for (int x = 0; x < (y < layout.margin_top ? layout.width : layout.margin_left); ++x) {
            const unsigned char value = image.at(x, y);
            ++share.all;
            share.near += near(value, chart_white, margin_tolerance) ||
                          near(value, chart_black, margin_tolerance);
        }
    return share;
}

// The middles of the cells' squares, which the reader reads as the font's pixels: a chart's are
// white, black or the missing codes' light grey, so that a grid drawn over a field of its own
// grey, which would read as glyphs all ink, is no chart.
static Share cell_share(const ChartCanvas& image, const ChartLayout& layout)
{
    Share share;
    const int s = layout.scale, middle = s / 2;
    for (int code = 0; code < chart_codes; ++code) {
        const int x = layout.cell_x(code % cells_per_line) + middle;
        const int y = layout.cell_y(code / cells_per_line) + middle;
        for (int row = 0; row < rows_per_glyph; ++row)
            for (int mark = 0; mark < marks_per_row; ++mark) {
                ++share.all;
                share.near += !near(image.at(x + mark * s, y + row * s), grid_grey, grid_tolerance);
            }
    }
    return share;
}

// Whether the margins' digits are light on dark, as a negated chart's are: blacking the margins
// out or writing over them darkens the digits with their background, so only a negated image
// has its digits light where the rest of the margins is dark.
static bool negated(const ChartCanvas& image, const ChartLayout& layout)
{
    Share light_digits, dark_margins;
    for_each_digit_square(layout, [&](int x, int y) {
        for (int row = y; row < y + layout.scale; ++row)
            for (int column = x; column < x + layout.scale; ++column) {
                ++light_digits.all;
                light_digits.near += near(image.at(column, row), chart_white, margin_tolerance);
            }
    });
    for (int y = 0; y < layout.height; ++y)
        for (int x = 0; x < (y < layout.margin_top ? layout.width : layout.margin_left); ++x) {
            ++dark_margins.all;
            dark_margins.near += near(image.at(x, y), chart_black, margin_tolerance);
        }
    // The digits are among the margins' pixels counted, light and so not dark, a small part.
    dark_margins.all -= light_digits.near;
    return light_digits.enough() && dark_margins.enough();
}

void check_chart_frame(const ChartCanvas& image, const ChartLayout& layout)
{
    const std::string size =
        ", though the image is a chart's size (scale " + std::to_string(layout.scale) + "): ";
    if (negated(image, layout))
        refuse("a negated chart" + size +
               "the digits of its margins are light on dark, where a chart draws them black on "
               "white; negate it back, as with ImageMagick's 'convert in.png -negate out.png'");
    const Share grid = grid_share(image, layout), margins = margin_share(image, layout),
                cells = cell_share(image, layout);
    std::vector<std::string> missing, found;
    const auto lack = [&](const Share& share, const char* what, const char* how) {
        if (!share.enough()) {
            missing.push_back(what);
            found.push_back(std::to_string(share.percent()) + how);
        }
    };
    lack(grid, "no chart grid",
         "% of the pixels of the grid lines, one pixel wide between and around the cells, are "
         "mid grey (0x80)");
    lack(margins, "no chart margins",
         "% of the margins above and left of the cells are white or black");
    lack(cells, "no chart cells",
         "% of the middles of the cells' squares, one a font pixel, differ from the grid's mid "
         "grey");
    if (missing.empty())
        return;
    refuse(listed(missing, " and ") + size + listed(found, ", and ") + ", where a chart has " +
           std::to_string(percent_needed) + "% or more" + (missing.size() > 1 ? " of each" : ""));
}

} // namespace fontpack
