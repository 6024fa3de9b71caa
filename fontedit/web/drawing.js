// The drawing tools of fontedit's page: what a stroke of the pointer does on the selected
// glyph with the tool chosen (pencil, line, rectangle, filled rectangle, fill, selection), the
// selection and its moves, the clipboard, and the edits that act on the selection when there
// is one, on the range of codes chosen in the chart when there is one, else on the glyph.
// page is { state, apply(result, continues), say(text), redraw() }: the font changes only
// through apply, and every result is said through say.
import { COLUMNS, ROWS, addGlyph, deleteGlyph, pasteGlyph, pixel, setPixel } from "./font.js";
import * as shapes from "./shapes.js";
import * as ranges from "./ranges.js";

export const TOOLS = {
  pencil: "Pencil", line: "Line", rect: "Rectangle", "fill-rect": "Filled rectangle",
  fill: "Fill", select: "Selection",
};

// Columns and rows counted from 1, as the guides, the checker and the warnings count them.
const place = (p) => "column " + (p.x + 1) + ", row " + (p.y + 1);
const pixels = (n) => n + (n === 1 ? " pixel" : " pixels");

function rowsNow(state) {
  return state.font.rowsOf(state.code) ?? new Uint8Array(ROWS);
}

function changedPixels(a, b) {
  let n = 0;
  for (let y = 0; y < ROWS; y++) for (let x = 0; x < COLUMNS; x++) n += pixel(a, x, y) !== pixel(b, x, y);
  return n;
}

// rows as the selected glyph, which they add when the code has none and they have a pixel.
function putRows(page, rows, continues = false) {
  const { state } = page;
  const current = state.font.rowsOf(state.code);
  if (current ? changedPixels(current, rows) === 0 : rows.every((r) => r === 0)) return false;
  return page.apply(pasteGlyph(state.font, state.code, rows), continues);
}

// --- strokes ----------------------------------------------------------------------------

const shapeOf = {
  line: (rows, a, b, value) => shapes.drawLine(rows, a, b, value),
  rect: (rows, a, b, value) => shapes.drawRectangle(rows, a, b, { value }),
  "fill-rect": (rows, a, b, value) => shapes.drawRectangle(rows, a, b, { filled: true, value }),
};

function inside(area, p) {
  return p.x >= area.x && p.x < area.x + area.width && p.y >= area.y && p.y < area.y + area.height;
}

// clears: the right button or Shift, which make every tool but the selection erase; tool, the
// one chosen unless Space asks for the pencil.
export function strokeStart(page, cell, clears, tool = page.state.tool) {
  const { state } = page;
  state.cursor = cell;
  const base = rowsNow(state);
  const hadGlyph = Boolean(state.font.rowsOf(state.code));
  if (tool === "pencil") {
    const value = clears ? 0 : hadGlyph ? 1 - pixel(base, cell.x, cell.y) : 1;
    state.stroke = { tool, value, base, start: cell, changed: false };
    paint(page, cell, value);
  } else if (shapeOf[tool]) {
    state.stroke = { tool, start: cell, end: cell, value: clears ? 0 : 1, base, changed: false };
    strokeShape(page, cell);
  } else if (tool === "fill") {
    const from = pixel(base, cell.x, cell.y);
    const rows = shapes.floodFill(base, cell.x, cell.y);
    putRows(page, rows);
    page.say((from ? "Cleared " : "Filled ") + pixels(changedPixels(base, rows)) + " joined to " +
      place(cell) + " of code " + state.code + ".");
  } else if (state.selection && inside(state.selection, cell)) {
    const lift = liftSelection(page);
    state.stroke = { tool: "move", start: cell, x: lift.x, y: lift.y };
  } else {
    state.selection = shapes.areaBetween(cell, cell);
    state.lift = null;
    state.range = null;
    state.stroke = { tool: "select", start: cell };
    page.redraw();
  }
}

export function strokeMove(page, cell) {
  const { state } = page;
  const stroke = state.stroke;
  if (!stroke) return;
  if (stroke.tool === "pencil") paint(page, cell, stroke.value);
  else if (shapeOf[stroke.tool]) strokeShape(page, cell);
  else if (stroke.tool === "move") {
    moveLift(page, stroke.x + cell.x - stroke.start.x, stroke.y + cell.y - stroke.start.y);
  } else if (stroke.tool === "select") {
    state.selection = shapes.areaBetween(stroke.start, cell);
    page.redraw();
  }
}

