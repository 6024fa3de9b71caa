// The selected glyph of fontedit's page, large, for drawing on: its pixels over a grid, the
// guides around it (the baseline, the column and row numbers, each row's byte), the selection,
// the keyboard's cursor while it has the focus, and its title; sized to its frame, or zoomed.
import { COLUMNS, ROWS, characterName } from "./font.js";
import { drawGlyphInto } from "./draw.js";

const $ = (id) => document.getElementById(id);

// Canvas pixels of the large glyph per font pixel: the most that fit in the width of
// #glyph-frame and in the height its max-height gives (the page's layout sets both), beside
// the guides; at least 8, for a grid that can still be drawn on. Zoom steps it from there by
// a quarter each, up to MAX_CELL.
let cell = 40;
let zoomSteps = 0;
const MAX_CELL = 160;

export function buildGuides() {
  // Counted from 1, as the checker's messages and the warnings count rows.
  for (let x = 0; x < COLUMNS; x++) $("glyph-columns").append(label(x + 1));
  for (let y = 0; y < ROWS; y++) {
    $("glyph-row-numbers").append(label(y + 1));
    $("glyph-bytes").append(label(""));
  }
}

function label(text) {
  const span = document.createElement("span");
  span.textContent = String(text);
  return span;
}

// Sizes the grid to its frame and the zoom; true if it changed, and the glyph must be drawn
// again.
export function fitGlyph() {
  const frame = $("glyph-frame");
  const height = parseFloat(getComputedStyle(frame).maxHeight) || 481;
  const beside = $("glyph-row-numbers").offsetWidth + $("glyph-bytes").offsetWidth;
  const fitted = Math.max(8, Math.floor(Math.min((frame.clientWidth - beside - 2) / COLUMNS,
                                                 (height - $("glyph-columns").offsetHeight - 2) / ROWS)));
  const zoomed = zoomSteps === 0 ? fitted
    : Math.min(MAX_CELL, Math.max(8, Math.round(fitted * 1.25 ** zoomSteps)));
  frame.classList.toggle("zoomed", zoomed > fitted);
  const canvas = $("glyph");
  if (zoomed === cell && canvas.width === COLUMNS * zoomed + 1) return false;
  cell = zoomed;
  canvas.width = COLUMNS * cell + 1;
  canvas.height = ROWS * cell + 1;
  canvas.style.width = canvas.width + "px";
  canvas.style.height = canvas.height + "px";
  $("glyph-guides").style.setProperty("--cell", cell + "px");
  return true;
}

// step +1 or -1 a quarter larger or smaller, 0 back to the size that fits. Gives the cell's
// size in screen pixels, for the page to say.
export function zoom(step) {
  const before = { steps: zoomSteps, cell };
  zoomSteps = step === 0 ? 0 : Math.min(8, Math.max(-6, zoomSteps + step));
  fitGlyph();
  // At the largest or the smallest cell a further step changes nothing, and is not counted.
  if (step !== 0 && cell === before.cell) zoomSteps = before.steps;
  return cell;
}

// The font pixel under a pointer's event, or null outside the grid; held, the nearest pixel
// of the grid, for a stroke that goes past its edge.
export function cellAt(event, held = false) {
  const box = $("glyph").getBoundingClientRect();
  let x = Math.floor(((event.clientX - box.left) / box.width) * COLUMNS);
  let y = Math.floor(((event.clientY - box.top) / box.height) * ROWS);
  if (held) {
    x = Math.min(COLUMNS - 1, Math.max(0, x));
    y = Math.min(ROWS - 1, Math.max(0, y));
  }
  return x >= 0 && x < COLUMNS && y >= 0 && y < ROWS ? { x, y } : null;
}

// The reference glyph's colour under the grid: faint beside the glyph's ink, and apart from
// the grid's lines and an empty code's hatching.
const REFERENCE_COLOUR = "#bcd3f7";

// view: the cursor, the selection (or null) and ascent, the rows above the baseline;
// reference: the rows drawn faintly under the glyph's, or null.
export function drawGlyph(font, code, view, reference = null) {
  const canvas = $("glyph");
  const context = canvas.getContext("2d");
  const rows = font.rowsOf(code);
  context.fillStyle = rows ? "#ffffff" : "#ecece6";
  context.fillRect(0, 0, canvas.width, canvas.height);
  if (!rows) {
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
  if (reference) drawGlyphInto(context, reference, 0, 0, cell, REFERENCE_COLOUR);
  if (rows) drawGlyphInto(context, rows, 0, 0, cell, "#1b1b1b");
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
  // The baseline: under the lowest row above it.
  context.fillStyle = "#c0392b";
  context.fillRect(0, view.ascent * cell - 1, canvas.width, 3);
  if (view.selection) {
    const a = view.selection;
    context.strokeStyle = "#2a62c9";
    context.lineWidth = 2;
    context.setLineDash([6, 4]);
    context.strokeRect(a.x * cell + 1.5, a.y * cell + 1.5, a.width * cell - 2, a.height * cell - 2);
    context.setLineDash([]);
  }
  if (document.activeElement === canvas) {
    context.strokeStyle = "#2a62c9";
    context.lineWidth = 3;
    const { x, y } = view.cursor;
    context.strokeRect(x * cell + 3, y * cell + 3, cell - 5, cell - 5);
  }
  drawGuides(rows, view.ascent);
  const n = font.count[code];
  $("glyph-title").textContent = "Code " + code + " " + characterName(code) +
    (rows ? "" : ": no glyph") + (n > 1 ? " (" + n + " glyphs have it; this is the first)" : "");
}

// Each row's byte in hexadecimal beside it, as the file's data holds it; the row above the
// baseline marked among the numbers.
function drawGuides(rows, ascent) {
  const bytes = $("glyph-bytes").children;
  const numbers = $("glyph-row-numbers").children;
  for (let y = 0; y < ROWS; y++) {
    // Only a row that changed is written, so that a toggle lays out one label, not twelve.
    const text = rows ? rows[y].toString(16).toUpperCase().padStart(2, "0") : "";
    if (bytes[y].textContent !== text) bytes[y].textContent = text;
    numbers[y].classList.toggle("baseline", y === ascent - 1);
  }
}
