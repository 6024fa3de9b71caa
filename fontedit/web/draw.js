// Glyphs onto a canvas, for every view of fontedit's page that shows them.
import { COLUMNS, ROWS } from "./font.js";

// rows at (left, top), each font pixel a square of scale canvas pixels in the colour on.
export function drawGlyphInto(context, rows, left, top, scale, on) {
  context.fillStyle = on;
  for (let y = 0; y < ROWS; y++) {
    const r = rows[y];
    if (r === 0) continue;
    for (let x = 0; x < COLUMNS; x++) {
      if ((r >> (7 - x)) & 1) context.fillRect(left + x * scale, top + y * scale, scale, scale);
    }
  }
}
