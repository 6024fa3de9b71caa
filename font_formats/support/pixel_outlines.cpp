// Every edge between a set pixel and an unset one (or the cell's border) is a step of one
// pixel, directed so that the set pixel is on its right. Each corner then has as many steps
// out as in, and following them closes every contour. Where two set pixels touch only at a
// corner, that corner has two steps out: turning right keeps to the pixel the contour came
// along, which is what makes them two regions.
#include "pixel_outlines.h"

#include <array>
#include <cstddef>
#include <vector>

#include "font_formats/support/glyph_box.h"

namespace fontpack {

namespace {

struct Step {
    Corner from;
    int dx, dy;
    bool taken = false;
};

constexpr int corner_columns = marks_per_row + 1;
constexpr int corner_rows = rows_per_glyph + 1;

int corner_index(const Corner& c)
{
    return (c.y + descent_rows) * corner_columns + c.x;
}

} // namespace

std::vector<Contour> pixel_outlines(const Glyph& glyph)
{
    auto set = [&](int row, int mark) {
        return row >= 0 && row < rows_per_glyph && mark >= 0 && mark < marks_per_row &&
               pixel_set(glyph, row, mark);
    };
    std::vector<Step> steps;
    for (int row = 0; row < rows_per_glyph; ++row)
        for (int mark = 0; mark < marks_per_row; ++mark) {
            if (!set(row, mark))
                continue;
            const int top = ascent_rows - row, bottom = top - 1;
            const int left = mark, right = mark + 1;
            if (!set(row - 1, mark))
                steps.push_back({{left, top}, 1, 0});
            if (!set(row, mark + 1))
                steps.push_back({{right, top}, 0, -1});
            if (!set(row + 1, mark))
                steps.push_back({{right, bottom}, -1, 0});
            if (!set(row, mark - 1))
                steps.push_back({{left, bottom}, 0, 1});
        }
    // The steps out of each corner: two at most.
    std::vector<std::array<int, 2>> out(corner_columns * corner_rows, {-1, -1});
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::array<int, 2>& slots = out[corner_index(steps[i].from)];
        slots[slots[0] < 0 ? 0 : 1] = static_cast<int>(i);
    }

    std::vector<Contour> contours;
    for (std::size_t start = 0; start < steps.size(); ++start) {
        if (steps[start].taken)
            continue;
        Contour walked;
        int at = static_cast<int>(start);
        while (!steps[at].taken) {
            Step& step = steps[at];
            step.taken = true;
            walked.push_back(step.from);
            const Corner to{step.from.x + step.dx, step.from.y + step.dy};
            const std::array<int, 2>& next = out[corner_index(to)];
            // Of two ways on, the right turn: (dx, dy) turned clockwise is (dy, -dx).
            int chosen = next[0];
            if (next[1] >= 0 && steps[next[1]].dx == step.dy && steps[next[1]].dy == -step.dx)
                chosen = next[1];
            if (steps[chosen].taken && next[1] >= 0)
                chosen = chosen == next[0] ? next[1] : next[0];
            at = chosen;
        }
        // Only the corners where it turns.
        Contour turns;
        const std::size_t n = walked.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Corner& before = walked[(i + n - 1) % n];
            const Corner& here = walked[i];
            const Corner& after = walked[(i + 1) % n];
            const bool straight = (after.x - here.x) * (here.y - before.y) ==
                                  (after.y - here.y) * (here.x - before.x);
            if (!straight)
                turns.push_back(here);
        }
        contours.push_back(turns);
    }
    return contours;
}

} // namespace fontpack
