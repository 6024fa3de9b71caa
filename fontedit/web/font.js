// The font of fontedit's page: the bytes of its records, 13 each (the code, then 12 rows, bit 7
// the leftmost pixel), in the file's order, which is what a save sends. Nothing here touches
// the page or the server: an edit takes a Font and gives a new one with the change that made
// it ({ font, change }), or the reason it changes nothing ({ reason }), and never changes the
// bytes it was given.

export const RECORD = 13;
export const ROWS = 12;
export const COLUMNS = 8;
export const CODES = 256;

export class Font {
  // bytes: whole records; the Font keeps them, and no one changes them after. like: a font
  // whose records have the same codes in the same places, whose index this one shares.
  constructor(bytes = new Uint8Array(0), like = null) {
    if (bytes.length % RECORD !== 0) throw new RangeError("not whole records of " + RECORD + " bytes");
    this.bytes = bytes;
    if (like) {
      this.first = like.first;
      this.count = like.count;
      return;
    }
    this.first = new Int32Array(CODES).fill(-1); // the first record of each code, -1 if none
    this.count = new Int32Array(CODES); // how many records have the code
    for (let i = 0; i < bytes.length; i += RECORD) {
      const code = bytes[i];
      if (this.first[code] < 0) this.first[code] = i / RECORD;
      this.count[code]++;
    }
  }

  get recordCount() {
    return this.bytes.length / RECORD;
  }

  codeOf(record) {
    return this.bytes[record * RECORD];
  }

  // The rows of the code's glyph, its first record; null if it has none. Read only.
  rowsOf(code) {
    const i = this.first[code];
    return i < 0 ? null : this.bytes.subarray(i * RECORD + 1, i * RECORD + RECORD);
  }

  equals(other) {
    const a = this.bytes, b = other.bytes;
    if (a === b) return true;
    if (a.length !== b.length) return false;
    // Four bytes at a time where both are aligned, as a Font's own bytes are: a title kept
    // true at every edit compares the whole font each time.
    let i = 0;
    if (a.byteOffset % 4 === 0 && b.byteOffset % 4 === 0) {
      const words = a.length >> 2;
      const wa = new Uint32Array(a.buffer, a.byteOffset, words);
      const wb = new Uint32Array(b.buffer, b.byteOffset, words);
      for (; i < words; i++) if (wa[i] !== wb[i]) return false;
      i = words * 4;
    }
    for (; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  // The next code after code, in direction +1 or -1 and round the end, that has a glyph; code
  // itself if it is the only one, -1 if none has.
  nextWithGlyph(code, direction) {
    for (let k = 1; k <= CODES; k++) {
      const next = (((code + direction * k) % CODES) + CODES) % CODES;
      if (this.first[next] >= 0) return next;
    }
    return -1;
  }
}

export function pixel(rows, x, y) {
  return (rows[y] >> (7 - x)) & 1;
}

// The header line's character, code + 48, as the chart shows it.
export function characterName(code) {
  const byte = (code + 48) & 255;
  if (byte < 0x21 || (byte >= 0x7f && byte < 0xa1) || byte === 0xad) {
    return byte === 0x20 ? "' '" : "\\x" + byte.toString(16).padStart(2, "0");
  }
  return String.fromCharCode(byte);
}

// A change of a font: at record `at`, the records whose bytes are `removed` give way to those
// of `inserted`. Every edit is one; undo keeps them, not the fonts.
export function applyChange(font, change) {
  const { at, removed, inserted } = change;
  const bytes = font.bytes;
  const start = at * RECORD;
  if (start + removed.length > bytes.length) return { reason: "The font has no such records." };
  for (let i = 0; i < removed.length; i++) {
    if (bytes[start + i] !== removed[i]) return { reason: "The font's records there differ." };
  }
  const changed = new Uint8Array(bytes.length - removed.length + inserted.length);
  changed.set(bytes.subarray(0, start), 0);
  changed.set(inserted, start);
  changed.set(bytes.subarray(start + removed.length), start + inserted.length);
  // A glyph's rows changed in place keep the codes where they were, and the index with them.
  let sameCodes = removed.length === inserted.length;
  for (let i = 0; sameCodes && i < removed.length; i += RECORD) sameCodes = removed[i] === inserted[i];
  return { font: new Font(changed, sameCodes ? font : null), change };
}

export function reverseChange(change) {
  return { at: change.at, removed: change.inserted, inserted: change.removed };
}

function recordAt(font, i) {
  return font.bytes.slice(i * RECORD, (i + 1) * RECORD);
}

// edit(rows) changes the rows of code's glyph in place, on a copy of its record.
function editRows(font, code, edit) {
  const i = font.first[code];
  if (i < 0) return { reason: "Code " + code + " has no glyph; drawing on it or Add makes one." };
  const record = recordAt(font, i);
  edit(record.subarray(1));
  return applyChange(font, { at: i, removed: recordAt(font, i), inserted: record });
}

// A new record of code goes before the first record of a higher code, so that a font in code
// order stays so.
function insertRecord(font, code, rows) {
  let at = font.recordCount;
  for (let i = 0; i < font.recordCount; i++) {
    if (font.codeOf(i) > code) { at = i; break; }
  }
  const record = new Uint8Array(RECORD);
  record[0] = code;
  record.set(rows, 1);
  return applyChange(font, { at, removed: new Uint8Array(0), inserted: record });
}

export function addGlyph(font, code) {
  if (font.first[code] >= 0) return { reason: "Code " + code + " has a glyph already." };
  return insertRecord(font, code, new Uint8Array(ROWS));
}

export function deleteGlyph(font, code) {
  const i = font.first[code];
  if (i < 0) return { reason: "Code " + code + " has no glyph to delete." };
  return applyChange(font, { at: i, removed: recordAt(font, i), inserted: new Uint8Array(0) });
}

// rows onto the glyph of code, which it adds if the code has none.
export function pasteGlyph(font, code, rows) {
  if (font.first[code] < 0) return insertRecord(font, code, rows);
  return editRows(font, code, (r) => r.set(rows));
}

// The pixel (x, y) of code's glyph set to value. The first pixel set on a code without a glyph
// adds the glyph with it; clearing one there has nothing to clear.
export function setPixel(font, code, x, y, value) {
  const rows = font.rowsOf(code);
  const bit = 0x80 >> x;
  if (!rows) {
    if (!value) return { reason: "Code " + code + " has no glyph to clear." };
    const added = new Uint8Array(ROWS);
    added[y] = bit;
    return insertRecord(font, code, added);
  }
  if (pixel(rows, x, y) === value) return { reason: "The pixel is " + (value ? "set" : "clear") + " already." };
  return editRows(font, code, (r) => { r[y] = value ? r[y] | bit : r[y] & ~bit; });
}
