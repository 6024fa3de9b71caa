// A chart's frame: the grid lines between and around its cells and the margins above and left
// of them, labelled with the characters' hexadecimal digits. The writer draws it on every
// chart; the reader takes an image of a chart's size for a chart only when it is there.
#ifndef FONT_FORMATS_SUPPORT_CHART_FRAME_H
#define FONT_FORMATS_SUPPORT_CHART_FRAME_H

#include "chart_layout.h"

namespace fontpack {

void draw_chart_frame(ChartCanvas& canvas, const ChartLayout& layout);

// A refusal (support/refusal.h) naming what of the frame the image lacks, if it lacks any.
void check_chart_frame(const ChartCanvas& image, const ChartLayout& layout);

} // namespace fontpack

#endif
