// What fontedit's drawing tools do to pixels, apart from the page: a glyph is 12 rows of
// one byte, bit 7 the leftmost pixel, and a font the bytes of its records (the code, then
// the 12 rows). Every function takes them and gives new ones, never changing what it was
// given, so that the page can keep the old ones for undo and a drag can start over from
// the rows it began on.

import { COLUMNS, ROWS } from "./font.js";

// A rectangle of pixels: the column and row of its top left, and its size.
export const WHOLE_GLYPH = Object.freeze({ x: 0, y: 0, width: COLUMNS, height: ROWS });

export function pixelAt(rows, x, y) {
  return x >= 0 && x < COLUMNS && y >= 0 && y < ROWS ? (rows[y] >> (7 - x)) & 1 : 0;
}

function put(rows, x, y, value) {
  if (x < 0 || x >= COLUMNS || y < 0 || y >= ROWS) return false;
  const bit = 0x80 >> x;
  rows[y] = value ? rows[y] | bit : rows[y] & ~bit;
  return true;
}

export function pixelCount(rows, area = WHOLE_GLYPH) {
  let n = 0;
  for (let y = area.y; y < area.y + area.height; y++) {
    for (let x = area.x; x < area.x + area.width; x++) n += pixelAt(rows, x, y);
  }
  return n;
}

// The rectangle with corners a and b, whichever way the drag went, cut to the glyph.
export function areaBetween(a, b) {
  const left = Math.max(0, Math.min(a.x, b.x)), right = Math.min(COLUMNS - 1, Math.max(a.x, b.x));
  const top = Math.max(0, Math.min(a.y, b.y)), bottom = Math.min(ROWS - 1, Math.max(a.y, b.y));
  return { x: left, y: top, width: right - left + 1, height: bottom - top + 1 };
}

// The pixels of a straight line from a to b, both ends in, each step one pixel in the longer
// direction (Bresenham's), always walked from the left end, so that the same ends give the
// same line whichever way the drag went.
export function linePoints(a, b) {
  if (a.x > b.x || (a.x === b.x && a.y > b.y)) [a, b] = [b, a];
  const points = [];
  const dx = Math.abs(b.x - a.x), dy = -Math.abs(b.y - a.y);
  const sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  let x = a.x, y = a.y, error = dx + dy;
  for (;;) {
    points.push({ x, y });
    if (x === b.x && y === b.y) return points;
    const twice = 2 * error;
    if (twice >= dy) { error += dy; x += sx; }
    if (twice <= dx) { error += dx; y += sy; }
  }
}

export function drawLine(rows, a, b, value = 1) {
  const out = Uint8Array.from(rows);
  for (const p of linePoints(a, b)) put(out, p.x, p.y, value);
  return out;
}

export function drawRectangle(rows, a, b, { filled = false, value = 1 } = {}) {
  const out = Uint8Array.from(rows);
  const r = areaBetween(a, b);
  for (let y = r.y; y < r.y + r.height; y++) {
    for (let x = r.x; x < r.x + r.width; x++) {
      const edge = y === r.y || y === r.y + r.height - 1 || x === r.x || x === r.x + r.width - 1;
      if (filled || edge) put(out, x, y, value);
    }
  }
  return out;
}

// The pixels joined to (x, y) by a side, and of its value, turned over: a fill on a clear
// pixel sets its region, and on a set one clears it, as the pencil erases where it starts on
// a set pixel.
export function floodFill(rows, x, y) {
  const out = Uint8Array.from(rows);
  const from = pixelAt(rows, x, y);
  const seen = new Uint8Array(COLUMNS * ROWS);
  const todo = [[x, y]];
  while (todo.length) {
    const [px, py] = todo.pop();
    if (px < 0 || px >= COLUMNS || py < 0 || py >= ROWS) continue;
    if (seen[py * COLUMNS + px] || pixelAt(rows, px, py) !== from) continue;
    seen[py * COLUMNS + px] = 1;
    put(out, px, py, 1 - from);
    todo.push([px + 1, py], [px - 1, py], [px, py + 1], [px, py - 1]);
  }
  return out;
}

// A piece of a glyph as the clipboard keeps it: its pixels, a byte each, row by row (a turned
// piece may be wider than a glyph), and the place it came from, where a paste puts it by
// default.
export function copyArea(rows, area = WHOLE_GLYPH) {
  const pixels = new Uint8Array(area.width * area.height);
  for (let y = 0; y < area.height; y++) {
    for (let x = 0; x < area.width; x++) pixels[y * area.width + x] = pixelAt(rows, area.x + x, area.y + y);
  }
  return { ...area, pixels };
}

function pieceAt(piece, x, y) {
  return piece.pixels[y * piece.width + x];
}

