// The selected glyph of fontedit's page, large, for drawing on: its pixels over a grid, the
// keyboard's cursor while it has the focus, and its title.
import { COLUMNS, ROWS, characterName } from "./font.js";
import { drawGlyphInto } from "./draw.js";

const $ = (id) => document.getElementById(id);

// Canvas pixels of the large glyph per font pixel: the most that fit in the width of
// #glyph-frame and in the height its max-height gives (the page's layout sets both); at least
// 8, for a grid that can still be drawn on.
let cell = 40;

// Sizes the grid to its frame; true if it changed, and the glyph must be drawn again.
export function fitGlyph() {
  const frame = $("glyph-frame");
  const height = parseFloat(getComputedStyle(frame).maxHeight) || 481;
  const fitted = Math.max(8, Math.floor(Math.min((frame.clientWidth - 2) / COLUMNS,
                                                 (height - 2) / ROWS)));
  const canvas = $("glyph");
  if (fitted === cell && canvas.width === COLUMNS * fitted + 1) return false;
  cell = fitted;
  canvas.width = COLUMNS * cell + 1;
  canvas.height = ROWS * cell + 1;
  canvas.style.width = canvas.width + "px";
  canvas.style.height = canvas.height + "px";
  return true;
}

// The font pixel under a pointer's event, or null outside the grid.
export function cellAt(event) {
  const box = $("glyph").getBoundingClientRect();
  const x = Math.floor(((event.clientX - box.left) / box.width) * COLUMNS);
  const y = Math.floor(((event.clientY - box.top) / box.height) * ROWS);
  return x >= 0 && x < COLUMNS && y >= 0 && y < ROWS ? { x, y } : null;
}

export function drawGlyph(font, code, cursor) {
  const canvas = $("glyph");
  const context = canvas.getContext("2d");
  const rows = font.rowsOf(code);
  context.fillStyle = rows ? "#ffffff" : "#ecece6";
  context.fillRect(0, 0, canvas.width, canvas.height);
  if (rows) {
    drawGlyphInto(context, rows, 0, 0, cell, "#1b1b1b");
  } else {
    // Hatched, so that an empty code is not taken for a blank glyph.
    context.strokeStyle = "#d6d6cc";
    context.lineWidth = 2;
    context.beginPath();
    for (let d = -canvas.height; d < canvas.width; d += 24) {
      context.moveTo(d, canvas.height);
      context.lineTo(d + canvas.height, 0);
    }
    context.stroke();
  }
  // The note keeps its place when hidden, so that the grid does not move under a stroke.
  $("glyph-empty").classList.toggle("shown", !rows);
  if (rows) delete canvas.dataset.empty;
  else canvas.dataset.empty = "true";
  context.strokeStyle = "#c9c9c0";
  context.lineWidth = 1;
  context.beginPath();
  for (let x = 0; x <= COLUMNS; x++) { context.moveTo(x * cell + 0.5, 0); context.lineTo(x * cell + 0.5, canvas.height); }
  for (let y = 0; y <= ROWS; y++) { context.moveTo(0, y * cell + 0.5); context.lineTo(canvas.width, y * cell + 0.5); }
  context.stroke();
  if (document.activeElement === canvas) {
    context.strokeStyle = "#2a62c9";
    context.lineWidth = 3;
    context.strokeRect(cursor.x * cell + 3, cursor.y * cell + 3, cell - 5, cell - 5);
  }
  const n = font.count[code];
  $("glyph-title").textContent = "Code " + code + " " + characterName(code) +
    (rows ? "" : ": no glyph") + (n > 1 ? " (" + n + " glyphs have it; this is the first)" : "");
}
