// Edits of a range of codes (fontedit/web/ranges.js), in node: fonts of a few records, each
// pictured by its code and its first row.
import { test } from "node:test";
import assert from "node:assert/strict";
import { Font, applyChange, reverseChange } from "../../fontedit/web/font.js";
import { clearArea, embolden } from "../../fontedit/web/shapes.js";
import * as ranges from "../../fontedit/web/ranges.js";

function row(line) {
  let r = 0;
  for (let x = 0; x < 8; x++) if (line[x] === "X") r |= 0x80 >> x;
  return r;
}

// Records of a code and a first row, the other rows clear.
function font(...records) {
  const bytes = new Uint8Array(records.length * 13);
  records.forEach(([code, line], i) => { bytes[i * 13] = code; bytes[i * 13 + 1] = row(line); });
  return new Font(bytes);
}

// A step of undo: the change reversed on the font it made gives back the font it was made on.
function assertUndoes(result, before) {
  assert.deepEqual([...applyChange(result.font, reverseChange(result.change)).font.bytes], [...before.bytes]);
}

function listed(f) {
  const out = [];
  for (let i = 0; i < f.recordCount; i++) {
    const r = f.bytes[i * 13 + 1];
    out.push([f.codeOf(i), [...Array(8)].map((_, x) => ((r >> (7 - x)) & 1 ? "X" : ".")).join("")]);
  }
  return out;
}

test("a range made bold or cleared changes the first glyph of each of its codes and names the losses", () => {
  const f = font([1, "X......X"], [2, "X......."], [2, "......XX"], [4, "XX.....X"], [9, "......XX"]);
  const before = listed(f);
  const bold = ranges.editRange(f, ranges.codeRange(4, 1), embolden);
  assert.deepEqual(listed(bold.font), [[1, "XX.....X"], [2, "XX......"], [2, "......XX"],
    [4, "XXX....X"], [9, "......XX"]]);
  assert.deepEqual(bold.losses, [{ code: 1, lost: 1 }, { code: 4, lost: 1 }]);
  assert.equal(bold.changed, 3);
  assert.deepEqual(listed(f), before);
  assertUndoes(bold, f);
  // Only the records from the first changed to the last are kept for undo.
  assert.deepEqual([bold.change.at, bold.change.removed.length], [0, 4 * 13]);
  assert.deepEqual(listed(ranges.editRange(f, { from: 9, to: 9 }, (rows) => clearArea(rows)).font).at(-1),
    [9, "........"]);
  // Nothing to change is a reason, not a step of undo.
  assert.match(ranges.editRange(f, { from: 5, to: 8 }, embolden).reason, /No code of codes 5 to 8 has a glyph/);
  assert.match(ranges.editRange(font([3, "XXXXXXXX"]), { from: 3, to: 3 }, embolden).reason, /changes no glyph/);
});

test("a range added, deleted, copied and pasted onto other codes", () => {
  const f = font([1, "X......."], [3, ".X......"], [3, "..X....."], [7, "...X...."]);
  const added = ranges.addRange(f, { from: 2, to: 8 });
  assert.equal(added.added, 5);
  assert.deepEqual(listed(added.font).map((r) => r[0]), [1, 2, 3, 3, 4, 5, 6, 7, 8]);
  // A font out of code order: each new glyph goes before the first higher code, as Add puts one.
  assert.deepEqual(listed(ranges.addRange(font([5, "X"], [1, "X"]), { from: 2, to: 3 }).font).map((r) => r[0]),
    [2, 3, 5, 1]);
  // Delete takes a code's first glyph, as Delete on one glyph does.
  const deleted = ranges.deleteRange(f, { from: 0, to: 3 });
  assert.deepEqual(listed(deleted.font), [[3, "..X....."], [7, "...X...."]]);
  assert.equal(deleted.deleted, 2);
  // Codes 1 to 3 onto 2 to 4, overlapping: 2 gets 1's glyph, 3 the nothing of 2, 4 that of 3.
  const pasted = ranges.pasteRange(f, 2, ranges.copyRange(f, { from: 1, to: 3 }));
  assert.deepEqual(listed(pasted.font), [[1, "X......."], [2, "X......."], [3, "..X....."],
    [4, ".X......"], [7, "...X...."]]);
  // Past code 255 nothing is pasted, and the page is told how many were left out.
  const end = ranges.pasteRange(f, 254, ranges.copyRange(f, { from: 1, to: 3 }));
  assert.deepEqual([end.pasted, end.left], [2, 1]);
  assert.deepEqual(listed(end.font).map((r) => r[0]), [1, 3, 3, 7, 254]);
  for (const result of [added, deleted, pasted, end]) assertUndoes(result, f);
});
