// The pixels of fontedit's drawing tools (fontedit/web/shapes.js), in node: each case draws
// into a glyph pictured as 12 lines of 8 marks and compares the picture that comes out.
import { test } from "node:test";
import assert from "node:assert/strict";
import * as shapes from "../../fontedit/web/shapes.js";

// A glyph from lines of '.' and 'X', the missing lines at the bottom clear.
function glyph(...lines) {
  const rows = new Uint8Array(12);
  lines.forEach((line, y) => {
    for (let x = 0; x < 8; x++) if (line[x] === "X") rows[y] |= 0x80 >> x;
  });
  return rows;
}

function picture(rows) {
  return [...rows].map((r) => [...Array(8)].map((_, x) => ((r >> (7 - x)) & 1 ? "X" : ".")).join(""));
}

function assertGlyph(actual, ...lines) {
  assert.deepEqual(picture(actual), picture(glyph(...lines)));
}

const blank = () => new Uint8Array(12);

test("a line has the same pixels from either end, and the given rows are left as they were", () => {
  const cases = [
    { a: { x: 0, y: 0 }, b: { x: 7, y: 0 }, want: ["XXXXXXXX"] },
    { a: { x: 0, y: 0 }, b: { x: 7, y: 3 }, want: ["XX......", "..XX....", "....XX..", "......XX"] },
    { a: { x: 1, y: 0 }, b: { x: 2, y: 4 }, want: [".X......", ".X......", "..X.....", "..X.....", "..X....."] },
    { a: { x: 3, y: 2 }, b: { x: 3, y: 2 }, want: ["........", "........", "...X...."] },
  ];
  for (const { a, b, want } of cases) {
    const before = blank();
    assertGlyph(shapes.drawLine(before, a, b), ...want);
    assert.deepEqual(picture(shapes.drawLine(before, b, a)), picture(shapes.drawLine(before, a, b)));
    assert.deepEqual([...before], new Array(12).fill(0));
  }
  // Value 0 erases along the same pixels.
  assertGlyph(shapes.drawLine(glyph("XXXXXXXX"), { x: 2, y: 0 }, { x: 4, y: 0 }, 0), "XX...XXX");
});

test("a rectangle from corners given either way round, as an outline or filled, inside the glyph", () => {
  const under = glyph("........", "...XX...", "...XX...");
  const outline = ["........", ".XXXXX..", ".X.XX.X.", ".X....X.", ".XXXXXX."];
  assertGlyph(shapes.drawRectangle(under, { x: 6, y: 4 }, { x: 1, y: 1 }), ...outline.map((l, y) =>
    y === 1 ? ".XXXXXX." : l));
  assertGlyph(shapes.drawRectangle(under, { x: 1, y: 1 }, { x: 6, y: 4 }, { filled: true }),
    "........", ".XXXXXX.", ".XXXXXX.", ".XXXXXX.", ".XXXXXX.");
  // A corner past the edge is cut to the glyph's last column.
  assertGlyph(shapes.drawRectangle(blank(), { x: 5, y: 0 }, { x: 9, y: 1 }), ".....XXX", ".....XXX");
});

test("a fill turns over the region joined by sides to the pixel, and no further", () => {
  // (4, 4) touches the ring only at a corner, and the inside touches the outside only there.
  const ring = glyph("XXXX....", "X..X....", "X..X....", "XXXX....", "....X...");
  assertGlyph(shapes.floodFill(ring, 1, 1), "XXXX....", "XXXX....", "XXXX....", "XXXX....", "....X...");
  assertGlyph(shapes.floodFill(ring, 0, 0), "........", "........", "........", "........", "....X...");
  assertGlyph(shapes.floodFill(ring, 7, 0), "XXXXXXXX", "X..XXXXX", "X..XXXXX", ...new Array(9).fill("XXXXXXXX"));
});

test("a selection moved, pasted and cut keeps its pixels and loses only what leaves the glyph", () => {
  const rows = glyph("........", ".XX.....", ".X.X....", ".XX.....");
  const area = { x: 1, y: 1, width: 3, height: 3 };
  const right = shapes.moveArea(rows, area, 1, 0);
  assertGlyph(right.rows, "........", "..XX....", "..X.X...", "..XX....");
  assert.deepEqual(right.area, { x: 2, y: 1, width: 3, height: 3 });
  assert.equal(right.lost, 0);
  // Past the right edge: the column beyond is lost, the area cut to the glyph.
  const far = shapes.moveArea(rows, area, 5, 0);
  assertGlyph(far.rows, "........", "......XX", "......X.", "......XX");
  assert.deepEqual(far.area, { x: 6, y: 1, width: 2, height: 3 });
  assert.equal(far.lost, 1);
  // A piece copied from one glyph goes to its own place in another, over what is there.
  const piece = shapes.copyArea(rows, area);
  const into = shapes.pasteArea(glyph("XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX"), piece);
  assertGlyph(into.rows, "XXXXXXXX", "XXX.XXXX", "XX.XXXXX", "XXX.XXXX");
  assertGlyph(shapes.clearArea(into.rows, area), "XXXXXXXX", "X...XXXX", "X...XXXX", "X...XXXX");
});

test("shift, mirror, invert and rotate act inside the area and leave the rest", () => {
  const rows = glyph("X.......", ".XX....X", ".X.....X", "........", "X.......");
  const area = { x: 1, y: 1, width: 3, height: 2 };
  const shifted = shapes.shiftArea(rows, area, 1, 0);
  assertGlyph(shifted.rows, "X.......", "..XX...X", "..X....X", "........", "X.......");
  assert.equal(shapes.shiftArea(rows, area, 2, 0).lost, 1);
  assertGlyph(shapes.mirrorArea(rows, area), "X.......", "..XX...X", "...X...X", "........", "X.......");
  assertGlyph(shapes.mirrorArea(rows, area, { vertical: true }),
    "X.......", ".X.....X", ".XX....X", "........", "X.......");
  assertGlyph(shapes.invertArea(rows, area), "X.......", "...X...X", "..XX...X", "........", "X.......");
  // A 3 x 2 area turns into 2 x 3 about its centre, over the pixels the new box covers.
  const turned = shapes.rotateArea(rows, area);
  assertGlyph(turned.rows, "X.......", ".XX....X", "..X....X", "........", "X.......");
  assert.deepEqual(turned.area, { x: 1, y: 1, width: 2, height: 3 });
  // The other way round undoes it when nothing left the glyph.
  const back = shapes.rotateArea(turned.rows, turned.area, { clockwise: false });
  assertGlyph(back.rows, "X.......", ".XX....X", ".X.....X", "........", "X.......");
});

test("the whole glyph turned a quarter keeps the middle 8 columns of its 12 rows", () => {
  // Row 0 is a line across; turned clockwise it is column 11 of 12, which is past the edge.
  const rows = glyph("XXXXXXXX", "........", "X.......");
  const turned = shapes.rotateArea(rows, shapes.WHOLE_GLYPH);
  assert.equal(turned.lost, 8);
  assertGlyph(turned.rows, "........", "........", ".......X");
  assert.deepEqual(turned.area, { x: 0, y: 2, width: 8, height: 8 });
});

test("bold ORs each row with itself one column right and counts the pixels past the edge", () => {
  const { rows, lost } = shapes.embolden(glyph("X......X", ".X.X....", ".......X"));
  assertGlyph(rows, "XX.....X", ".XXXX...", ".......X");
  assert.equal(lost, 2);
});