export function clearArea(rows, area = WHOLE_GLYPH, value = 0) {
  const out = Uint8Array.from(rows);
  for (let y = area.y; y < area.y + area.height; y++) {
    for (let x = area.x; x < area.x + area.width; x++) put(out, x, y, value);
  }
  return out;
}

// The piece's pixels, set and clear, over the glyph's with its top left at (x, y); what falls
// outside the glyph is lost. Gives the rows and the area the piece covers in the glyph.
export function pasteArea(rows, piece, x = piece.x, y = piece.y) {
  const out = Uint8Array.from(rows);
  for (let py = 0; py < piece.height; py++) {
    for (let px = 0; px < piece.width; px++) put(out, x + px, y + py, pieceAt(piece, px, py));
  }
  const area = areaBetween({ x, y }, { x: x + piece.width - 1, y: y + piece.height - 1 });
  return { rows: out, area, lost: pixelsOutside(piece, x, y) };
}

function pixelsOutside(piece, x, y) {
  let lost = 0;
  for (let py = 0; py < piece.height; py++) {
    for (let px = 0; px < piece.width; px++) {
      const inside = x + px >= 0 && x + px < COLUMNS && y + py >= 0 && y + py < ROWS;
      if (!inside && pieceAt(piece, px, py)) lost++;
    }
  }
  return lost;
}

// The selection's pixels taken up: the piece, and the rows with its place cleared, over which
// the piece goes down wherever it is moved to, so that the pixels it passes over come back
// as they were.
export function liftArea(rows, area) {
  return { piece: copyArea(rows, area), under: clearArea(rows, area) };
}

export function moveArea(rows, area, dx, dy) {
  const { piece, under } = liftArea(rows, area);
  return pasteArea(under, piece, area.x + dx, area.y + dy);
}

// Each pixel of the area through a map from its place in the area to another in a box of
// width by height whose centre is the area's; gives the rows, the box as cut to the glyph
// and how many set pixels left the glyph.
function remapArea(rows, area, width, height, to) {
  const piece = copyArea(rows, area);
  // Rounded toward the area's corner, so that turning back puts the box where it was.
  const moved = { x: area.x + Math.trunc((area.width - width) / 2),
                  y: area.y + Math.trunc((area.height - height) / 2),
                  width, height, pixels: new Uint8Array(width * height) };
  for (let y = 0; y < area.height; y++) {
    for (let x = 0; x < area.width; x++) {
      if (!pieceAt(piece, x, y)) continue;
      const p = to(x, y);
      moved.pixels[p.y * width + p.x] = 1;
    }
  }
  const out = pasteArea(clearArea(rows, area), moved);
  return { rows: out.rows, area: out.area, lost: out.lost };
}

export function mirrorArea(rows, area = WHOLE_GLYPH, { vertical = false } = {}) {
  return remapArea(rows, area, area.width, area.height, (x, y) =>
    vertical ? { x, y: area.height - 1 - y } : { x: area.width - 1 - x, y }).rows;
}

export function invertArea(rows, area = WHOLE_GLYPH) {
  const out = Uint8Array.from(rows);
  for (let y = area.y; y < area.y + area.height; y++) {
    for (let x = area.x; x < area.x + area.width; x++) put(out, x, y, 1 - pixelAt(rows, x, y));
  }
  return out;
}

// A quarter turn about the area's centre: a box h wide and w high, whose pixels past the
// glyph's edges are lost (the whole glyph, 8 x 12, turns into 12 x 8 and loses two columns
// at each side).
export function rotateArea(rows, area = WHOLE_GLYPH, { clockwise = true } = {}) {
  const { width: w, height: h } = area;
  return remapArea(rows, area, h, w, (x, y) =>
    clockwise ? { x: h - 1 - y, y: x } : { x: y, y: w - 1 - x });
}

// The area's pixels one step (dx, dy) along inside it; what leaves the area is lost.
export function shiftArea(rows, area, dx, dy) {
  const piece = copyArea(rows, area);
  const out = clearArea(rows, area);
  for (let y = 0; y < area.height; y++) {
    for (let x = 0; x < area.width; x++) {
      const tx = x + dx, ty = y + dy;
      if (tx < 0 || tx >= area.width || ty < 0 || ty >= area.height) continue;
      put(out, area.x + tx, area.y + ty, pieceAt(piece, x, y));
    }
  }
  return { rows: out, lost: pixelCount(rows, area) - pixelCount(out, area) };
}

// Each row OR'ed with itself one column to the right; the pixels of the rightmost column
// would go past the edge, and are counted as lost.
export function embolden(rows) {
  const out = Uint8Array.from(rows, (r) => r | (r >> 1));
  let lost = 0;
  for (const r of rows) lost += r & 1;
  return { rows: out, lost };
}
