#include "chart_frame.h"

#include <cstddef>
#include <cstdlib>
#include <string>

#include "chart_digits.h"
#include "font.h"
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
// over them in black leave a chart a chart.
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

void draw_digit(ChartCanvas& canvas, int x, int y, int digit, int scale)
{
    for (int row = 0; row < digit_height; ++row)
        for (int column = 0; column < digit_width; ++column)
            if ((chart_digits[digit][row] >> (digit_width - 1 - column)) & 1)
                canvas.fill(x + column * scale, y + row * scale, scale, scale, chart_black);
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
    for (int i = 0; i < cells_per_line; ++i) {
        draw_digit(canvas, layout.cell_x(i) + (layout.cell_width - digit_width * s) / 2,
                   (layout.margin_top - digit_height * s) / 2, i, s);
        const int high_digit = character_from_code(cells_per_line * i) / cells_per_line;
        draw_digit(canvas, (layout.margin_left - digit_width * s) / 2,
                   layout.cell_y(i) + (layout.cell_height - digit_height * s) / 2, high_digit, s);
    }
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

void check_chart_frame(const ChartCanvas& image, const ChartLayout& layout)
{
    const Share grid = grid_share(image, layout), margins = margin_share(image, layout);
    if (grid.enough() && margins.enough())
        return;
    std::string missing, found;
    if (!grid.enough()) {
        missing = "no chart grid";
        found = std::to_string(grid.percent()) +
                "% of the pixels of the grid lines, one pixel wide between and around the "
                "cells, are mid grey (0x80)";
    }
    if (!margins.enough()) {
        missing += std::string(missing.empty() ? "" : " and ") + "no chart margins";
        found += std::string(found.empty() ? "" : ", and ") +
                 std::to_string(margins.percent()) +
                 "% of the margins above and left of the cells are white or black";
    }
    refuse(missing + ", though the image is a chart's size (scale " +
           std::to_string(layout.scale) + "): " + found + ", where a chart has " +
           std::to_string(percent_needed) + "% or more" +
           (grid.enough() || margins.enough() ? "" : " of each"));
}

} // namespace fontpack
