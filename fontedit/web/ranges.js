// Edits of many glyphs at once: a range of codes chosen in the chart, each code's glyph being
// its first record, as everywhere in the page. Each takes a Font and gives { font, change,
// ... } or { reason }, in one pass over the records, the change (font.js's) one step of undo
// that holds only the records from the first it changed to the last.
import { CODES, RECORD, ROWS, applyChange } from "./font.js";

// The codes from a to b, in either order, as the lowest and the highest.
export function codeRange(a, b) {
  return { from: Math.min(a, b), to: Math.max(a, b) };
}

export function rangeName({ from, to }) {
  return from === to ? "code " + from : "codes " + from + " to " + to;
}

// The font's records with some replaced or dropped (replaced: record number to new rows, or
// to null to drop it) and new ones added (added: code to rows), each new one before the first
// record of a higher code, as Add places one: { font, change }.
function rebuild(font, replaced, added) {
  const codes = [...added.keys()].sort((a, b) => a - b);
  const dropped = [...replaced.values()].filter((rows) => rows === null).length;
  const out = new Uint8Array(font.bytes.length + (codes.length - dropped) * RECORD);
  let at = 0, next = 0;
  const emit = (code, rows) => {
    out[at] = code;
    out.set(rows, at + 1);
    at += RECORD;
  };
  for (let i = 0; i < font.recordCount; i++) {
    const code = font.codeOf(i);
    while (next < codes.length && codes[next] < code) emit(codes[next], added.get(codes[next++]));
    const rows = replaced.has(i) ? replaced.get(i) : font.bytes.subarray(i * RECORD + 1, (i + 1) * RECORD);
    if (rows) emit(code, rows);
  }
  while (next < codes.length) emit(codes[next], added.get(codes[next++]));
  return changeTo(font, out);
}

// The change from font to the records bytes: those between the records both begin and end with.
function changeTo(font, bytes) {
  const old = font.bytes;
  let start = 0;
  while (start < old.length && start < bytes.length && old[start] === bytes[start]) start++;
  start -= start % RECORD;
  let end = 0;
  const most = Math.min(old.length, bytes.length) - start;
  while (end < most && old[old.length - 1 - end] === bytes[bytes.length - 1 - end]) end++;
  end -= end % RECORD;
  return applyChange(font, { at: start / RECORD, removed: old.slice(start, old.length - end),
                             inserted: bytes.slice(start, bytes.length - end) });
}

// Each glyph of the range through edit(rows), which gives new rows or { rows, lost }. Gives
// the font, how many glyphs changed and, in code order, each glyph that lost pixels past an
// edge with how many.
export function editRange(font, range, edit) {
  const replaced = new Map();
  const losses = [];
  let glyphs = 0;
  for (let code = range.from; code <= range.to; code++) {
    const before = font.rowsOf(code);
    if (!before) continue;
    glyphs++;
    const result = edit(before);
    const rows = ArrayBuffer.isView(result) ? result : result.rows;
    if (result.lost) losses.push({ code, lost: result.lost });
    if (rows.some((r, y) => r !== before[y])) replaced.set(font.first[code], rows);
  }
  if (glyphs === 0) return { reason: "No code of " + rangeName(range) + " has a glyph." };
  if (replaced.size === 0) return { reason: "That changes no glyph of " + rangeName(range) + "." };
  return { ...rebuild(font, replaced, new Map()), changed: replaced.size, losses };
}

// An empty glyph for each code of the range that has none.
export function addRange(font, range) {
  const added = new Map();
  for (let code = range.from; code <= range.to; code++) {
    if (font.first[code] < 0) added.set(code, new Uint8Array(ROWS));
  }
  if (added.size === 0) return { reason: "Every code of " + rangeName(range) + " has a glyph already." };
  return { ...rebuild(font, new Map(), added), added: added.size };
}

// The glyph of each code of the range, as Delete takes one: its first record, so that a code
// held twice shows its next one then.
export function deleteRange(font, range) {
  const replaced = new Map();
  for (let code = range.from; code <= range.to; code++) {
    if (font.first[code] >= 0) replaced.set(font.first[code], null);
  }
  if (replaced.size === 0) return { reason: "No code of " + rangeName(range) + " has a glyph to delete." };
  return { ...rebuild(font, replaced, new Map()), deleted: replaced.size };
}

// The glyphs of the range as the clipboard keeps them: the rows of each code in turn, or null
// for a code without a glyph.
export function copyRange(font, range) {
  const glyphs = [];
  for (let code = range.from; code <= range.to; code++) glyphs.push(font.rowsOf(code)?.slice() ?? null);
  return glyphs;
}

// The copied glyphs onto the codes from at on, so that those codes become what the copied ones
// were: a glyph replaces the code's first record or adds one, and a code copied without a
// glyph loses its own. What would go past the last code is left out, and counted.
export function pasteRange(font, at, glyphs) {
  const fits = glyphs.slice(0, Math.max(0, CODES - at));
  const replaced = new Map(), added = new Map();
  fits.forEach((rows, k) => {
    const i = font.first[at + k];
    if (i >= 0) replaced.set(i, rows);
    else if (rows) added.set(at + k, rows);
  });
  return { ...rebuild(font, replaced, added), pasted: fits.length, left: glyphs.length - fits.length };
}
