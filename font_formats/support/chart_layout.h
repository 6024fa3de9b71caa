// Where a chart puts everything at a scale, and the greys it draws them in: the one account of
// a chart's geometry, which its writer draws by and its reader reads and recognises it by.
// fontconv(1), FORMS, .png, describes the layout.
#ifndef FONT_FORMATS_SUPPORT_CHART_LAYOUT_H
#define FONT_FORMATS_SUPPORT_CHART_LAYOUT_H

#include <cstddef>
#include <cstring>
#include <vector>

#include "common/glyph_format.h"

namespace fontpack {

constexpr int cells_per_line = 16;
constexpr int chart_codes = cells_per_line * cells_per_line;

constexpr unsigned char chart_white = 0xFF;
constexpr unsigned char chart_black = 0x00;
constexpr unsigned char grid_grey = 0x80;
constexpr unsigned char missing_grey = 0xB0;

struct ChartLayout {
    explicit ChartLayout(int scale)
        : scale(scale), cell_width(marks_per_row * scale), cell_height(rows_per_glyph * scale),
          margin_left(8 * scale), margin_top(8 * scale),
          width(margin_left + cells_per_line * (cell_width + 1) + 1),
          height(margin_top + cells_per_line * (cell_height + 1) + 1)
    {
    }

    // The grid line before a column or row of cells, 0 to 16, the last one after them all.
    int grid_x(int line) const { return margin_left + line * (cell_width + 1); }
    int grid_y(int line) const { return margin_top + line * (cell_height + 1); }
    // The first pixel inside a cell, past the grid line before it.
    int cell_x(int column) const { return grid_x(column) + 1; }
    int cell_y(int row) const { return grid_y(row) + 1; }

    int scale, cell_width, cell_height, margin_left, margin_top, width, height;
};

// A chart's pixels, a grey byte each, row after row.
struct ChartCanvas {
    ChartCanvas(int width, int height)
        : width(width), pixels(static_cast<std::size_t>(width) * height, chart_white)
    {
    }

    void fill(int x, int y, int w, int h, unsigned char grey)
    {
        for (int row = y; row < y + h; ++row)
            std::memset(&pixels[static_cast<std::size_t>(row) * width + x], grey,
                        static_cast<std::size_t>(w));
    }

    unsigned char at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * width + x];
    }

    int width;
    std::vector<unsigned char> pixels;
};

} // namespace fontpack

#endif