export function strokeEnd(page) {
  const { state } = page;
  const stroke = state.stroke;
  state.stroke = null;
  if (!stroke) return;
  const code = " of code " + state.code;
  if (stroke.tool === "pencil") {
    const n = changedPixels(stroke.base, rowsNow(state));
    page.say(n === 1 ? (stroke.value ? "Set" : "Cleared") + " the pixel in " + place(stroke.start) + code + "."
      : (stroke.value ? "Drew " : "Erased ") + pixels(n) + code + ".");
  } else if (shapeOf[stroke.tool]) {
    const n = changedPixels(stroke.base, rowsNow(state));
    page.say(TOOLS[stroke.tool] + (stroke.value ? "" : ", erasing,") + " from " + place(stroke.start) +
      " to " + place(stroke.end) + code + ": " + pixels(n) + " changed.");
  } else if (stroke.tool === "move") {
    sayMoved(page);
  } else if (stroke.tool === "select") {
    const a = state.selection;
    page.say("Selected " + a.width + " × " + a.height + " pixels from " + place(a) + code +
      ": drag it or use the arrows to move it; the edits act on it.");
  }
}

// One undo step a stroke: its first change is a step, and its later ones continue it.
function paint(page, cell, value) {
  const { state } = page;
  const result = setPixel(state.font, state.code, cell.x, cell.y, value);
  if (result.reason) return;
  page.apply(result, state.stroke.changed);
  state.stroke.changed = true;
}

// The shape from the stroke's start to cell, drawn anew on the rows the stroke began on.
function strokeShape(page, cell) {
  const stroke = page.state.stroke;
  stroke.end = cell;
  const rows = shapeOf[stroke.tool](stroke.base, stroke.start, cell, stroke.value);
  if (putRows(page, rows, stroke.changed)) stroke.changed = true;
}

// --- the selection, lifted to move ------------------------------------------------------

// The selection's pixels stay lifted over the rest of the glyph while it is moved and nothing
// else changes the font, so that the pixels it passes over come back as they were, and all
// its moves are one step of undo.
function liftValid(state) {
  const lift = state.lift;
  return lift && lift.code === state.code && lift.font === state.font;
}

function liftSelection(page) {
  const { state } = page;
  if (!liftValid(state)) {
    const { piece, under } = shapes.liftArea(rowsNow(state), state.selection);
    state.lift = { code: state.code, piece, under, x: piece.x, y: piece.y, font: state.font,
                   moved: false, lost: 0 };
  }
  return state.lift;
}

// The lifted piece put down with its top left at (x, y), kept at least partly on the glyph.
function moveLift(page, x, y) {
  const { state } = page;
  const lift = state.lift;
  x = Math.min(COLUMNS - 1, Math.max(1 - lift.piece.width, x));
  y = Math.min(ROWS - 1, Math.max(1 - lift.piece.height, y));
  const out = shapes.pasteArea(lift.under, lift.piece, x, y);
  lift.x = x;
  lift.y = y;
  lift.lost = out.lost;
  state.selection = out.area;
  if (putRows(page, out.rows, lift.moved)) lift.moved = true;
  lift.font = state.font;
  page.redraw();
}

function sayMoved(page) {
  const lift = page.state.lift;
  page.say("Moved the selection to " + place(lift) + " of code " + page.state.code +
    (lift.lost ? "; " + pixels(lift.lost) + " past the edge would be lost there." : "."));
}

// The arrows: the selection one pixel along.
export function moveSelection(page, dx, dy) {
  const lift = liftSelection(page);
  moveLift(page, lift.x + dx, lift.y + dy);
  sayMoved(page);
}

export function dropSelection(page) {
  const had = page.state.selection || page.state.range;
  page.state.selection = null;
  page.state.lift = null;
  page.state.range = null;
  page.redraw();
  if (had) page.say("Nothing selected: the edits act on the glyph.");
  return Boolean(had);
}

// --- the edits of the selection, the range or the glyph ---------------------------------

function manyCodes(state) {
  return state.range && state.range.from !== state.range.to;
}

// Each edit: its words, and what it does to an area of rows, giving rows or { rows, lost, area }.
const edits = {
  up: ["Shifted up", (rows, area) => shapes.shiftArea(rows, area, 0, -1)],
  down: ["Shifted down", (rows, area) => shapes.shiftArea(rows, area, 0, 1)],
  left: ["Shifted left", (rows, area) => shapes.shiftArea(rows, area, -1, 0)],
  right: ["Shifted right", (rows, area) => shapes.shiftArea(rows, area, 1, 0)],
  mirror: ["Mirrored", (rows, area) => shapes.mirrorArea(rows, area)],
  flip: ["Flipped", (rows, area) => shapes.mirrorArea(rows, area, { vertical: true })],
  invert: ["Inverted", (rows, area) => shapes.invertArea(rows, area)],
  rotate: ["Turned a quarter clockwise", (rows, area) => shapes.rotateArea(rows, area)],
  "rotate-back": ["Turned a quarter anticlockwise",
    (rows, area) => shapes.rotateArea(rows, area, { clockwise: false })],
  clear: ["Cleared", (rows, area) => shapes.clearArea(rows, area)],
  // Bold is of whole glyphs: a selection's pixels would spill into the column beside it.
  bold: ["Made bold", (rows) => shapes.embolden(rows), "right edge"],
};

export const EDITS = Object.keys(edits);

function lostWords(n, edge = "edge") {
  return n ? "; " + pixels(n) + " fell off the " + edge : "";
}

