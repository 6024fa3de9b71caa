// The font of fontedit's page, kept as the bytes of its records, 13 each (the code, then 12
// rows, bit 7 the leftmost pixel), in the file's order, which is what a save sends. Every
// change replaces them whole, so that undo and redo are a stack of those bytes. The page
// (fontedit.js) draws them and calls the tools.
"use strict";

const RECORD = 13;
const ROWS = 12;
const COLUMNS = 8;
const token = location.hash.slice(1);

const state = {
  file: "",
  version: 0,
  font: new Uint8Array(0),
  saved: new Uint8Array(0), // what the file holds since the last load or save
  first: new Int32Array(256), // the first record of each code, -1 if none
  count: new Int32Array(256), // how many records have the code
  code: 0, // the selected code; its glyph is its first record
  cursor: { x: 0, y: 0 },
  undo: [],
  redo: [],
  stroke: null, // a drag in progress: the value it paints and whether it changed anything
  clipboard: null,
  warnings: [],
  ended: false,
};

function recordCount() {
  return state.font.length / RECORD;
}

function index() {
  state.first.fill(-1);
  state.count.fill(0);
  for (let i = 0; i < recordCount(); i++) {
    const code = state.font[i * RECORD];
    if (state.first[code] < 0) state.first[code] = i;
    state.count[code]++;
  }
}

function rowsOf(code) {
  const i = state.first[code];
  return i < 0 ? null : state.font.subarray(i * RECORD + 1, i * RECORD + RECORD);
}

function pixel(rows, x, y) {
  return (rows[y] >> (7 - x)) & 1;
}

function dirty() {
  const a = state.font, b = state.saved;
  if (a.length !== b.length) return true;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return true;
  return false;
}

// Every change goes through here: the old bytes onto the undo stack, then a new copy
// changed by edit(font), which returns false to change nothing.
function change(edit) {
  const before = state.font;
  const font = before.slice();
  const result = edit(font);
  if (result === false) return false;
  state.undo.push(before);
  state.redo.length = 0;
  state.font = result instanceof Uint8Array ? result : font;
  refresh();
  return true;
}

function changeGlyph(edit) {
  const i = state.first[state.code];
  if (i < 0) return say("Code " + state.code + " has no glyph; drawing on it or Add makes one.");
  return change((font) => edit(font.subarray(i * RECORD + 1, i * RECORD + RECORD)));
}

// Where a new record of code goes: before the first record of a higher code, so that a font
// in code order stays so.
function insertRecord(font, code, rows) {
  let at = font.length / RECORD;
  for (let i = 0; i < font.length / RECORD; i++) {
    if (font[i * RECORD] > code) { at = i; break; }
  }
  const grown = new Uint8Array(font.length + RECORD);
  grown.set(font.subarray(0, at * RECORD), 0);
  grown[at * RECORD] = code;
  grown.set(rows, at * RECORD + 1);
  grown.set(font.subarray(at * RECORD), at * RECORD + RECORD);
  return grown;
}

const tools = {
  up: () => changeGlyph((rows) => { rows.copyWithin(0, 1); rows[ROWS - 1] = 0; }),
  down: () => changeGlyph((rows) => { rows.copyWithin(1, 0, ROWS - 1); rows[0] = 0; }),
  left: () => changeGlyph((rows) => { for (let y = 0; y < ROWS; y++) rows[y] = (rows[y] << 1) & 255; }),
  right: () => changeGlyph((rows) => { for (let y = 0; y < ROWS; y++) rows[y] >>= 1; }),
  mirror: () => changeGlyph((rows) => {
    for (let y = 0; y < ROWS; y++) {
      let r = 0;
      for (let x = 0; x < COLUMNS; x++) r |= ((rows[y] >> x) & 1) << (7 - x);
      rows[y] = r;
    }
  }),
  invert: () => changeGlyph((rows) => { for (let y = 0; y < ROWS; y++) rows[y] ^= 255; }),
  clear: () => changeGlyph((rows) => { if (rows.every((r) => r === 0)) return false; rows.fill(0); }),
  copy: () => {
    const rows = rowsOf(state.code);
    if (!rows) return say("Code " + state.code + " has no glyph to copy.");
    state.clipboard = rows.slice();
    say("Copied the glyph of code " + state.code + ".");
  },
  paste: () => {
    if (!state.clipboard) return say("Nothing copied yet.");
    const clip = state.clipboard;
    if (state.first[state.code] < 0) return change((font) => insertRecord(font, state.code, clip));
    return changeGlyph((rows) => rows.set(clip));
  },
  add: () => {
    if (state.first[state.code] >= 0) return say("Code " + state.code + " has a glyph already.");
    change((font) => insertRecord(font, state.code, new Uint8Array(ROWS)));
  },
  delete: () => {
    const i = state.first[state.code];
    if (i < 0) return say("Code " + state.code + " has no glyph to delete.");
    change((font) => {
      const shrunk = new Uint8Array(font.length - RECORD);
      shrunk.set(font.subarray(0, i * RECORD), 0);
      shrunk.set(font.subarray((i + 1) * RECORD), i * RECORD);
      return shrunk;
    });
  },
  undo: () => step(state.undo, state.redo),
  redo: () => step(state.redo, state.undo),
};

function step(from, to) {
  if (from.length === 0) return;
  to.push(state.font);
  state.font = from.pop();
  refresh();
}

function setPixel(x, y, value) {
  const rows = rowsOf(state.code);
  const bit = 0x80 >> x;
  if (!rows) {
    // The first pixel set on a code without a glyph adds the glyph with it, one step of undo
    // as Add is; a clearing stroke has nothing to clear.
    if (!value) return;
    const added = new Uint8Array(ROWS);
    added[y] = bit;
    change((font) => insertRecord(font, state.code, added));
    if (state.stroke) state.stroke.changed = true;
    return;
  }
  if (pixel(rows, x, y) === value) return;
  if (state.stroke && state.stroke.changed) {
    // One undo step a stroke: later pixels of a drag change the copy made at its start.
    rows[y] = value ? rows[y] | bit : rows[y] & ~bit;
    refresh();
    return;
  }
  changeGlyph((r) => { r[y] = value ? r[y] | bit : r[y] & ~bit; });
  if (state.stroke) state.stroke.changed = true;
}