export function edit(page, name) {
  const { state } = page;
  const [words, change, edge] = edits[name];
  if (manyCodes(state)) {
    const result = ranges.editRange(state.font, state.range, (rows) => change(rows, shapes.WHOLE_GLYPH));
    if (!page.apply(result)) return;
    const lost = result.losses.reduce((sum, l) => sum + l.lost, 0);
    const where = result.losses.map((l) => "code " + l.code + " (" + l.lost + ")").join(", ");
    return page.say(words + " " + ranges.rangeName(state.range) + ": " + result.changed +
      (result.changed === 1 ? " glyph" : " glyphs") + " changed" + lostWords(lost, edge) +
      (lost ? ", in " + where : "") + ".");
  }
  const rows = state.font.rowsOf(state.code);
  if (!rows) return page.say("Code " + state.code + " has no glyph; drawing on it or Add makes one.");
  const area = name !== "bold" && state.selection ? state.selection : shapes.WHOLE_GLYPH;
  const result = change(rows, area);
  const out = ArrayBuffer.isView(result) ? { rows: result } : result;
  const what = area === state.selection ? "the selection of code " : "the glyph of code ";
  if (!putRows(page, out.rows)) return page.say(words + ": that changes nothing of " + what + state.code + ".");
  if (area === state.selection && out.area) {
    state.selection = out.area;
    page.redraw();
  }
  page.say(words + " " + what + state.code + lostWords(out.lost ?? 0, edge) + ".");
}

export function add(page) {
  const { state } = page;
  if (!manyCodes(state)) {
    if (page.apply(addGlyph(state.font, state.code))) page.say("Added a blank glyph for code " + state.code + ".");
    return;
  }
  const result = ranges.addRange(state.font, state.range);
  if (page.apply(result)) page.say("Added " + result.added + " blank glyphs in " + ranges.rangeName(state.range) + ".");
}

export function remove(page) {
  const { state } = page;
  if (!manyCodes(state)) {
    if (page.apply(deleteGlyph(state.font, state.code))) page.say("Deleted the glyph of code " + state.code + ".");
    return;
  }
  const result = ranges.deleteRange(state.font, state.range);
  if (page.apply(result)) page.say("Deleted " + result.deleted + " glyphs of " + ranges.rangeName(state.range) + ".");
}

// --- the clipboard: a piece of a glyph (the whole glyph without a selection) or a range ---

export function copy(page, cut = false) {
  const { state } = page;
  if (manyCodes(state)) {
    state.clipboard = { glyphs: ranges.copyRange(state.font, state.range) };
    if (cut) {
      const result = ranges.editRange(state.font, state.range, (rows) => shapes.clearArea(rows));
      if (!result.reason) page.apply(result);
    }
    return page.say((cut ? "Cut " : "Copied ") + ranges.rangeName(state.range) +
      ": Paste puts them from the selected code on.");
  }
  const rows = state.font.rowsOf(state.code);
  if (!rows) return page.say("Code " + state.code + " has no glyph to copy.");
  const area = state.selection ?? shapes.WHOLE_GLYPH;
  state.clipboard = { piece: shapes.copyArea(rows, area) };
  if (cut) putRows(page, shapes.clearArea(rows, area));
  page.say((cut ? "Cut " : "Copied ") + (state.selection
    ? area.width + " × " + area.height + " pixels from " + place(area) + " of code " + state.code
    : "the glyph of code " + state.code) + ".");
}

export function paste(page) {
  const { state } = page;
  const clip = state.clipboard;
  if (!clip) return page.say("Nothing copied yet.");
  if (clip.glyphs) {
    const result = ranges.pasteRange(state.font, state.code, clip.glyphs);
    if (!page.apply(result)) return;
    state.range = ranges.codeRange(state.code, state.code + result.pasted - 1);
    state.selection = null;
    page.redraw();
    return page.say("Pasted " + result.pasted + " codes onto " + ranges.rangeName(state.range) +
      (result.left ? "; " + result.left + " past code 255 were left out." : "."));
  }
  const piece = clip.piece;
  if (piece.width === COLUMNS && piece.height === ROWS && !state.selection) {
    const result = pasteGlyph(state.font, state.code, shapes.pasteArea(rowsNow(state), piece).rows);
    if (page.apply(result)) page.say("Pasted the glyph onto code " + state.code + ".");
    return;
  }
  // The piece goes where it was cut from, or to the selection's corner, and stays lifted, so
  // that the arrows or a drag can still move it over the glyph's own pixels.
  const at = state.selection ?? piece;
  state.lift = { code: state.code, piece, under: rowsNow(state), x: at.x, y: at.y, font: state.font,
                 moved: false, lost: 0 };
  state.range = null;
  moveLift(page, at.x, at.y);
  page.say("Pasted " + piece.width + " × " + piece.height + " pixels at " + place(state.lift) +
    " of code " + state.code + ": drag it or use the arrows to move it.");
}
